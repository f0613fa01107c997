#pragma once
// The least a program must do before it shows the game's first frame, written straight on
// EGL, OpenGL ES 1.1, libpng, libjpeg and threads, with nothing of the engine: the package read
// in one piece and every picture in it decoded on worker threads while the main thread starts
// EGL (surfaceless display, RGB 5-6-5 pbuffer configuration, context, pbuffer surface); then
// the frame's textures uploaded (the pictures, and the pixels the recording carries), the
// recorded draws issued and the frame read back.

#include <EGL/egl.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/RecordedFrame.h"

// The phone's screen, which the game draws.
constexpr uint16_t SCREEN_WIDTH = 320;
constexpr uint16_t SCREEN_HEIGHT = 480;

// The files of a bare start's data folder: the package and the recorded frame.
constexpr char PACKAGE_FILE_NAME[] = "Brivanta.res.pak";
constexpr char RECORDED_FRAME_FILE_NAME[] = "first-frame.rec";

// When each stage of a bare start ended, in seconds of eBenchSeconds.
struct BARE_START_TIMES {
  double m_dRead;      // the package read and the workers started
  double m_dEgl;       // the EGL context current on its pbuffer
  double m_dDecoded;   // every worker ended
  double m_dUploaded;  // every texture uploaded
  double m_dFrame;     // the frame drawn and read back
};

// A picture of the package, its compressed bytes in the package read, and its pixels once
// decoded.
struct BARE_PICTURE {
  std::string m_name;
  const uint8_t* m_pData;
  size_t m_size;
  uint16_t m_wWidth;
  uint16_t m_wHeight;
  uint32_t m_dwChannels;
  std::vector<uint8_t> m_pixels;  // rows packed, the bottom row first
  std::vector<uint8_t*> m_rows;   // the decoder's row pointers
  bool m_bDecoded;
};

class CBareStart {
 public:
  CBareStart() = default;
  ~CBareStart();
  CBareStart(const CBareStart&) = delete;
  CBareStart& operator=(const CBareStart&) = delete;

  // The whole start with the pictures of the package at path and the recorded frame. False,
  // with GetError, when a step fails.
  bool Run(const char* package, const RECORDED_FRAME& frame, BARE_START_TIMES* times);
  // The frame read back by Run: RGB 5-6-5, the top row first.
  const std::vector<uint16_t>& GetFrame() const { return m_frame; }
  const std::string& GetError() const { return m_error; }
  // Ends EGL: context, surface and display.
  void Release();

 private:
  bool ReadPackage(const char* path);
  void DecodePictures();
  bool StartEgl();
  bool Upload(const RECORDED_FRAME& frame);
  bool UploadOne(const RECORDED_TEXTURE& texture);
  bool DrawFrame(const RECORDED_FRAME& frame);
  bool Fail(const std::string& error);

  std::vector<uint8_t> m_package;
  std::vector<BARE_PICTURE> m_pictures;
  std::atomic<size_t> m_nextPicture{0};  // the next picture a worker takes
  EGLDisplay m_display = EGL_NO_DISPLAY;
  EGLContext m_context = EGL_NO_CONTEXT;
  EGLSurface m_surface = EGL_NO_SURFACE;
  std::vector<GLuint> m_names;  // the GL name of each recorded name
  std::vector<uint16_t> m_readBack;
  std::vector<uint16_t> m_frame;
  std::string m_error;
};
