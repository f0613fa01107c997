// Loading and unloading of CBrivantaWorld: the font, the message box, the meshes and the
// pictures of the table, the layout, and the first game.

#include <cstdio>
#include <initializer_list>
#include <new>
#include <vector>

#include "engine3d/C3DEngine.h"
#include "engine3d/C3DTexture.h"
#include "foundation/Angles.h"
#include "foundation/CUtilsParameters.h"
#include "foundation/Random.h"
#include "foundation/Trace.h"
#include "game/CBrivantaWorld.h"
#include "game/CPicturePrefetch.h"
#include "game/GameLayout.h"
#include "game/GameMeshes.h"
#include "game/TextureFromParam.h"
#include "text/CVelmorFont.h"
#include "text/CVelmorMessage.h"
#include "text/EmbeddedFont.h"

namespace {

// The format of every game texture.
constexpr uint32_t GAME_TEXTURE_FORMAT = TEXTURE_MIN_LINEAR | TEXTURE_MAG_LINEAR | TEXTURE_ALPHA;

// The order is that of the slots: entry i fills textures[i] of the set LoadMessageBox hands to
// CVelmorMessage::Load, so moving a line puts a picture in the wrong part of the box.
constexpr PICTURE_SETTING MESSAGE_BOX_PARAM[MESSAGE_BOX_TEXTURE_COUNT] = {
    {"MESSAGE_BOX", "DLG_UPPER_LEFT_TEXTURE_FILE_NAME", "dlg_up_left.png"},
    {"MESSAGE_BOX", "DLG_UPPER_TEXTURE_FILE_NAME", "dlg_up.png"},
    {"MESSAGE_BOX", "DLG_UPPER_RIGHT_TEXTURE_FILE_NAME", "dlg_up_right.png"},
    {"MESSAGE_BOX", "DLG_LEFT_TEXTURE_FILE_NAME", "dlg_left.png"},
    {"MESSAGE_BOX", "DLG_BODY_TEXTURE_FILE_NAME", "dlg_body.png"},
    {"MESSAGE_BOX", "DLG_RIGHT_TEXTURE_FILE_NAME", "dlg_right.png"},
    {"MESSAGE_BOX", "DLG_LOWER_LEFT_TEXTURE_FILE_NAME", "dlg_bottom_left.png"},
    {"MESSAGE_BOX", "DLG_LOWER_TEXTURE_FILE_NAME", "dlg_bottom.png"},
    {"MESSAGE_BOX", "DLG_LOWER_RIGHT_TEXTURE_FILE_NAME", "dlg_bottom_right.png"},
    {"MESSAGE_BOX", "BUTTON_LEFT_TEXTURE_FILE_NAME", "button_left.png"},
    {"MESSAGE_BOX", "BUTTON_BODY_TEXTURE_FILE_NAME", "button_body.png"},
    {"MESSAGE_BOX", "BUTTON_RIGHT_TEXTURE_FILE_NAME", "button_right.png"},
    {"MESSAGE_BOX", "DLG_BACKGROUND_TEXTURE_FILE_NAME", "dlg_background.png"},
    {"MESSAGE_BOX", "DLG_BLANK_TEXTURE_FILE_NAME", "blank.png"},
};

// Used by LoadFlags alone, which reads it through the mesh and without the prefetch.
constexpr PICTURE_SETTING FLAGS_PARAM = {"GLOBAL", "COUNTRY_TEXTURE_FILE_NAME", "country.png"};
constexpr PICTURE_SETTING BACKGROUND_PARAM = {"GENERAL", "BACKGROUND_TEXTURE_FILE_NAME",
                                              "background.jpg"};
constexpr PICTURE_SETTING HELP_PARAM = {"GENERAL", "INFOS_GAME_TEXTURE_FILE_NAME", "infosgame.png"};
constexpr PICTURE_SETTING CHIPS_PARAM = {"GENERAL", "CHIPS_TEXTURE_FILE_NAME", "Button_Chips.png"};
// Indexed by button number, like BUTTON_CENTRE: entry i becomes the picture of m_tabButton[i].
// Reordering one table without the other would show a picture over another button's action.
constexpr PICTURE_SETTING BUTTON_PARAM[BUTTON_COUNT] = {
    {"GENERAL", "BET_TEXTURE_FILE_NAME", "Button_Bet.png"},
    {"GENERAL", "BETMAX_TEXTURE_FILE_NAME", "Button_BetMax.png"},
    {"GENERAL", "DEAL_TEXTURE_FILE_NAME", "Button_Deal.png"},
    {"GENERAL", "NEWHAND_TEXTURE_FILE_NAME", "Button_NewHand.png"},
    {"GENERAL", "HELP_TEXTURE_FILE_NAME", "Button_Help.png"},
};
// Indexed by suit number. The order must agree with CardIndex, through which CardFace finds the
// texture to draw for a card.
constexpr const char* CARD_SECTION[CARD_SUITS] = {"COEUR_CARD", "CARO_CARD", "TREFLE_CARD",
                                                  "PIC_CARD"};
// The key of value v is that of v + 1.
constexpr const char* CARD_KEY[CARD_VALUES] = {
    "1_TEXTURE_FILE_NAME", "2_TEXTURE_FILE_NAME",  "3_TEXTURE_FILE_NAME",  "4_TEXTURE_FILE_NAME",
    "5_TEXTURE_FILE_NAME", "6_TEXTURE_FILE_NAME",  "7_TEXTURE_FILE_NAME",  "8_TEXTURE_FILE_NAME",
    "9_TEXTURE_FILE_NAME", "10_TEXTURE_FILE_NAME", "11_TEXTURE_FILE_NAME", "12_TEXTURE_FILE_NAME",
    "13_TEXTURE_FILE_NAME"};
constexpr PICTURE_SETTING SHADOW_PARAM = {"GENERAL", "CARD_SHADOW_TEXTURE_FILE_NAME",
                                          "CardShadow.png"};
constexpr PICTURE_SETTING BACK_PARAM = {"GENERAL", "CARD_BACK_TEXTURE_FILE_NAME", "CardBack.png"};
constexpr PICTURE_SETTING HOLD_PARAM = {"GENERAL", "CARD_HOLD_TEXTURE_FILE_NAME", "CardHold.png"};

// A missing engine gives null, the same as a creation that failed, so callers need only test the
// returned pointer.
C3DTexture* CreateGameTexture(C3DEngine* engine) {
  return engine ? engine->CreateTexture(TEXTURE_SHARED, GAME_TEXTURE_FORMAT) : nullptr;
}

// Neither index is checked; suit must be below CARD_SUITS and value below CARD_VALUES. Suit 0 with
// value 12 gives COEUR_CARD and 13_TEXTURE_FILE_NAME.
PICTURE_SETTING CardSetting(uint32_t suit, uint32_t value) {
  return PICTURE_SETTING{CARD_SECTION[suit], CARD_KEY[value], ""};
}

// Every picture the loading steps fill from the package, the flags' excepted (the flags
// mesh loads its own).
std::vector<PICTURE_SETTING> GamePictures() {
  // The settings listed here are the ones Fill later looks up with Find. A picture left out of the
  // list still loads, but from the package at its loading step instead of ahead of time.
  std::vector<PICTURE_SETTING> pictures(MESSAGE_BOX_PARAM,
                                        MESSAGE_BOX_PARAM + MESSAGE_BOX_TEXTURE_COUNT);
  pictures.insert(pictures.end(), {BACKGROUND_PARAM, HELP_PARAM, CHIPS_PARAM});
  pictures.insert(pictures.end(), BUTTON_PARAM, BUTTON_PARAM + BUTTON_COUNT);
  for (uint32_t suit = 0; suit < CARD_SUITS; suit++) {
    for (uint32_t value = 0; value < CARD_VALUES; value++) {
      pictures.push_back(CardSetting(suit, value));
    }
  }
  pictures.insert(pictures.end(), {SHADOW_PARAM, BACK_PARAM, HOLD_PARAM});
  return pictures;
}

// Fills texture from its setting: the prefetched picture when there is one, else the package.
// A texture that does not fill is released at once and *texture cleared, so that nothing
// half-made is left for Unload.
int32_t Fill(C3DTexture** texture, const PICTURE_SETTING& param, SHARED_INFOS* shared,
             const CPicturePrefetch& prefetch) {
  const PREFETCHED_PICTURE* const picture = prefetch.Find(param);
  // A prefetched picture that the texture does not accept is not the end: control falls through to
  // the package, just as when Find returns null.
  if (picture && (*texture)->MakeTextureFromRaw(picture->m_wWidth, picture->m_wHeight,
                                                picture->m_bBitsPerPixel, picture->m_pPixels.get(),
                                                0, picture->m_szEntry) >= 0)
    return RESULT_OK;
  if (LoadTextureFromParam(*texture, 0, param.m_pszSection, param.m_pszKey, param.m_pszDefault,
                           shared->m_pAppliParameters, shared) >= 0)
    return RESULT_OK;
  C3DEngine* const engine = eGet3DEngine(shared);
  if (engine) engine->DeleteTexture(*texture);
  *texture = nullptr;
  return RESULT_FAILED;
}

// Creates a texture into *texture and fills it from its setting.
int32_t CreateAndFill(C3DTexture** texture, const PICTURE_SETTING& param, SHARED_INFOS* shared,
                      const CPicturePrefetch& prefetch) {
  *texture = CreateGameTexture(eGet3DEngine(shared));
  // Nothing was created, so there is nothing to release and *texture is already null.
  if (!*texture) return RESULT_FAILED;
  return Fill(texture, param, shared, prefetch);
}

// Creates count textures into textures, then fills them in order.
int32_t CreateAndFillAll(C3DTexture** textures, const PICTURE_SETTING* params, uint32_t count,
                         SHARED_INFOS* shared, const CPicturePrefetch& prefetch) {
  C3DEngine* const engine = eGet3DEngine(shared);
  // All textures are created before the first is filled. If filling then stops at index 2 of 5,
  // entries 0 and 1 are filled, 2 is null, and 3 and 4 exist without a picture; the caller still
  // holds them all in its array.
  for (uint32_t i = 0; i < count; i++) {
    textures[i] = CreateGameTexture(engine);
    if (!textures[i]) return RESULT_FAILED;
  }
  for (uint32_t i = 0; i < count; i++) {
    if (Fill(&textures[i], params[i], shared, prefetch) < 0) return RESULT_FAILED;
  }
  return RESULT_OK;
}

// Releases *object or *texture through the engine and clears it; null is passed over.
int32_t Release(C3DEngine* engine, C3DObject** object) {
  // A null pointer counts as RESULT_FAILED without reaching the engine. Unload ignores this for
  // the meshes but looks at it for a button texture.
  const int32_t result = *object ? engine->Delete3DObject(*object) : RESULT_FAILED;
  *object = nullptr;
  return result;
}

int32_t Release(C3DEngine* engine, C3DTexture** texture) {
  const int32_t result = *texture ? engine->DeleteTexture(*texture) : RESULT_FAILED;
  *texture = nullptr;
  return result;
}

// Layout points are flat; the table items all lie at z = 0.
VECTOR3D At(const GAME_POINT& point) { return VECTOR3D(point.x, point.y, 0.0f); }

}  // namespace

