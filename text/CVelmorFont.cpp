/*
 * Keeps a font's glyph rectangles and attaches its atlas texture to the mesh that texts are drawn
 * with. Load creates that mesh and has to come first, because the loaders refuse to run without
 * it. The TrueType loaders rasterise into a temporary CTrueTypeAtlas, then copy its rectangles
 * into the glyph table and its pixels into a texture; the grid loaders attach a ready image and
 * compute the rectangles from the FONT settings. Both ways end in AddChar, which also tracks the
 * widest glyph, the divisor of the text layout. Unload has to run while the engine still exists,
 * or the mesh is not deleted.
 */
#include "text/CVelmorFont.h"

#include <cstdlib>
#include <cstring>

#include "engine3d/C3DEngine.h"
#include "foundation/CUtilsParameters.h"
#include "foundation/SharedInfos.h"
#include "foundation/Trace.h"
#include "text/CTrueTypeAtlas.h"

namespace {

constexpr uint32_t MESH_FLAGS = OBJECT_SCREEN | OBJECT_INDEX_16;
constexpr uint32_t MESH_RENDER_FLAGS =
    RENDER_LIGHTS | RENDER_ALPHA | RENDER_COLOR_MATERIAL | RENDER_STATE_BLOCK | RENDER_ONE_TEXTURE;
constexpr uint32_t ATLAS_FORMAT = TEXTURE_MIN_LINEAR | TEXTURE_MAG_LINEAR | TEXTURE_ALPHA;
constexpr uint8_t ATLAS_DEPTH = 8;
// Layout divides glyph widths by this share of the widest TrueType cell.
constexpr float MAX_CELL_SHARE = 0.7f;

constexpr const char* FONT_SECTION = "FONT";
constexpr uint32_t DEFAULT_GRID_CELLS = 16;
constexpr uint32_t MAX_GRID_CELLS = 256;
constexpr const char* DEFAULT_CELL = "1.1";
// Holds the longest key, CROCHET_CLOSE, with its terminator: 13 + 1 = 14 characters.
constexpr size_t GRID_KEY_LENGTH = 16;

// Codes keyed by a name in a grid font's FONT section.
struct NAMED_KEY {
  uint8_t m_bCode;
  const char* m_pszKey;
};
constexpr NAMED_KEY NAMED_KEYS[] = {
    {32, "SPACE"}, {44, "VIRGULE"}, {46, "POINT"},        {58, "2POINTS"},       {59, "POINT_VIRG"},
    {61, "EGAL"},  {64, "AROBAZ"},  {91, "CROCHET_OPEN"}, {93, "CROCHET_CLOSE"}, {137, "POURCENT"},
};
// Codes keyed by the character itself.
constexpr const char* SELF_KEYED = "!\"#$&'()*+-/0123456789<>?\\_{}";

// The FONT key of code into key; false for a code that has none.
bool GridFontKey(uint8_t code, char (&key)[GRID_KEY_LENGTH]) {
  for (const NAMED_KEY& named : NAMED_KEYS) {
    if (named.m_bCode == code) {
      strcpy(key, named.m_pszKey);
      return true;
    }
  }
  // The templates below end in a question mark, which the last step replaces with the character:
  // code 65 gives MAJ_A, code 97 gives MIN_a and code 55 gives just 7.
  if (code >= 'A' && code <= 'Z') {
    strcpy(key, "MAJ_?");
  } else if (code >= 'a' && code <= 'z') {
    strcpy(key, "MIN_?");
  } else if (code != 0 && strchr(SELF_KEYED, code)) {
    // strchr also matches the terminating zero, hence the separate test that keeps code 0 from
    // getting a key.
    strcpy(key, "?");
  } else {
    return false;
  }
  key[strlen(key) - 1] = static_cast<char>(code);
  return true;
}

}  // namespace

CVelmorFont::CVelmorFont(SHARED_INFOS* sharedInfos)
    : m_pSharedInfos(sharedInfos),
      m_tabGlyph{},
      m_vMaxCell(0.0f, 0.0f),
      m_pszBatchText(nullptr),
      m_pszNextChar(nullptr),
      m_pTextObject(nullptr) {}

CVelmorFont::~CVelmorFont() = default;

// The mesh is sized for one full batch, 16 x 6 = 96 vertices and as many indices. The indices are
// written here in counting order, so PreRender has to rewrite only the vertices and the drawn
// range.
int32_t CVelmorFont::Load() {
  C3DEngine* const engine = eGet3DEngine(m_pSharedInfos);
  C3DObject* const mesh = engine ? engine->Create3DObject(MESH_FLAGS, MESH_RENDER_FLAGS) : nullptr;
  if (!mesh) return RESULT_FAILED;
  m_pTextObject = mesh;
  mesh->InitConstruct(1, FONT_BATCH_VERTICES, FONT_BATCH_VERTICES);
  mesh->BeginConstruct();
  mesh->SetIndexIncrementaly();
  mesh->EndConstruct(false);
  return RESULT_OK;
}

