// Message boxes: meshes and textures, the backdrop, the dialog's size and the frame and button
// geometry in both layouts, text and button placement, hit boxes, fades and the bounce.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/text/TextTestBase.h"
#include "text/Bounce.h"

namespace {

// Checks the message box against a fake engine and a font that records its calls, so geometry,
// colours and text positions can be compared as plain numbers. The usual path is Load,
// PrepareDialogMessage, PrepareFadeIn, then FrameMove to advance the fade and Render to draw and
// evaluate the touch. Touch position, time factor, orientation and device are read from the shared
// infos, which the tests set before the call that uses them. Expected sizes follow from the fixed
// character width, line height and border, so changing one of these constants or a sample text
// changes the tables below.
constexpr float SIZE = 10.0f;
constexpr float LINE = 20.0f;
constexpr float BORDER = 20.0f;  // the larger of size and line height

// One recorded RenderText call. Text and position are stored by value, so they stay valid after
// the caller's buffers are gone.
struct TEXT_CALL {
  std::string m_text;
  VECTOR3D m_position;
  uint8_t m_bFlags;
  uint32_t m_dwColor;
  float m_fSize;
  float m_fLineHeight;
  bool m_bExtras;  // a touch point, growth table or stride was given
};

// Every printable character is SIZE wide; drawing is recorded instead.
class RecordingFont : public FontProbe {
 public:
  explicit RecordingFont(SHARED_INFOS* shared) : FontProbe(shared) {
    // Codes 32 to 126 all get the same glyph box, which makes a line's width its character count
    // times the size: "ABCDEFG" is 7 x 10 = 70.
    for (uint16_t c = 32; c < 127; c++) AddChar(c, VECTOR4D(0.0f, 1.0f, 0.1f, 0.9f));
  }
  VECTOR3D RenderText(const char* text, const VECTOR3D* position, uint8_t flags, uint32_t color,
                      float size, float lineHeight, const VECTOR2D* touch, const void* growTable,
                      uint32_t stride) override {
    // The three optional arguments are folded into one flag, because the tests only need to know
    // that the box passes none of them.
    m_calls.push_back(
        {text, *position, flags, color, size, lineHeight, touch || growTable || stride});
    return VECTOR3D(0.0f, 0.0f, 0.0f);
  }
  std::vector<TEXT_CALL> m_calls;
};

// Title 50 x 20, text 70 x 40; labels 20 x 20, 10 x 40, 10 x 20 and 100 x 60.
const char* const TITLE = "TITLE";
const char* const TEXT = "ABCDEFG\nAB";
// The heights differ on purpose: with 1, 2, 1 and 3 lines, a layout that assumed equal labels
// would miss the expected offsets.
const char* const LABELS[4] = {"OK", "Y\nY", "N", "CCCCCCCCCC\nC\nC"};

class MessageBoxTest : public TextTestBase {
 protected:
  MessageBoxTest() : m_font(m_pShared), m_box(m_pShared) {
    // The fixture's creation counts as one holder of each texture, which the holder counts in the
    // unload test build on.
    for (C3DTexture*& texture : m_textures) texture = m_engine.CreateTexture(TEXTURE_SHARED, 0x52);
    // An OpenGL ES device by default; the test of the backdrop's coordinates sets its own
    // identifiers.
    m_pShared->m_tabDevice[0].m_dwID = DEVICE_ID_OPENGLES;
  }
  // Runs while the engine in the base class still exists. Tests that unload by themselves make
  // this a second Unload, which must therefore be harmless.
  ~MessageBoxTest() override { m_box.Unload(); }

  void LoadBox() { ASSERT_EQ(m_box.Load(m_textures), RESULT_OK); }
  // Fills the meshes and sizes for a dialog of type + 1 buttons. Neither a fade nor a screen
  // capture starts here; tests that need them call PrepareFadeIn afterwards.
  void Prepare(uint8_t type, bool rotated, uint32_t color = 0xFFD8D800,
               const char* const* labels = LABELS) {
    ASSERT_EQ(
        m_box.PrepareDialogMessage(TITLE, TEXT, type, &m_font, rotated ? TEXT_FLAG_ROTATE_90 : 0,
                                   color, SIZE, LINE, labels),
        RESULT_OK);
  }
  void Frames(uint32_t n) {
    for (uint32_t i = 0; i < n; i++) m_box.FrameMove();
  }
  // Only sets the shared touch state; the box notices it at the next Render, so GetState does not
  // change before that.
  void Touch(float x, float y, bool down = true) {
    m_pShared->m_fTouchX = x;
    m_pShared->m_fTouchY = y;
    m_pShared->m_bTouchDown = down ? 1 : 0;
  }
  // Renders one frame and answers the button drawn lit, one flag per button drawn.
  std::vector<bool> RenderLit() {
    // Draws pile up over frames, so they are cleared to leave exactly one entry per button of this
    // frame.
    m_box.Button()->m_draws.clear();
    m_box.Render();
    std::vector<bool> lit;
    for (const FAKE_DRAW& draw : m_box.Button()->m_draws) {
      // A pressed button is told apart by the lighting flag of its draw, not by its texture or
      // colour.
      lit.push_back(draw.m_dwRenderFlags & RENDER_LIGHTING);
    }
    return lit;
  }