int32_t CBrivantaWorld::Load(void* surface, uint16_t width, uint16_t height, uint8_t colorDepth,
                             bool fullscreen, ORIENTATION orientation, bool desktop,
                             uint32_t deviceId, const char* path) {
  // Cleared first and set only at the very end, so Unload can tell a complete load from one that
  // stopped early. What a failed load has put into the members stays there for Unload.
  m_bLoaded = 0;
  if (LoadResources(surface, width, height, colorDepth, fullscreen, orientation, desktop, deviceId,
                    path) < 0)
    return RESULT_FAILED;
  // Positions, language and game state must all be set before OpenRestoreQuestion, because it
  // draws a frame of the table behind the question.
  PlaceItems();
  // The result is ignored on purpose of play: a missing or unusable options file leaves the
  // language as it was and does not stop the load.
  LoadOptions();
  // This game is also the one that goes on when the player declines the restore, since ActOnAnswer
  // does nothing for an answer other than 0.
  InitGameState(true);
  // This only tests the file. LoadGame reads and decodes it again once the player has accepted.
  if (IsValidSavedGame() >= 0) OpenRestoreQuestion();
  m_bLoaded = 1;
  return RESULT_OK;
}

int32_t CBrivantaWorld::LoadResources(void* surface, uint16_t width, uint16_t height,
                                      uint8_t colorDepth, bool fullscreen, ORIENTATION orientation,
                                      bool desktop, uint32_t deviceId, const char* path) {
  // The pictures decode while the renderer starts; the prefetch ends with the loading steps.
  CPicturePrefetch prefetch;
  prefetch.Start(m_pSharedInfos, GamePictures());
  // The base load comes before the steps below because they take the engine and the settings from
  // m_pSharedInfos.
  if (CWorld::Load(surface, width, height, colorDepth, fullscreen, orientation, desktop, deviceId,
                   path) < 0)
    return RESULT_FAILED;
  CUtilsParameters* const settings = m_pSharedInfos->m_pAppliParameters;
  // Without settings the data path and the speed factor keep their present values.
  if (settings) {
    settings->ReadString("PATH", "DATA_PATH", "", m_pSharedInfos->m_szDataPath,
                         sizeof(m_pSharedInfos->m_szDataPath));
    // FrameMove multiplies the time factor by this, so the default of 1 leaves the pace unchanged
    // and 2 would double it.
    m_fSpeedFactor = settings->ReadFloat("CAMERA", "SPEED_FACTOR", 1.0f);
  }
  // The font needs no picture, so it is loaded while the prefetch may still be at work.
  if (LoadFont() < 0) return RESULT_FAILED;
  // Must come before the first step that is given the prefetch, as those look up its pictures
  // through Find.
  prefetch.Finish();
  // The chain stops at the first step that fails, and the later ones do not run.
  if (LoadMessageBox(prefetch) < 0 || LoadFlags() < 0 ||
      LoadBackground(prefetch, width, height) < 0 || LoadTableTextures(prefetch) < 0 ||
      LoadButtonTextures(prefetch) < 0 || LoadCardTextures(prefetch) < 0 ||
      LoadCardPictures(prefetch) < 0)
    return RESULT_FAILED;
  return RESULT_OK;
}