// With the mesh pointer cleared, the loaders fail until the next Load. The glyph table and
// m_vMaxCell keep their values.
int32_t CVelmorFont::Unload() {
  m_pszBatchText = nullptr;
  m_pszNextChar = nullptr;
  C3DEngine* const engine = eGet3DEngine(m_pSharedInfos);
  if (engine && m_pTextObject) engine->Delete3DObject(m_pTextObject);
  m_pTextObject = nullptr;
  return RESULT_OK;
}

void CVelmorFont::FrameMove() {}

void CVelmorFont::Render() {}

// m_vMaxCell only grows here: a narrower replacement for a code does not lower it.
void CVelmorFont::AddChar(uint16_t code, const VECTOR4D& rect) {
  if (code >= FONT_GLYPH_COUNT) return;
  m_tabGlyph[code] = rect;
  if (rect.z - rect.x > m_vMaxCell.x) m_vMaxCell.x = rect.z - rect.x;
  if (rect.y - rect.w > m_vMaxCell.y) m_vMaxCell.y = rect.y - rect.w;
}

// The mesh is checked before any glyph is rasterised, since AttachAtlas stores the texture in it.
// A failed build leaves the glyph table as it was.
int32_t CVelmorFont::MakeFontTTFFromAddress(const char*, const void* data, uint32_t size,
                                            uint8_t pixelSize) {
  if (!m_pTextObject) return RESULT_FAILED;
  CTrueTypeAtlas atlas;
  if (atlas.BuildFromMemory(data, size, pixelSize) < 0) return RESULT_FAILED;
  return AttachAtlas(atlas);
}

int32_t CVelmorFont::LoadFontTTFFromFile(const char* path, uint8_t pixelSize) {
  if (!m_pTextObject) return RESULT_FAILED;
  CTrueTypeAtlas atlas;
  if (atlas.BuildFromFile(path, pixelSize) < 0) return RESULT_FAILED;
  return AttachAtlas(atlas);
}

int32_t CVelmorFont::LoadFontTTFFromPacker(_RES_PACKER* packer, uint8_t pixelSize) {
  if (!m_pTextObject || !packer || !packer->m_pFile) return RESULT_FAILED;
  // An entry cut short by the end of the file is refused before anything is allocated.
  if (eResPackerAvailable(packer) != packer->m_dwSize) return RESULT_FAILED;
  // Holds the entry's bytes until this method returns, so they stay valid while the atlas is
  // rasterised from them.
  RES_PACKER_DATA data;
  if (eResPackerRead(packer, &data) < 0) return RESULT_FAILED;
  return MakeFontTTFFromAddress(packer->m_szName, data.m_pBytes.get(), data.m_dwSize, pixelSize);
}

int32_t CVelmorFont::AttachAtlas(const CTrueTypeAtlas& atlas) {
  for (uint32_t c = 0; c < FONT_GLYPH_COUNT; c++) {
    AddChar(static_cast<uint16_t>(c), atlas.GetRect(c));
  }
  // A smaller divisor makes glyphs wider: at size 14 the widest cell is laid out 14 / 0.7 = 20
  // pixels wide. This has to follow the loop, since a later AddChar could raise the scaled value
  // again.
  m_vMaxCell *= MAX_CELL_SHARE;

  C3DEngine* const engine = eGet3DEngine(m_pSharedInfos);
  C3DTexture* const texture =
      engine ? engine->CreateTexture(TEXTURE_SHARED, ATLAS_FORMAT) : nullptr;
  // A missing engine also ends here, so the engine pointer is valid below.
  if (!texture) return RESULT_FAILED;
  const int32_t result = texture->MakeTextureFromRaw(CTrueTypeAtlas::WIDTH, atlas.GetHeight(),
                                                     ATLAS_DEPTH, atlas.GetPixels(), 0, nullptr);
  // After a failure the mesh keeps its previous texture; the new one is released either way.
  if (result >= 0) m_pTextObject->SetTexture(texture, SUBOBJ_ALL, 0);
  // The mesh's slot holds the atlas from here on.
  engine->DeleteTexture(texture);
  return result;
}