  RecordingFont m_font;
  MessageProbe m_box;
  MESSAGE_BOX_TEXTURES m_textures;
};

// Compares x and y only; z is left unchecked. The text in what names the failing case in loops
// over many vertices.
void ExpectXY(const VECTOR3D& v, float x, float y, const std::string& what) {
  EXPECT_FLOAT_EQ(v.x, x) << what;
  EXPECT_FLOAT_EQ(v.y, y) << what;
}

TEST_F(MessageBoxTest, LoadBuildsFourScreenMeshesWithTheirTextures) {
  LoadBox();
  struct {
    FakeObject* m_pMesh;
    uint32_t m_dwQuads;
    uint32_t m_dwFirstTexture;
    bool m_bFinalized;
  } const meshes[] = {
      {m_box.Frame(), 9, DLG_UPPER_LEFT, false},
      {m_box.Button(), 3, BUTTON_LEFT, false},
      {m_box.Background(), 1, DLG_BACKGROUND, true},
      {m_box.Blank(), 1, DLG_BLANK, true},
  };
  for (const auto& m : meshes) {
    FakeObject* const mesh = m.m_pMesh;
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->m_dwFlags, 0x1010u);
    EXPECT_EQ(mesh->m_dwRenderFlags, 0x20C29u);
    // Fatal, because the loops below index records and vertices by these counts.
    ASSERT_EQ(mesh->m_dwNumSubObj, m.m_dwQuads);
    ASSERT_EQ(mesh->m_vertices.size(), 4 * m.m_dwQuads);
    const std::vector<uint32_t>& indices =
        static_cast<FakeIndex*>(mesh->GetIndexCurrent())->m_indices;
    // The index buffer is the identity, so quad 2, which starts at index 8, uses vertices 8 to 11
    // even though its vertex start is 0.
    for (uint32_t i = 0; i < indices.size(); i++) EXPECT_EQ(indices[i], i);
    for (uint32_t k = 0; k < m.m_dwQuads; k++) {
      const ATTRIBUT* const r = mesh->Record(k);
      EXPECT_EQ(r->m_dwVertexStart, 0u);
      EXPECT_EQ(r->m_dwNumVertex, 4u);
      EXPECT_EQ(r->m_dwIndexStart, 4 * k);
      EXPECT_EQ(r->m_dwNumIndex, 4u);
      // A strip of four vertices makes two triangles, the second sharing an edge with the first.
      EXPECT_EQ(r->m_dwNumPrimitive, 2u);
      EXPECT_EQ(r->m_dwPrimitiveType, PRIMITIVE_TRIANGLE_STRIP);
      EXPECT_EQ(r->m_dwCullMode, CULL_CW);
      EXPECT_EQ(r->m_dwId, k);
      EXPECT_EQ(mesh->GetOneTexture(k, 0),
                m_textures[m.m_dwFirstTexture + (m.m_dwQuads > 1 ? k : 0)]);
    }
    ASSERT_GT(mesh->m_dwEnds, 0u);
    // Frame and button stay unfinalized, as each PrepareDialogMessage writes their vertices anew;
    // the two full-screen quads keep their positions.
    EXPECT_EQ(mesh->m_bLastEndFinalizes, m.m_bFinalized);
  }
  EXPECT_EQ(m_box.BlankTexture(), m_textures[DLG_BLANK]);
  // Frame and button are zeroed until a dialog is prepared.
  for (FakeObject* mesh : {m_box.Frame(), m_box.Button()}) {
    for (const FAKE_VERTEX& v : mesh->m_vertices) ExpectXY(v.m_vPosition, 0, 0, "zeroed vertex");
  }
  // Each row is x, y, u, v. Going right raises v and going down lowers u, so the background
  // picture lies turned by a quarter on the portrait screen.
  const float corners[4][4] = {{0, 0, 1, 0}, {320, 0, 1, 1}, {0, 480, 0, 0}, {320, 480, 0, 1}};
  for (uint32_t v = 0; v < 4; v++) {
    const FAKE_VERTEX& vertex = m_box.Background()->m_vertices[v];
    ExpectXY(vertex.m_vPosition, corners[v][0], corners[v][1], "background");
    EXPECT_EQ(vertex.m_vUV.x, corners[v][2]);
    EXPECT_EQ(vertex.m_vUV.y, corners[v][3]);
    EXPECT_EQ(vertex.m_dwColor, 0xFFFFFFFFu);
    ExpectXY(m_box.Blank()->m_vertices[v].m_vPosition, corners[v][0], corners[v][1], "backdrop");
  }
}