int32_t CBrivantaWorld::LoadFont() {
  // Kept in the member even if a later step here fails; Unload or the destructor deletes it.
  m_pFont = new (std::nothrow) CVelmorFont(m_pSharedInfos);
  if (!m_pFont || m_pFont->Load() != RESULT_OK) return RESULT_FAILED;
  // The typeface is read from memory, so it needs neither the package nor a file.
  if (m_pFont->MakeFontTTFFromAddress("", embedded_font_ttf, embedded_font_ttf_size,
                                      GAME_FONT_PIXEL_SIZE) < 0) {
    eTRACE(m_pSharedInfos->m_szTraceFile, TRACE_LEVEL,
           "# LoadFontTTFFromParam::MakeFontTTFFromAddress failed! (\"%s\")\n",
           m_pSharedInfos->m_szTemp);
    return RESULT_FAILED;
  }
  return RESULT_OK;
}

int32_t CBrivantaWorld::LoadMessageBox(const CPicturePrefetch& prefetch) {
  // Cleared so that every slot is null until its texture has been created.
  MESSAGE_BOX_TEXTURES textures = {};
  if (CreateAndFillAll(textures, MESSAGE_BOX_PARAM, MESSAGE_BOX_TEXTURE_COUNT, m_pSharedInfos,
                       prefetch) < 0)
    return RESULT_FAILED;
  m_pMessage = new (std::nothrow) CVelmorMessage(m_pSharedInfos);
  if (!m_pMessage || m_pMessage->Load(textures) != RESULT_OK) return RESULT_FAILED;
  return RESULT_OK;
}