int32_t CVelmorFont::ReadGridCells(CUtilsParameters* parameters, VECTOR2D* cell) {
  if (!parameters) return RESULT_FAILED;
  // The settings land in unsigned variables, so a negative one becomes a huge number and fails the
  // range test.
  const uint32_t columns = parameters->ReadLong(FONT_SECTION, "NB_COL", DEFAULT_GRID_CELLS);
  const uint32_t rows = parameters->ReadLong(FONT_SECTION, "NB_ROW", DEFAULT_GRID_CELLS);
  // The limits also guard the integer divisions below: 0 would divide by zero, and above 256 the
  // quotient would be 0. The default 16 gives 256 / 16 = 16 and a cell of 1 / 16 = 0.0625.
  if (columns < 1 || columns > MAX_GRID_CELLS || rows < 1 || rows > MAX_GRID_CELLS) {
    return RESULT_FAILED;
  }
  cell->x = 1.0f / static_cast<float>(MAX_GRID_CELLS / columns);
  cell->y = 1.0f / static_cast<float>(MAX_GRID_CELLS / rows);
  return RESULT_OK;
}

// The glyph table is read after the image is attached, so a failed attach keeps the old
// rectangles.
int32_t CVelmorFont::ReadGrid(CUtilsParameters* parameters, const VECTOR2D& cell, int32_t attached,
                              const char* operation, const char* name) {
  if (attached < 0) {
    eTRACE(m_pSharedInfos->m_szTraceFile, TRACE_LEVEL, "# CVelmorFont::%s failed! (\"%s\")\n",
           operation, name ? name : "");
    return RESULT_FAILED;
  }
  return ReadUtilsParameters(parameters, cell.x, cell.y);
}

// The grid settings are checked before the image is loaded, so bad ones leave the mesh's texture
// alone. The other two grid loaders keep the same order.
int32_t CVelmorFont::LoadFontFromFileUtilsParameters(CUtilsParameters* parameters,
                                                     const char* path) {
  VECTOR2D cell(0.0f, 0.0f);
  if (!m_pTextObject || ReadGridCells(parameters, &cell) < 0) return RESULT_FAILED;
  const int32_t attached =
      m_pTextObject->LoadTextureFromFile(TEXTURE_SHARED, ATLAS_FORMAT, path, SUBOBJ_ALL, 0);
  return ReadGrid(parameters, cell, attached, "LoadTextureFromFile", path);
}

int32_t CVelmorFont::LoadFontFromPackerUtilsParameters(CUtilsParameters* parameters,
                                                       _RES_PACKER* packer) {
  VECTOR2D cell(0.0f, 0.0f);
  if (!m_pTextObject || !packer || ReadGridCells(parameters, &cell) < 0) return RESULT_FAILED;
  const int32_t attached =
      m_pTextObject->LoadTextureFromPacker(TEXTURE_SHARED, ATLAS_FORMAT, packer, SUBOBJ_ALL, 0);
  return ReadGrid(parameters, cell, attached, "LoadTextureFromPacker", packer->m_szName);
}

int32_t CVelmorFont::MakeFontFromAddressUtilsParameters(CUtilsParameters* parameters,
                                                        const char* name, void* data,
                                                        uint32_t size) {
  VECTOR2D cell(0.0f, 0.0f);
  if (!m_pTextObject || ReadGridCells(parameters, &cell) < 0) return RESULT_FAILED;
  const int32_t attached = m_pTextObject->MakeTextureFromAddress(TEXTURE_SHARED, ATLAS_FORMAT, data,
                                                                 size, SUBOBJ_ALL, 0, name);
  return ReadGrid(parameters, cell, attached, "MakeTextureFromAddress", name);
}

int32_t CVelmorFont::ReadUtilsParameters(CUtilsParameters* parameters, float cellWidth,
                                         float cellHeight) {
  char key[GRID_KEY_LENGTH];
  // Borrows the shared scratch buffer; each setting overwrites the one before, so it is parsed at
  // once.
  char* const value = m_pSharedInfos->m_szTemp;
  for (uint32_t c = 0; c < FONT_GLYPH_COUNT; c++) {
    if (!GridFontKey(static_cast<uint8_t>(c), key)) continue;
    parameters->ReadString(FONT_SECTION, key, DEFAULT_CELL, value,
                           sizeof(m_pSharedInfos->m_szTemp));
    // A setting has the form column.row, both counted from 1. Without a point the code keeps the
    // rectangle it had.
    const char* const point = strchr(value, '.');
    if (!point) continue;
    // atol stops at the point. With 3.2 and cells of 0.0625, column 3 and row 2 give u from 0.125
    // to 0.1875 and v from 0.0625 to 0.125.
    const int32_t column = static_cast<uint16_t>(atol(value));
    const int32_t row = static_cast<uint16_t>(atol(point + 1));
    AddChar(static_cast<uint16_t>(c),
            VECTOR4D(static_cast<float>(column - 1) * cellWidth,
                     static_cast<float>(row - 1) * cellHeight,
                     static_cast<float>(column) * cellWidth, static_cast<float>(row) * cellHeight));
  }
  return RESULT_OK;
}
