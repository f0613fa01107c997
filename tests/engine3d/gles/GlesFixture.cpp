/*
 * Gives the GLES tests a loaded world on a 16-bit screen buffer, with helpers that draw frames and
 * read GL state and pixels back. SetUp prepares log, settings and screen, then registers the
 * renderer before Load asks for it by device. Frame hands a drawing function to the world for a
 * single step, after which pixels can be compared through Shows. ScreenPoint and PixelOf use the
 * shared view and projection matrices as they stand at the call.
 */
#include "tests/engine3d/gles/GlesFixture.h"

#include <sys/mman.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine3d/gles/Api3DGLES.h"
#include "foundation/CMaths3D.h"
#include "foundation/EmbeddedSettings.h"

// A 5-6-5 pixel takes two bytes: 320 x 480 has rows of 640 bytes and 307200 bytes in all.
SCREEN_BUFFER_PROPERTIES ScreenProperties(int32_t width, int32_t height) {
  return {width * 2, width, height, SCREEN_PIXEL_FORMAT_565L, width * height * 2};
}

GLint GetInt(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

GLfloat GetFloat(GLenum name) {
  GLfloat value = 0.0f;
  glGetFloatv(name, &value);
  return value;
}

::testing::AssertionResult Shows(uint16_t pixel, uint32_t rgb) {
  const int red = pixel >> 11, green = (pixel >> 5) & 0x3F, blue = pixel & 0x1F;
  // Scales the wanted colour down to 5-6-5: green 128 becomes 128 * 63 / 255 = 31. One step of
  // difference passes, since GL may round where this division truncates.
  const int wantRed = ((rgb >> 16) & 0xFF) * 31 / 255;
  const int wantGreen = ((rgb >> 8) & 0xFF) * 63 / 255;
  const int wantBlue = (rgb & 0xFF) * 31 / 255;
  const auto near = [](int a, int b) { return a - b <= 1 && b - a <= 1; };
  if (near(red, wantRed) && near(green, wantGreen) && near(blue, wantBlue))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel 0x" << std::hex << pixel << " (5-6-5 " << std::dec << red << "," << green << ","
         << blue << ") is not 0x" << std::hex << rgb;
}

CGuardedPixels::CGuardedPixels(size_t size) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // Rounds up to whole pages; one more is added as a guard. With pages of 4096, 5000 bytes need 2
  // + 1.
  const size_t pages = (size + page - 1) / page;
  m_mappingSize = (pages + 1) * page;
  m_pMapping =
      mmap(nullptr, m_mappingSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  uint8_t* const base = static_cast<uint8_t*>(m_pMapping);
  mprotect(base + pages * page, page, PROT_NONE);
  // The last byte touches the guard page, so an access just past it faults; 5000 bytes start at
  // 8192 - 5000 = 3192.
  m_pData = base + pages * page - size;
}

CGuardedPixels::~CGuardedPixels() { munmap(m_pMapping, m_mappingSize); }

void GlesTest::SetUp() {
  m_trace = m_dir.File("log.txt");
  m_settings =
      std::make_unique<CUtilsParametersStatic>(GetEngineSettingsText(), GetEngineSettingsLength());
  m_screen.reset(CScreenBuffer::Create(ScreenProperties(SCREEN_WIDTH, SCREEN_HEIGHT)));
  ASSERT_TRUE(m_screen);
  ASSERT_EQ(
      m_world.SetParameters(m_settings.get(), nullptr, nullptr, nullptr, nullptr, m_trace.c_str()),
      RESULT_OK);
  Register();
  ASSERT_EQ(m_world.Load(m_screen.get(), SCREEN_WIDTH, SCREEN_HEIGHT, 16, false,
                         ORIENTATION_PORTRAIT, false, DEVICE_ID_OPENGLES, m_dir.Path().c_str()),
            RESULT_OK);
}

// GoogleTest calls this even when SetUp failed, and some tests have unloaded the world already; a
// second Unload succeeds.
void GlesTest::TearDown() { m_world.Unload(); }

void GlesTest::Register() { ASSERT_EQ(eRegister_3D_GLES(&m_world), RESULT_OK); }

C3DEngineGLES* GlesTest::Engine() const {
  return static_cast<C3DEngineGLES*>(m_world.Get3DEngine());
}

void GlesTest::MakeCurrent() const {
  const GLES_CONTEXT& c = Engine()->m_context;
  ASSERT_TRUE(eglMakeCurrent(c.m_hDisplay, c.m_hSurface, c.m_hSurface, c.m_hContext));
}

std::string GlesTest::TraceText() const {
  std::ifstream in(m_trace);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

C3DObject* GlesTest::MakeQuad(uint32_t renderFlags, float x0, float y0, float x1, float y1,
                              uint32_t color) const {
  C3DObject* const quad = Engine()->Create3DObject(SCREEN_OBJECT, renderFlags);
  if (!quad || quad->InitConstruct(1, 4, 4) < 0) return nullptr;
  const VECTOR3D normal(0.0f, 0.0f, 0.0f);
  quad->BeginConstruct();
  // The corners run top left, top right, bottom left, bottom right, the order in which four strip
  // vertices form two triangles.
  quad->SetVertex(0, VECTOR3D(x0, y0, 0.0f), color, VECTOR2D(0.0f, 0.0f), normal, 0);
  quad->SetVertex(1, VECTOR3D(x1, y0, 0.0f), color, VECTOR2D(1.0f, 0.0f), normal, 0);
  quad->SetVertex(2, VECTOR3D(x0, y1, 0.0f), color, VECTOR2D(0.0f, 1.0f), normal, 0);
  quad->SetVertex(3, VECTOR3D(x1, y1, 0.0f), color, VECTOR2D(1.0f, 1.0f), normal, 0);
  quad->SetIndexIncrementaly();
  quad->SetSubObjParsingEx(0, 0, 4, 0, 4, 2, PRIMITIVE_TRIANGLE_STRIP, CULL_CW, SUBOBJ_ALL);
  quad->EndConstruct(true);
  return quad;
}

bool GlesTest::Frame(std::function<void()> draw) {
  m_world.m_render = std::move(draw);
  const bool shown = m_world.RenderOneStep() >= 0;
  // Dropped after the step, because the function may refer to locals of the calling test.
  m_world.m_render = nullptr;
  return shown;
}

VECTOR3D GlesTest::ScreenPoint(const VECTOR3D& world) const {
  SHARED_INFOS* const s = Shared();
  return s->m_pMaths3D->_VECTOR3DProject(SCREEN_WIDTH, SCREEN_HEIGHT, nullptr, &s->m_matView,
                                         &s->m_matProjection, &world);
}

uint16_t GlesTest::PixelOf(const VECTOR3D& world) const {
  const VECTOR3D p = ScreenPoint(world);
  // Written as a negated range test so that NaN coordinates are caught too.
  if (!(p.x >= 0.0f && p.x < SCREEN_WIDTH && p.y >= 0.0f && p.y < SCREEN_HEIGHT)) {
    ADD_FAILURE() << "(" << world.x << ", " << world.y << ", " << world.z << ") is off the screen";
    return 0;
  }
  return m_screen->GetPixel(static_cast<uint16_t>(p.x), static_cast<uint16_t>(p.y));
}