int32_t CBrivantaWorld::LoadFlags() {
  for (uint32_t i = 0; i < LANGUAGE_COUNT; i++) {
    // The centres are stored before the mesh is made because CreateFlagsMesh is given them.
    // OnMouseDown tests touches against the same values, which keeps each flag and its touch box
    // together.
    m_tabFlag[i] = VECTOR2D(FLAG_CENTRE[i].x, FLAG_CENTRE[i].y);
  }
  m_pFlags = CreateFlagsMesh(eGet3DEngine(m_pSharedInfos), m_tabFlag);
  if (!m_pFlags) return RESULT_FAILED;
  return Load3DObjectTextureFromParam(m_pFlags, TEXTURE_SHARED, GAME_TEXTURE_FORMAT, SUBOBJ_ALL, 0,
                                      FLAGS_PARAM.m_pszSection, FLAGS_PARAM.m_pszKey,
                                      FLAGS_PARAM.m_pszDefault, m_pSharedInfos->m_pAppliParameters,
                                      m_pSharedInfos);
}

int32_t CBrivantaWorld::LoadBackground(const CPicturePrefetch& prefetch, uint16_t width,
                                       uint16_t height) {
  // RenderHelp draws the help screen on this same mesh with another texture and a shifted matrix,
  // which is why Render sets both again for each frame of the table.
  m_pBackground = CreateBackgroundMesh(eGet3DEngine(m_pSharedInfos), width, height);
  if (!m_pBackground ||
      CreateAndFill(&m_pTexBackground, BACKGROUND_PARAM, m_pSharedInfos, prefetch) < 0)
    return RESULT_FAILED;
  m_pBackground->SetTexture(m_pTexBackground, SUBOBJ_ALL, 0);
  return RESULT_OK;
}

