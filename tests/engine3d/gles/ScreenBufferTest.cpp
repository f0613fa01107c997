/*
 * Checks a 5-6-5 screen buffer built from a host's property record, and the helpers that choose a
 * matching EGL configuration. The buffer tests need no GL context: they go through Create and read
 * back sizes, pixels and the lock count. The EGL tests first give the plain colour search fixed
 * lists, then run the whole choice on a real display between eglInitialize and eglTerminate.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine3d/gles/EglSetup.h"
#include "engine3d/ScreenBuffer.h"
#include "tests/engine3d/gles/GlesFixture.h"

namespace {

TEST(ScreenBufferTest, TheHostsPropertiesMakeAZeroedBuffer) {
  // The fields are pitch in bytes, width, height, pixel format and allocation size, and they must
  // agree: 2 x 320 = 640 and 640 x 480 = 307200.
  std::unique_ptr<CScreenBuffer> buffer(CScreenBuffer::Create({640, 320, 480, 0x4C353635, 307200}));
  ASSERT_TRUE(buffer);
  EXPECT_EQ(buffer->GetWidth(), 320);
  EXPECT_EQ(buffer->GetHeight(), 480);
  EXPECT_EQ(buffer->GetPitch(), 640u);
  EXPECT_EQ(buffer->GetPixel(319, 479), 0);
  EXPECT_EQ(buffer->GetRow(479) + 319, buffer->GetPixels() + 320 * 480 - 1);

  // An odd width keeps its rows packed: pitch 2 x width.
  EXPECT_TRUE(std::unique_ptr<CScreenBuffer>(CScreenBuffer::Create(ScreenProperties(3, 5))));
}

TEST(ScreenBufferTest, InconsistentPropertiesAreRefused) {
  // Rows after the first break one rule and keep the other numbers consistent, so a refusal points
  // at that rule: for the 65536 width, 2 x 65536 = 131072 is a correct pitch.
  const SCREEN_BUFFER_PROPERTIES cases[] = {
      {640, 0, 480, SCREEN_PIXEL_FORMAT_565L, 0},            // no width
      {640, 320, -480, SCREEN_PIXEL_FORMAT_565L, -307200},   // negative height
      {131072, 65536, 1, SCREEN_PIXEL_FORMAT_565L, 131072},  // width beyond 16 bits
      {1280, 320, 480, SCREEN_PIXEL_FORMAT_565L, 614400},    // pitch not 2 x width
      {640, 320, 480, 0x3536354C, 307200},                   // the characters the wrong way round
      {640, 320, 480, SCREEN_PIXEL_FORMAT_565L, 307199},     // allocation too small
      {640, 320, 480, SCREEN_PIXEL_FORMAT_565L, 614400},     // allocation not pitch x height
  };
  for (const SCREEN_BUFFER_PROPERTIES& p : cases) {
    EXPECT_EQ(CScreenBuffer::Create(p), nullptr)
        << p.m_iPitch << " " << p.m_iWidth << "x" << p.m_iHeight;
  }
}

TEST(ScreenBufferTest, LocksOnlyCount) {
  std::unique_ptr<CScreenBuffer> buffer(CScreenBuffer::Create(ScreenProperties(4, 4)));
  ASSERT_TRUE(buffer);
  buffer->Lock();
  buffer->Lock();
  EXPECT_EQ(buffer->GetLockCount(), 2u);
  buffer->Unlock();
  buffer->Unlock();
  // One Unlock more than there were locks: the count stays at 0 instead of wrapping.
  buffer->Unlock();
  EXPECT_EQ(buffer->GetLockCount(), 0u);
}

TEST(EglSetupTest, OnlyExactRgb565IsChosenWhereverItIsListed) {
  // Two entries match exactly, at 2 and 3; the first index is the one expected.
  const EGL_COLOR_SIZES deepFirst[] = {{10, 10, 10}, {8, 8, 8}, {5, 6, 5}, {5, 6, 5}};
  const EGL_COLOR_SIZES none[] = {{8, 8, 8}, {6, 6, 6}, {5, 5, 5}, {5, 6, 6}};
  EXPECT_EQ(eFindRgb565(deepFirst, 4), 2);
  EXPECT_EQ(eFindRgb565(none, 4), -1);
  EXPECT_EQ(eFindRgb565(nullptr, 0), -1);
}

TEST(EglSetupTest, TheHeadlessDisplayOffersAPbufferConfigurationOf565) {
  const EGLDisplay display = eGetRendererDisplay();
  ASSERT_NE(display, EGL_NO_DISPLAY);
  ASSERT_TRUE(eglInitialize(display, nullptr, nullptr));
  EGLConfig config = nullptr;
  ASSERT_TRUE(eChooseRendererConfig(display, &config));
  const struct {
    EGLint attribute;
    EGLint least;
    EGLint most;
  } wanted[] = {{EGL_RED_SIZE, 5, 5},
                {EGL_GREEN_SIZE, 6, 6},
                {EGL_BLUE_SIZE, 5, 5},
                {EGL_DEPTH_SIZE, 16, 32},
                {EGL_STENCIL_SIZE, 8, 8}};
  for (const auto& w : wanted) {
    // -1 lies below each accepted range, so a value left unwritten cannot pass.
    EGLint value = -1;
    ASSERT_TRUE(eglGetConfigAttrib(display, config, w.attribute, &value));
    EXPECT_GE(value, w.least) << std::hex << w.attribute;
    EXPECT_LE(value, w.most) << std::hex << w.attribute;
  }
  EGLint surfaces = 0, renderable = 0;
  eglGetConfigAttrib(display, config, EGL_SURFACE_TYPE, &surfaces);
  eglGetConfigAttrib(display, config, EGL_RENDERABLE_TYPE, &renderable);
  EXPECT_TRUE(surfaces & EGL_PBUFFER_BIT);
  EXPECT_TRUE(renderable & EGL_OPENGL_ES_BIT);
  eglTerminate(display);
}

}  // namespace