// Uses the plain base fixture, because the coordinates are fixed in Load and each case needs a box
// loaded under its own orientation and device. On OpenGL ES the values fit a 320 x 480 picture in
// a 512 square: 320 / 512 = 0.625 and 1 - 480 / 512 = 0.0625. Other devices use the full range
// from 0 to 1. In landscape v grows along the screen's x axis, in portrait u does.
TEST_F(TextTestBase, BackdropCoordinatesFollowOrientationAndRenderer) {
  struct {
    ORIENTATION m_eOrientation;
    uint32_t m_dwDevice;
    float m_uv[4][2];
  } const cases[] = {
      {ORIENTATION_LANDSCAPE_MINUS_90,
       DEVICE_ID_OPENGLES,
       {{0.625f, 0.0625f}, {0.625f, 1}, {0, 0.0625f}, {0, 1}}},
      {ORIENTATION_LANDSCAPE_PLUS_90,
       DEVICE_ID_OPENGLES,
       {{0.625f, 0.0625f}, {0.625f, 1}, {0, 0.0625f}, {0, 1}}},
      {ORIENTATION_LANDSCAPE_PLUS_90, 0x01000020, {{1, 0}, {1, 1}, {0, 0}, {0, 1}}},
      {ORIENTATION_PORTRAIT,
       DEVICE_ID_OPENGLES,
       {{0, 0.0625f}, {0.625f, 0.0625f}, {0, 1}, {0.625f, 1}}},
      {ORIENTATION_PORTRAIT_UPSIDE_DOWN,
       DEVICE_ID_OPENGLES | 0x4,
       {{0, 0.0625f}, {0.625f, 0.0625f}, {0, 1}, {0.625f, 1}}},
      // Both bits of the OpenGL ES identifier are needed.
      {ORIENTATION_PORTRAIT, 0x00000010, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
      {ORIENTATION_PORTRAIT, 0x01000000, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
  };
  MESSAGE_BOX_TEXTURES textures = {};
  for (const auto& c : cases) {
    // Both values have to be set before Load, which derives the backdrop's coordinates from them.
    m_pShared->m_eOrientation = c.m_eOrientation;
    m_pShared->m_tabDevice[0].m_dwID = c.m_dwDevice;
    MessageProbe box(m_pShared);
    ASSERT_EQ(box.Load(textures), RESULT_OK);
    for (uint32_t v = 0; v < 4; v++) {
      EXPECT_EQ(box.Blank()->m_vertices[v].m_vUV.x, c.m_uv[v][0])
          << c.m_eOrientation << " " << c.m_dwDevice;
      EXPECT_EQ(box.Blank()->m_vertices[v].m_vUV.y, c.m_uv[v][1])
          << c.m_eOrientation << " " << c.m_dwDevice;
      // The background lies the same way whatever the orientation.
      EXPECT_EQ(box.Background()->m_vertices[v].m_vUV.x, v < 2 ? 1.0f : 0.0f);
    }
    box.Unload();
  }
}

// The engine is allowed to make only a given number of objects. With 2, Load fails at the third
// mesh and leaves two behind; they are not rolled back by Load itself, so a caller must still call
// Unload after a failure.
TEST_F(TextTestBase, LoadStopsAtTheFirstMissingMeshAndUnloadReleasesTheOthers) {
  MESSAGE_BOX_TEXTURES textures = {};
  for (uint32_t made = 0; made < 4; made++) {
    m_engine.m_dwObjectsLeft = made;
    MessageProbe box(m_pShared);
    EXPECT_EQ(box.Load(textures), RESULT_FAILED) << made;
    EXPECT_EQ(m_engine.ObjectCount(), made);
    EXPECT_EQ(box.Unload(), RESULT_OK);
    EXPECT_EQ(m_engine.ObjectCount(), 0u);
  }
}

TEST_F(MessageBoxTest, UnloadReleasesMeshesAndHandsBackTheBackdropTexture) {
  LoadBox();
  EXPECT_EQ(m_engine.ObjectCount(), 4u);
  // One holder is the fixture's creation, the other the box.
  EXPECT_EQ(m_engine.HoldersOf(m_textures[DLG_BLANK]), 2u);
  EXPECT_EQ(m_box.Unload(), RESULT_OK);
  EXPECT_EQ(m_engine.ObjectCount(), 0u);
  // Unload drops the creator's hold as well, so whoever supplied this texture must not delete it
  // again. The other textures return to their single holder and remain the caller's to delete.
  EXPECT_EQ(m_engine.HoldersOf(m_textures[DLG_BLANK]), 0u);
  for (uint32_t i = 0; i < DLG_BLANK; i++) EXPECT_EQ(m_engine.HoldersOf(m_textures[i]), 1u) << i;
  // Cleared pointers are what lets later calls, including another Unload, see that nothing is
  // loaded.
  EXPECT_EQ(m_box.Frame(), nullptr);
  EXPECT_EQ(m_box.BlankTexture(), nullptr);
}

// A shape's corner point (s, t) on the screen, as the frame and the button place it.
struct SHAPE {
  float m_fWidth, m_fHeight;
  // The centre of the shape, not its corner: (0, 0) for the frame and the screen's centre for the
  // button.
  float m_fOriginX, m_fOriginY;
  bool m_bRotated;
  // Upright, s runs right and t runs down. Rotated, s runs up the screen and t runs right: for a
  // 90 x 210 frame about (0, 0), At(0, 0) gives (0 - 105, 0 + 45).
  VECTOR3D At(float s, float t) const {
    return m_bRotated ? VECTOR3D(m_fOriginX + t - m_fHeight / 2, m_fOriginY + m_fWidth / 2 - s, 0)
                      : VECTOR3D(m_fOriginX + s - m_fWidth / 2, m_fOriginY + t - m_fHeight / 2, 0);
  }
};

// Checks a mesh cut into 3 x 3 slices when nine is set, else into 3 x 1. Outer slices keep the
// border's width and the middle ones take the rest; a 90 wide frame is cut at 0, 20, 70 and 90.
void ExpectSlices(const FakeObject& mesh, const SHAPE& shape, bool nine, uint32_t color,
                  const std::string& what) {
  const float b = BORDER;
  const float s[4] = {0, b, shape.m_fWidth - b, shape.m_fWidth};
  const float t[4] = {0, nine ? b : shape.m_fHeight, shape.m_fHeight - b, shape.m_fHeight};
  const uint32_t rows = nine ? 3 : 1;
  for (uint32_t row = 0; row < rows; row++) {
    for (uint32_t column = 0; column < 3; column++) {
      const uint32_t k = 3 * row + column;
      const float top = t[row];
      const float bottom = nine ? t[row + 1] : shape.m_fHeight;
      // In strip order: bit 0 of the corner number means right, bit 1 means bottom.
      const VECTOR3D corners[4] = {shape.At(s[column], top), shape.At(s[column + 1], top),
                                   shape.At(s[column], bottom), shape.At(s[column + 1], bottom)};
      for (uint32_t c = 0; c < 4; c++) {
        const FAKE_VERTEX& v = mesh.m_vertices[4 * k + c];
        const std::string where =
            what + " quad " + std::to_string(k) + " corner " + std::to_string(c);
        ExpectXY(v.m_vPosition, corners[c].x, corners[c].y, where);
        // Each slice shows its whole texture, and the coordinates stay with the corners when the
        // layout turns.
        EXPECT_EQ(v.m_vUV.x, c & 1 ? 1.0f : 0.0f) << where;
        EXPECT_EQ(v.m_vUV.y, c & 2 ? 1.0f : 0.0f) << where;
        EXPECT_EQ(v.m_dwColor, color) << where;
      }
    }
  }
}

// The width is the widest line plus one border: 70 + 20 = 90, or 100 + 20 = 120 once the fourth
// label counts. The button is one border narrower than the dialog, and two borders taller than the
// tallest label in use: 40 + 40 = 80. In the height, each further button adds its label's height
// and 50: 210 + 40 + 50 = 300, then 300 + 20 + 50 = 370, then 370 + 60 + 50 = 480.
TEST_F(MessageBoxTest, DialogSizeAndMeshesForOneToFourButtonsInBothLayouts) {
  LoadBox();
  struct {
    uint8_t m_bType;
    float m_fWidth, m_fHeight;     // the dialog
    float m_fButtonW, m_fButtonH;  // one button
  } const cases[] = {
      {0, 90, 210, 70, 60},
      {1, 90, 300, 70, 80},
      {2, 90, 370, 70, 80},
      // The fourth label is the widest line, and counts only for four buttons.
      {3, 120, 480, 100, 100},
  };
  for (const auto& c : cases) {
    for (bool rotated : {false, true}) {
      const std::string what =
          "type " + std::to_string(c.m_bType) + (rotated ? " rotated" : " upright");
      Prepare(c.m_bType, rotated, 0x80123456);
      EXPECT_FLOAT_EQ(m_box.Width(), c.m_fWidth) << what;
      EXPECT_FLOAT_EQ(m_box.Height(), c.m_fHeight) << what;
      EXPECT_FLOAT_EQ(m_box.Border(), BORDER) << what;
      // The frame is built about (0, 0), so that its matrix can scale it about its own centre. The
      // vertex colour keeps only the alpha of the dialog's colour, 0x80, over white.
      ExpectSlices(*m_box.Frame(), {c.m_fWidth, c.m_fHeight, 0, 0, rotated}, true, 0x80FFFFFF,
                   what + " frame");
      // The button is built at the screen's centre, and its matrix later only shifts it to its
      // place in the stack.
      ExpectSlices(*m_box.Button(), {c.m_fButtonW, c.m_fButtonH, 160, 240, rotated}, false,
                   0x80FFFFFF, what + " button");
    }
  }
  // Spot checks of the turned layout: the frame's top-left corner goes to the left of the
  // screen centre and its right edge towards the screen's top.
  Prepare(0, true);
  ExpectXY(m_box.Frame()->m_vertices[0].m_vPosition, -105, 45, "rotated frame corner");
  ExpectXY(m_box.Button()->m_vertices[0].m_vPosition, 130, 275, "rotated button corner");
  // Vertex 11 is corner 3 of quad 2: x = 160 + 60 - 30 = 190 and y = 240 + 35 - 70 = 205.
  ExpectXY(m_box.Button()->m_vertices[11].m_vPosition, 190, 205, "rotated button far corner");
  Prepare(0, false);
  ExpectXY(m_box.Frame()->m_vertices[35].m_vPosition, 45, 105, "frame far corner");
  ExpectXY(m_box.Button()->m_vertices[0].m_vPosition, 125, 210, "button corner");
}

// Offsets are measured from the dialog's centre along its height. The text's centre lies 50 below
// the title's and the first button's 70 below the text's, whatever the type; with one button that
// is -70, -20 and 50.
TEST_F(MessageBoxTest, TextsAndButtonsAreStackedAlongTheDialog) {
  LoadBox();
  struct {
    uint8_t m_bType;
    float m_fTitle, m_fText;
    std::vector<float> m_buttons;
  } const cases[] = {
      {0, -70, -20, {50}},
      {1, -100, -50, {20, 110}},
      {2, -140, -90, {-20, 60, 140}},
      {3, -170, -120, {-50, 30, 110, 200}},
  };
  for (const auto& c : cases) {
    for (bool rotated : {false, true}) {
      const std::string what =
          "type " + std::to_string(c.m_bType) + (rotated ? " rotated" : " upright");
      Prepare(c.m_bType, rotated, 0xC0A0B0C0);
      m_box.PrepareFadeIn();
      // The font and the button mesh collect calls from earlier rounds, so both lists are emptied
      // before the frame that is checked.
      m_font.m_calls.clear();
      m_box.Button()->m_draws.clear();
      m_box.Render();

      const uint8_t flags =
          TEXT_FLAG_CENTER_X | TEXT_FLAG_CENTER_Y | (rotated ? TEXT_FLAG_ROTATE_90 : 0);
      // Title, text and one label per button, in this order; fatal because the loop below indexes
      // the expected values by call number.
      ASSERT_EQ(m_font.m_calls.size(), 2 + c.m_buttons.size()) << what;
      std::vector<std::string> texts = {TITLE, TEXT};
      std::vector<float> offsets = {c.m_fTitle, c.m_fText};
      for (size_t i = 0; i < c.m_buttons.size(); i++) {
        texts.push_back(LABELS[i]);
        offsets.push_back(c.m_buttons[i]);
      }
      for (size_t i = 0; i < m_font.m_calls.size(); i++) {
        const TEXT_CALL& call = m_font.m_calls[i];
        EXPECT_EQ(call.m_text, texts[i]) << what;
        // The offset stays in y even when rotated, as the rotation flag makes the font do the
        // turn.
        ExpectXY(call.m_position, 0, offsets[i], what + " text " + std::to_string(i));
        EXPECT_EQ(call.m_bFlags, flags) << what;
        EXPECT_EQ(call.m_dwColor, 0x01A0B0C0u) << what;  // alpha 1 before the first frame
        EXPECT_EQ(call.m_fSize, SIZE);
        EXPECT_EQ(call.m_fLineHeight, LINE);
        EXPECT_FALSE(call.m_bExtras);
      }
      const std::vector<FAKE_DRAW>& draws = m_box.Button()->m_draws;
      ASSERT_EQ(draws.size(), c.m_buttons.size()) << what;
      for (size_t i = 0; i < draws.size(); i++) {
        const float* m = draws[i].m_matrix.m;
        // Buttons get no such help from a flag: their matrix shifts them along x when rotated and
        // along y when upright.
        EXPECT_FLOAT_EQ(m[12], rotated ? c.m_buttons[i] : 0) << what << " button " << i;
        EXPECT_FLOAT_EQ(m[13], rotated ? 0 : c.m_buttons[i]) << what << " button " << i;
        EXPECT_EQ(m[0], 1.0f);
        EXPECT_EQ(m[5], 1.0f);
      }
    }
  }
}

TEST_F(MessageBoxTest, OnlyTheRotationBitOfTheDialogFlagsCounts) {
  LoadBox();
  struct {
    uint8_t m_bFlags;
    bool m_bRotated;
    // The centre of button 0, whose offset is 20: (160, 240 + 20) upright and (160 + 20, 240)
    // rotated.
    VECTOR2D m_buttonZero;  // a touch inside button 0
  } const cases[] = {
      {TEXT_FLAG_SHADOW | TEXT_FLAG_GLYPH_GROW | TEXT_FLAG_ALIGN_RIGHT | TEXT_FLAG_CENTER_X, false,
       VECTOR2D(160, 260)},
      {TEXT_FLAG_SHADOW | TEXT_FLAG_ROTATE_90 | TEXT_FLAG_ALIGN_RIGHT | TEXT_FLAG_CENTER_Y, true,
       VECTOR2D(180, 240)},
  };
  for (const auto& c : cases) {
    Prepare(MESSAGE_TYPE_TWO_BUTTONS, c.m_bRotated);
    // Copied, since the second PrepareDialogMessage overwrites the same vertices.
    const std::vector<FAKE_VERTEX> frame = m_box.Frame()->m_vertices;
    const std::vector<FAKE_VERTEX> button = m_box.Button()->m_vertices;
    ASSERT_EQ(m_box.PrepareDialogMessage(TITLE, TEXT, MESSAGE_TYPE_TWO_BUTTONS, &m_font,
                                         c.m_bFlags, 0xFFD8D800, SIZE, LINE, LABELS),
              RESULT_OK);
    const std::string what = "flags " + std::to_string(c.m_bFlags);
    for (size_t i = 0; i < frame.size(); i++) {
      ExpectXY(m_box.Frame()->m_vertices[i].m_vPosition, frame[i].m_vPosition.x,
               frame[i].m_vPosition.y, what + " frame");
    }
    for (size_t i = 0; i < button.size(); i++) {
      ExpectXY(m_box.Button()->m_vertices[i].m_vPosition, button[i].m_vPosition.x,
               button[i].m_vPosition.y, what + " button");
    }
    m_box.PrepareFadeIn();
    m_font.m_calls.clear();
    Touch(c.m_buttonZero.x, c.m_buttonZero.y);
    m_box.Render();
    EXPECT_EQ(m_box.GetState(), 0) << what;
    ASSERT_EQ(m_font.m_calls.size(), 4u) << what;
    for (const TEXT_CALL& call : m_font.m_calls) {
      // The box passes its own centring flags to the font; shadow, growth and alignment bits from
      // the caller do not get through.
      EXPECT_EQ(call.m_bFlags, TEXT_FLAG_CENTER_X | TEXT_FLAG_CENTER_Y |
                                   (c.m_bRotated ? TEXT_FLAG_ROTATE_90 : 0))
          << what << " " << call.m_text;
    }
  }
}

// A null table is a valid argument and selects the shared default strings.
TEST_F(MessageBoxTest, MissingLabelTableGivesTheDefaultLabels) {
  LoadBox();
  Prepare(MESSAGE_TYPE_FOUR_BUTTONS, true, 0xFFD8D800, nullptr);
  m_box.Render();
  // Calls 0 and 1 are the title and the text, so the labels start at 2.
  ASSERT_EQ(m_font.m_calls.size(), 6u);
  for (size_t i = 0; i < 4; i++) EXPECT_EQ(m_font.m_calls[2 + i].m_text, g_tabButtonString[i]);
  EXPECT_STREQ(g_tabButtonString[0], "OK");
  EXPECT_STREQ(g_tabButtonString[1], "YES");
  EXPECT_STREQ(g_tabButtonString[2], "NO");
  EXPECT_STREQ(g_tabButtonString[3], "CANCEL");
}

// A hit box is as wide as the button, but its height follows its own label: 60 for one line, 100
// for two and 140 for three. Neighbouring boxes can therefore overlap. At y = 375 buttons 2 and 3
// are both lit, yet the state is 3, because the later hit replaces the earlier one. A touch
// exactly on an edge misses.
TEST_F(MessageBoxTest, HitBoxesAreStrictAndTheLastHitButtonWins) {
  LoadBox();
  struct {
    uint8_t m_bType;
    bool m_bRotated;
    float m_fX, m_fY;
    bool m_bDown;
    uint8_t m_bState;
    std::vector<bool> m_lit;
  } const cases[] = {
      // Two buttons, upright: button 0 spans y 230..290, button 1 y 300..400, both x 125..195.
      {1, false, 160, 260, true, 0, {true, false}},
      {1, false, 160, 230, true, MESSAGE_NO_BUTTON, {false, false}},
      {1, false, 160, 230.5f, true, 0, {true, false}},
      {1, false, 125, 260, true, MESSAGE_NO_BUTTON, {false, false}},
      {1, false, 125.5f, 260, true, 0, {true, false}},
      {1, false, 195, 260, true, MESSAGE_NO_BUTTON, {false, false}},
      {1, false, 160, 295, true, MESSAGE_NO_BUTTON, {false, false}},
      {1, false, 160, 350, true, 1, {false, true}},
      {1, false, 160, 260, false, MESSAGE_NO_BUTTON, {false, false}},
      // Rotated: button 0 spans x 150..210 and y 205..275, button 1 x 220..320.
      {1, true, 180, 240, true, 0, {true, false}},
      {1, true, 150, 240, true, MESSAGE_NO_BUTTON, {false, false}},
      {1, true, 180, 275, true, MESSAGE_NO_BUTTON, {false, false}},
      {1, true, 180, 274.5f, true, 0, {true, false}},
      {1, true, 250, 240, true, 1, {false, true}},
      {1, true, 160, 350, true, MESSAGE_NO_BUTTON, {false, false}},
      // Four buttons: the boxes of buttons 2 (y 320..380) and 3 (y 370..510) overlap.
      {3, false, 160, 375, true, 3, {false, false, true, true}},
      {3, false, 160, 360, true, 2, {false, false, true, false}},
      {3, false, 209.5f, 400, true, 3, {false, false, false, true}},
      {3, true, 295, 240, true, 3, {false, false, true, true}},
      {3, true, 375, 240, true, 3, {false, false, false, true}},
  };
  for (const auto& c : cases) {
    Prepare(c.m_bType, c.m_bRotated);
    m_box.PrepareFadeIn();
    Touch(c.m_fX, c.m_fY, c.m_bDown);
    // Must come before GetState, since rendering is what evaluates the touch.
    const std::vector<bool> lit = RenderLit();
    EXPECT_EQ(m_box.GetState(), c.m_bState)
        << int(c.m_bType) << (c.m_bRotated ? " rotated " : " upright ") << c.m_fX << ", " << c.m_fY;
    EXPECT_EQ(lit, c.m_lit) << c.m_fX << ", " << c.m_fY;
  }
}

// While the box is shown, a release clears the state at the next Render. Once the fade-out has
// begun, a release leaves the answer alone, so the caller can still read it when the animation
// ends.
TEST_F(MessageBoxTest, StateFollowsThePressWhileShownAndIsKeptWhileFadingOut) {
  LoadBox();
  Prepare(MESSAGE_TYPE_TWO_BUTTONS, false);
  m_box.PrepareFadeIn();
  EXPECT_EQ(m_box.GetState(), MESSAGE_NO_BUTTON);
  Touch(160, 260);
  m_box.Render();
  EXPECT_EQ(m_box.GetState(), 0);
  Touch(160, 260, false);
  m_box.Render();
  EXPECT_EQ(m_box.GetState(), MESSAGE_NO_BUTTON);
  Touch(160, 350);
  m_box.Render();
  m_box.PrepareFadeOut();
  EXPECT_EQ(m_box.GetState(), 1);
  Touch(160, 350, false);
  m_box.Render();
  EXPECT_EQ(m_box.GetState(), 1);
  // A new press on another button during the fade-out replaces the answer.
  Touch(160, 260);
  m_box.Render();
  EXPECT_EQ(m_box.GetState(), 0);
  // Showing the box again forgets the old answer, although the touch is still down on button 0.
  m_box.PrepareFadeIn();
  EXPECT_EQ(m_box.GetState(), MESSAGE_NO_BUTTON);
}

TEST_F(MessageBoxTest, FadesTakeOneOverHundredTimesTheTimeFactorFrames) {
  LoadBox();
  m_pShared->m_dTimeFactor = 0.0025;  // a quarter per frame
  Prepare(MESSAGE_TYPE_ONE_BUTTON, true, 0xDFFFFFFF);
  // Preparing a dialog makes these meshes fully transparent, so nothing of it shows before a fade
  // begins.
  for (FakeObject* mesh : {m_box.Frame(), m_box.Button(), m_box.Background()}) {
    EXPECT_EQ(mesh->m_dwTFactor, 0u);
  }
  EXPECT_EQ(m_box.Blank()->m_dwTFactor, 0xFFFFFFFFu);

  // The expected values after one FrameMove; the two alpha bytes are those of the frame and of
  // button and background.
  struct STEP {
    float m_fProgress;
    bool m_bAnimating;
    uint8_t m_bFrame;
    uint8_t m_bOthers;
    uint8_t m_bFinished;
  };
  m_box.PrepareFadeIn();
  // The frame shows at the colour's alpha at once; button and background fade, capped by it.
  const STEP fadeIn[] = {{0.25f, true, 0xDF, 63, 0},   {0.5f, true, 0xDF, 127, 0},
                         {0.75f, true, 0xDF, 191, 0},  {1.0f, true, 0xDF, 0xDF, 0},
                         {1.0f, false, 0xDF, 0xDF, 0}, {1.0f, false, 0xDF, 0xDF, 0}};
  // The frame now fades along with the rest. The finished flag is set as soon as progress reaches
  // 0, one frame before the animating flag falls.
  const STEP fadeOut[] = {{0.75f, true, 191, 191, 0}, {0.5f, true, 127, 127, 0},
                          {0.25f, true, 63, 63, 0},   {0.0f, true, 0, 0, 1},
                          {0.0f, false, 0, 0, 1},     {0.0f, false, 0, 0, 1}};
  for (const auto* steps : {fadeIn, fadeOut}) {
    // Starts from the full progress left by the fade-in rows, so the order of the two tables
    // matters.
    if (steps == fadeOut) m_box.PrepareFadeOut();
    for (size_t i = 0; i < 6; i++) {
      m_box.FrameMove();
      const STEP& s = steps[i];
      const std::string what =
          (steps == fadeIn ? "fade-in frame " : "fade-out frame ") + std::to_string(i + 1);
      EXPECT_EQ(m_box.Progress(), s.m_fProgress) << what;
      EXPECT_EQ(m_box.Animating(), s.m_bAnimating) << what;
      // The factor repeats the alpha byte in all four channels: 63 is 0x3F and becomes 0x3F3F3F3F.
      EXPECT_EQ(m_box.Frame()->m_dwTFactor, s.m_bFrame * 0x01010101u) << what;
      EXPECT_EQ(m_box.Button()->m_dwTFactor, s.m_bOthers * 0x01010101u) << what;
      EXPECT_EQ(m_box.Background()->m_dwTFactor, s.m_bOthers * 0x01010101u) << what;
      EXPECT_EQ(m_box.IsAnimationFinish(), s.m_bFinished) << what;
      EXPECT_EQ(m_box.Blank()->m_dwTFactor, 0xFFFFFFFFu);
    }
  }
  m_box.PrepareFadeIn();
  // A new fade-in must reset the flag, or the box would count as finished at once.
  EXPECT_EQ(m_box.IsAnimationFinish(), 0);
}

// The colour's alpha caps the meshes, here at 0, while the texts take their alpha from progress
// alone.
TEST_F(MessageBoxTest, TransparentDialogColourHidesTheMeshesButNotTheTexts) {
  LoadBox();
  m_pShared->m_dTimeFactor = 0.005;
  Prepare(MESSAGE_TYPE_ONE_BUTTON, true, 0x00FF0000);
  m_box.PrepareFadeIn();
  Frames(1);
  m_box.Render();
  EXPECT_EQ(m_box.Frame()->m_dwTFactor, 0u);
  EXPECT_EQ(m_box.Button()->m_dwTFactor, 0u);
  EXPECT_EQ(m_box.Background()->m_dwTFactor, 0u);
  // Fatal, because back() on an empty vector is undefined.
  ASSERT_FALSE(m_font.m_calls.empty());
  EXPECT_EQ(m_font.m_calls.back().m_dwColor, 0x7FFF0000u);  // half way: 0.5 x 255
}

TEST_F(MessageBoxTest, FrameBouncesWhileFadingInAndIsFullSizeWhileFadingOut) {
  LoadBox();
  m_pShared->m_dTimeFactor = 0.002;  // a fifth per frame
  Prepare(MESSAGE_TYPE_ONE_BUTTON, true);
  m_box.PrepareFadeIn();
  struct {
    uint32_t m_dwFrames;
    bool m_bFadeOut;
    // Frame counts add up from row to row: after 1 frame progress is 0.2 and the scale 7.5625 x
    // 0.04 = 0.3025; after 1 + 2 = 3 frames it is 0.6 and the scale 0.7725.
    float m_fScale;
  } const cases[] = {{0, false, 0.0f},  {1, false, 0.3025f}, {2, false, 0.7725f}, {4, false, 1.0f},
                     {10, false, 1.0f}, {0, true, 1.0f},     {2, true, 1.0f}};
  for (const auto& c : cases) {
    // Only the row with 0 frames starts the fade-out; the next one continues it.
    if (c.m_bFadeOut && c.m_dwFrames == 0) m_box.PrepareFadeOut();
    Frames(c.m_dwFrames);
    m_box.Frame()->m_draws.clear();
    m_box.Render();
    ASSERT_EQ(m_box.Frame()->m_draws.size(), 1u);
    const float* m = m_box.Frame()->m_draws[0].m_matrix.m;
    EXPECT_NEAR(m[0], c.m_fScale, 1e-5f) << m_box.Progress();
    EXPECT_NEAR(m[5], c.m_fScale, 1e-5f) << m_box.Progress();
    EXPECT_EQ(m[12], 160.0f);
    EXPECT_EQ(m[13], 240.0f);
    // The matrix holds no turn even for a rotated dialog, since the rotation is already in the
    // vertices.
    EXPECT_EQ(m[1], 0.0f);
  }
}

// The curve touches 1 at 1, 2 and 2.5 parts of 2.75, and between these points and the end dips by
// 1/4, 1/16 and 1/64.
TEST(BounceEaseOut, ReachesOneThenDipsBackThreeTimes) {
  const float cases[][2] = {
      {0.0f, 0.0f},         {0.2f, 0.3025f},
      {1 / 2.75f, 1.0f},    {1.5f / 2.75f, 0.75f},
      {2 / 2.75f, 1.0f},    {2.25f / 2.75f, 0.9375f},
      {2.5f / 2.75f, 1.0f}, {2.625f / 2.75f, 0.984375f},
      {1.0f, 1.0f},         {0.35f, 0.92640625f},
  };
  for (const auto& c : cases) EXPECT_NEAR(BounceEaseOut(c[0]), c[1], 2e-6f) << c[0];
  // Sweeps the range in steps of a thousandth, so the frame is never scaled below zero or above
  // full size, apart from float rounding.
  for (int i = 0; i <= 1000; i++) {
    const float value = BounceEaseOut(i / 1000.0f);
    EXPECT_GE(value, 0.0f) << i;
    EXPECT_LE(value, 1.0f + 1e-6f) << i;
  }
}

TEST_F(MessageBoxTest, TypeAboveFourButtonsIsRefusedAndChangesNothing) {
  LoadBox();
  Prepare(MESSAGE_TYPE_TWO_BUTTONS, false);
  const std::vector<FAKE_VERTEX> frame = m_box.Frame()->m_vertices;
  // Size and line height differ from the prepared dialog, so a refused call that still wrote
  // something would show in the width or the vertices.
  EXPECT_EQ(m_box.PrepareDialogMessage(TITLE, TEXT, 4, &m_font, 0, 0xFFFFFFFF, 30, 30, nullptr),
            RESULT_FAILED);
  EXPECT_EQ(m_box.PrepareDialogMessage(TITLE, TEXT, 255, &m_font, 0, 0xFFFFFFFF, 30, 30, nullptr),
            RESULT_FAILED);
  EXPECT_EQ(m_box.PrepareDialogMessage(TITLE, TEXT, 0, nullptr, 0, 0xFFFFFFFF, 30, 30, nullptr),
            RESULT_FAILED);
  EXPECT_EQ(m_box.GetType(), MESSAGE_TYPE_TWO_BUTTONS);
  EXPECT_FLOAT_EQ(m_box.Width(), 90);
  for (size_t i = 0; i < frame.size(); i++)
    ExpectXY(m_box.Frame()->m_vertices[i].m_vPosition, frame[i].m_vPosition.x,
             frame[i].m_vPosition.y, "kept vertex");
  // The earlier dialog must also remain usable: a touch at y = 350 still finds its second button.
  m_box.PrepareFadeIn();
  Touch(160, 350);
  m_box.Render();
  EXPECT_EQ(m_box.GetState(), 1);
}

TEST_F(MessageBoxTest, BoxWithoutMeshesDrawsNothingAndNeverCrashes) {
  // Before Load.
  EXPECT_EQ(m_box.PrepareDialogMessage(TITLE, TEXT, 1, &m_font, TEXT_FLAG_ROTATE_90, 0xFFFFFFFF,
                                       12, 12, nullptr),
            RESULT_OK);
  m_box.PrepareFadeIn();
  // Progress moves by a whole unit per frame, so three frames run each fade past its end.
  m_pShared->m_dTimeFactor = 0.01;
  Touch(160, 240);
  Frames(3);
  m_box.Render();
  m_box.PrepareFadeOut();
  Frames(3);
  m_box.Render();
  // Without meshes the texts are withheld too, although a dialog and a font were accepted.
  EXPECT_TRUE(m_font.m_calls.empty());
  // The fade still runs to its end, so a caller waiting for the finish is not stuck when nothing
  // was loaded.
  EXPECT_EQ(m_box.IsAnimationFinish(), 1);
  EXPECT_EQ(m_box.GetState(), MESSAGE_NO_BUTTON);
  // After Load but before any dialog: the zeroed meshes draw, no text does.
  MessageProbe fresh(m_pShared);
  ASSERT_EQ(fresh.Load(m_textures), RESULT_OK);
  fresh.Render();
  EXPECT_EQ(fresh.Frame()->m_draws.size(), 1u);
  EXPECT_TRUE(m_font.m_calls.empty());
  fresh.Unload();
  // After Unload.
  LoadBox();
  m_box.Unload();
  m_box.PrepareFadeIn();
  Frames(2);
  m_box.Render();
  EXPECT_TRUE(m_font.m_calls.empty());
  EXPECT_EQ(m_engine.ObjectCount(), 0u);
}

// The capture happens once, in PrepareFadeIn, and goes into the texture given as DLG_BLANK. Fading
// out must not take another, which would put the dialog itself into its own backdrop.
TEST_F(MessageBoxTest, FadeInCapturesTheScreenIntoTheBackdrop) {
  LoadBox();
  Prepare(MESSAGE_TYPE_ONE_BUTTON, true);
  m_box.PrepareFadeIn();
  const auto* const blank = static_cast<FakeTexture*>(m_textures[DLG_BLANK]);
  EXPECT_EQ(blank->m_screenShots, std::vector<uint32_t>{0});
  m_box.PrepareFadeOut();
  EXPECT_EQ(blank->m_screenShots.size(), 1u);
}

}  // namespace