int32_t CBrivantaWorld::LoadTableTextures(const CPicturePrefetch& prefetch) {
  if (CreateAndFill(&m_pTexHelp, HELP_PARAM, m_pSharedInfos, prefetch) < 0 ||
      CreateAndFill(&m_pTexChips, CHIPS_PARAM, m_pSharedInfos, prefetch) < 0)
    return RESULT_FAILED;
  C3DEngine* const engine = eGet3DEngine(m_pSharedInfos);
  // One quad serves the chips, the buttons and the hold marker, and one card mesh serves faces,
  // backs and shadows. The drawing code sets the matrix and texture anew as it goes from item to
  // item.
  m_pQuad = CreateQuadMesh(engine);
  if (!m_pQuad) return RESULT_FAILED;
  m_pCard = CreateCardMesh(engine);
  return m_pCard ? RESULT_OK : RESULT_FAILED;
}

int32_t CBrivantaWorld::LoadButtonTextures(const CPicturePrefetch& prefetch) {
  // Starts as nulls, so if creation stops part-way the copy below stores null for the buttons not
  // reached.
  C3DTexture* textures[BUTTON_COUNT] = {};
  const int32_t result =
      CreateAndFillAll(textures, BUTTON_PARAM, BUTTON_COUNT, m_pSharedInfos, prefetch);
  // Every texture made is kept, filled or not, for Unload to release.
  for (uint32_t i = 0; i < BUTTON_COUNT; i++) m_tabButton[i].m_pTexture = textures[i];
  return result;
}

int32_t CBrivantaWorld::LoadCardTextures(const CPicturePrefetch& prefetch) {
  C3DEngine* const engine = eGet3DEngine(m_pSharedInfos);
  for (C3DTexture*& texture : m_tabTexCard) {
    texture = CreateGameTexture(engine);
    if (!texture) return RESULT_FAILED;
  }
  for (uint32_t suit = 0; suit < CARD_SUITS; suit++) {
    for (uint32_t value = 0; value < CARD_VALUES; value++) {
      // The index must match CardIndex. With 13 values, suit 2 and value 5 give 2 * 13 + 5 = 31,
      // filled from the key 6_TEXTURE_FILE_NAME of section TREFLE_CARD.
      C3DTexture** const face = &m_tabTexCard[suit * CARD_VALUES + value];
      if (Fill(face, CardSetting(suit, value), m_pSharedInfos, prefetch) < 0)
        return RESULT_FAILED;
    }
  }
  return RESULT_OK;
}

int32_t CBrivantaWorld::LoadCardPictures(const CPicturePrefetch& prefetch) {
  if (CreateAndFill(&m_pTexCardShadow, SHADOW_PARAM, m_pSharedInfos, prefetch) < 0 ||
      CreateAndFill(&m_pTexCardBack, BACK_PARAM, m_pSharedInfos, prefetch) < 0 ||
      CreateAndFill(&m_pTexCardHold, HOLD_PARAM, m_pSharedInfos, prefetch) < 0)
    return RESULT_FAILED;
  return RESULT_OK;
}

void CBrivantaWorld::PlaceItems() {
  for (uint32_t i = 0; i < BUTTON_COUNT; i++) m_tabButton[i].m_vPosition = At(BUTTON_CENTRE[i]);
  // The help button is the only one enabled here; a button that is not enabled is skipped by touch
  // and by the pulse.
  m_tabButton[BUTTON_HELP].m_bEnable = 1;
  for (BUTTON_ITEM& button : m_tabButton) {
    // A random starting phase within one turn keeps the buttons from pulsing in step. PulseButtons
    // advances it and takes off TWO_PI once it goes beyond.
    button.m_fAngle = RANDOM_FLOAT_EX(0.0f, TWO_PI, m_pSharedInfos);
  }
  for (uint32_t i = 0; i < CHIP_COUNT; i++) m_tabChips[i].m_vPosition = At(CHIP_CENTRE[i]);
  // Card and chip positions come from the layout alone; a saved game carries only angles, tilts
  // and card data, so LoadGame relies on this having run.
  for (uint32_t i = 0; i < HAND_SIZE; i++) m_tabCard[i].m_vPosition = At(CARD_CENTRE[i]);
  // A single corner point: OnMouseDown takes a touch with a larger x and a smaller y as a request
  // for a new game.
  m_vNewGameZone = VECTOR2D(NEW_GAME_ZONE.x, NEW_GAME_ZONE.y);
}

// The question is laid out, one frame of the table (help screen over it) is drawn into the
// back buffer, and the fade-in captures that frame as the box's backdrop.
void CBrivantaWorld::OpenRestoreQuestion() {
  PrepareDialog(DIALOG_RESTORE, STRING_RESTORE_TITLE, STRING_RESTORE_TEXT, MESSAGE_TYPE_TWO_BUTTONS,
                STRING_YES);
  DrawBackdrop();
  // The message box is not tested for null because Load gets here only after LoadMessageBox has
  // succeeded.
  m_pMessage->PrepareFadeIn();
}

CBrivantaWorld::~CBrivantaWorld() {
  // After Unload both pointers are null and these deletes do nothing; they matter when the world
  // is destroyed without it.
  delete m_pFont;
  m_pFont = nullptr;
  delete m_pMessage;
  m_pMessage = nullptr;
}

int32_t CBrivantaWorld::Unload() {
  if (m_pFont) {
    // Unload comes before delete, and both come before CWorld::Unload at the end.
    m_pFont->Unload();
    delete m_pFont;
    m_pFont = nullptr;
  }
  if (m_pMessage) {
    m_pMessage->Unload();
    delete m_pMessage;
    m_pMessage = nullptr;
  }
  int32_t helpResult = RESULT_OK;
  C3DEngine* const engine = eGet3DEngine(m_pSharedInfos);
  if (engine) {
    for (C3DObject** mesh : {&m_pFlags, &m_pBackground, &m_pQuad, &m_pCard}) Release(engine, mesh);
    for (C3DTexture** texture : {&m_pTexBackground, &m_pTexHelp, &m_pTexChips, &m_pTexCardShadow,
                                 &m_pTexCardBack, &m_pTexCardHold}) {
      Release(engine, texture);
    }
    // Each pass overwrites helpResult, so the last button's result is the one that remains, and a
    // null texture there counts as a failure.
    for (BUTTON_ITEM& button : m_tabButton) helpResult = Release(engine, &button.m_pTexture);
  }
  // The card faces stay with the renderer, which releases them when it unloads.
  for (C3DTexture*& face : m_tabTexCard) face = nullptr;
  // A Load that stopped part-way never touches the player's files.
  m_dwFailedSaves = 0;
  if (m_bLoaded) {
    // A failed save does not change the returned result; it is kept as a bit that GetFailedSaves
    // reports.
    if (SaveOptions() < 0) m_dwFailedSaves |= SAVE_FAILED_OPTIONS;
    // While the restore question is unanswered the world holds the new game made by Load. Saving
    // it would replace the very game the question offers, so the file is left alone.
    if (m_dwDialog != DIALOG_RESTORE && SaveGame() < 0) m_dwFailedSaves |= SAVE_FAILED_GAME;
  }
  // A second Unload therefore saves nothing.
  m_bLoaded = 0;
  // The base unloads last, because the releases above still need the engine.
  const int32_t result = CWorld::Unload();
  return helpResult < 0 ? helpResult : result;
}
