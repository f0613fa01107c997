/*
 * Runs a whole start to a first frame, decoding pictures while EGL comes up, and stamps the end of
 * each stage. Run leads it on the calling thread: ReadPackage splits the package into pictures
 * that point into its bytes, workers claim them through an atomic index, and StartEgl makes the
 * context current meanwhile. The workers are joined before Upload reads any pixels, and DrawFrame
 * needs the texture names Upload stored. Both decoders write through the row pointers PlaceRows
 * sets up. A failed step returns false with its text in m_error, and the EGL handles stay until
 * Release.
 */
#include "bench/BareStart.h"

#include <EGL/eglext.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <thread>

#include "bench/BenchClock.h"
#include "foundation/LittleEndian.h"
#include "game/CPicturePrefetch.h"

namespace {

constexpr size_t ENTRY_HEADER = 8;
constexpr EGLint MAX_CONFIGS = 64;

// The compressed bytes a decoder reads from.
struct MEMORY_INPUT {
  const uint8_t* m_pData;
  size_t m_size;
  size_t m_at;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t length) {
  MEMORY_INPUT* const input = static_cast<MEMORY_INPUT*>(png_get_io_ptr(png));
  // m_at never passes m_size, so the subtraction cannot wrap. png_error does not return: it jumps
  // back to the setjmp in ReadPng.
  if (length > input->m_size - input->m_at) png_error(png, "the picture ends early");
  memcpy(out, input->m_pData + input->m_at, length);
  input->m_at += length;
}

// Lays out the picture's pixels for width x height x channels, rows from the bottom up.
void PlaceRows(BARE_PICTURE* picture, uint32_t width, uint32_t height, uint32_t channels) {
  picture->m_wWidth = static_cast<uint16_t>(width);
  picture->m_wHeight = static_cast<uint16_t>(height);
  picture->m_dwChannels = channels;
  // Widened to size_t before multiplying. For 4 x 3 pixels of 3 channels a row takes 12 bytes, so
  // decoder row 0 starts at byte 24 and row 2 at byte 0. The pointers lead into m_pixels, which
  // must not be resized afterwards.
  const size_t rowBytes = size_t{width} * channels;
  picture->m_pixels.resize(rowBytes * height);
  picture->m_rows.resize(height);
  for (uint32_t y = 0; y < height; y++)
    picture->m_rows[y] = picture->m_pixels.data() + (height - 1 - y) * rowBytes;
}

// Every channel as 8 bits: palettes and small grays expanded, transparency as alpha.
bool ReadPng(png_structp png, png_infop info, BARE_PICTURE* picture, MEMORY_INPUT* input) {
  // A libpng error lands here a second time with a non-zero value. The structures belong to
  // DecodePng, which destroys them on either outcome.
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_read_fn(png, input, ReadPngBytes);
  png_read_info(png, info);
  // The transformations must be set before png_read_update_info, which makes the channel count
  // describe the converted rows: a palette picture with transparency then reports 4 channels, not
  // 1.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  PlaceRows(picture, png_get_image_width(png, info), png_get_image_height(png, info),
            png_get_channels(png, info));
  png_read_image(png, picture->m_rows.data());
  png_read_end(png, nullptr);
  return true;
}

bool DecodePng(BARE_PICTURE* picture) {
  MEMORY_INPUT input{picture->m_pData, picture->m_size, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool decoded = info && ReadPng(png, info, picture, &input);
  png_destroy_read_struct(&png, &info, nullptr);
  return decoded;
}

// The manager must stay the first member: libjpeg hands back only a pointer to it, and LeaveJpeg
// casts that to the whole structure to find the jump buffer.
struct JPEG_FAILURE {
  jpeg_error_mgr m_manager;
  jmp_buf m_jump;
};

// Replaces libjpeg's default error_exit, which would end the process. libjpeg does not expect this
// handler to return, hence the jump.
void LeaveJpeg(j_common_ptr info) {
  longjmp(reinterpret_cast<JPEG_FAILURE*>(info->err)->m_jump, 1);
}

bool ReadJpeg(jpeg_decompress_struct* info, JPEG_FAILURE* failure, BARE_PICTURE* picture) {
  if (setjmp(failure->m_jump) != 0) return false;
  jpeg_mem_src(info, picture->m_pData, static_cast<unsigned long>(picture->m_size));
  if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return false;
  // The output width, height and components are final only after this call, so PlaceRows follows
  // it.
  jpeg_start_decompress(info);
  PlaceRows(picture, info->output_width, info->output_height,
            static_cast<uint32_t>(info->output_components));
  // jpeg_read_scanlines advances output_scanline itself. All rows have to be read before
  // jpeg_finish_decompress, which otherwise raises an error.
  while (info->output_scanline < info->output_height) {
    JSAMPROW row = picture->m_rows[info->output_scanline];
    jpeg_read_scanlines(info, &row, 1);
  }
  jpeg_finish_decompress(info);
  return true;
}

bool DecodeJpeg(BARE_PICTURE* picture) {
  jpeg_decompress_struct info;
  JPEG_FAILURE failure;
  info.err = jpeg_std_error(&failure.m_manager);
  failure.m_manager.error_exit = LeaveJpeg;
  jpeg_create_decompress(&info);
  const bool decoded = ReadJpeg(&info, &failure, picture);
  jpeg_destroy_decompress(&info);
  return decoded;
}

// Chooses the decoder by the leading bytes, not by the entry's name. The size is tested first so
// that memcmp stays inside the entry; an entry of another kind counts as not decoded.
bool Decode(BARE_PICTURE* picture) {
  static const uint8_t PNG_MARK[] = {0x89, 'P', 'N', 'G'};
  static const uint8_t JPEG_MARK[] = {0xFF, 0xD8};
  if (picture->m_size >= sizeof(PNG_MARK) && memcmp(picture->m_pData, PNG_MARK, 4) == 0)
    return DecodePng(picture);
  if (picture->m_size >= sizeof(JPEG_MARK) && memcmp(picture->m_pData, JPEG_MARK, 2) == 0)
    return DecodeJpeg(picture);
  return false;
}

bool IsRgb565(EGLDisplay display, EGLConfig config) {
  static const EGLint SIZES[][2] = {{EGL_RED_SIZE, 5}, {EGL_GREEN_SIZE, 6}, {EGL_BLUE_SIZE, 5}};
  for (const EGLint* size : SIZES) {
    EGLint bits = 0;
    if (!eglGetConfigAttrib(display, config, size[0], &bits) || bits != size[1]) return false;
  }
  return true;
}

}  // namespace

CBareStart::~CBareStart() { Release(); }

bool CBareStart::Run(const char* package, const RECORDED_FRAME& frame, BARE_START_TIMES* times) {
  Release();
  m_error.clear();
  if (!ReadPackage(package)) return false;
  // Reset before a worker starts; a second Run would otherwise begin past the last picture and
  // decode nothing.
  m_nextPicture = 0;
  std::vector<std::thread> workers;
  // As many workers as the game's picture prefetch starts.
  for (long i = CPicturePrefetch::WorkerCount(); i > 0; i--) {
    workers.emplace_back([this] { DecodePictures(); });
  }
  times->m_dRead = eBenchSeconds();
  const bool started = StartEgl();
  times->m_dEgl = eBenchSeconds();
  // Joined even when StartEgl failed: destroying a joinable thread terminates the program, and the
  // workers still use the members. The stage ending here is only the decoding time left after EGL
  // was ready.
  for (std::thread& worker : workers) worker.join();
  times->m_dDecoded = eBenchSeconds();
  if (!started) return false;
  // One undecoded picture fails the start, even if the frame does not use it.
  for (const BARE_PICTURE& picture : m_pictures) {
    if (!picture.m_bDecoded) return Fail("the picture " + picture.m_name + " did not decode");
  }
  if (!Upload(frame)) return false;
  times->m_dUploaded = eBenchSeconds();
  if (!DrawFrame(frame)) return false;
  times->m_dFrame = eBenchSeconds();
  return true;
}

bool CBareStart::ReadPackage(const char* path) {
  FILE* const file = fopen(path, "rb");
  if (!file) return Fail(std::string("the package ") + path + " cannot be opened");
  const bool sized = fseek(file, 0, SEEK_END) == 0;
  const long size = sized ? ftell(file) : -1;
  // A size of zero or less leaves the buffer empty and counts as a failed read, so an empty
  // package is refused.
  m_package.resize(size > 0 ? static_cast<size_t>(size) : 0);
  const bool read = size > 0 && fseek(file, 0, SEEK_SET) == 0 &&
                    fread(m_package.data(), 1, m_package.size(), file) == m_package.size();
  fclose(file);
  if (!read) return Fail(std::string("the package ") + path + " cannot be read");
  // {u32 data size, u32 name length, name, data}, one after the other.
  m_pictures.clear();
  for (size_t at = 0; at < m_package.size();) {
    if (m_package.size() - at < ENTRY_HEADER) return Fail("the package ends inside a header");
    const uint32_t size = LeReadU32(&m_package[at]);
    const uint32_t length = LeReadU32(&m_package[at + 4]);
    at += ENTRY_HEADER;
    // Compared by subtraction so that large lengths cannot wrap. With 20 bytes left after the
    // header and a name of 4, data of 16 passes and data of 17 fails.
    if (length > m_package.size() - at || size > m_package.size() - at - length)
      return Fail("the package ends inside an entry");
    // Only the name is copied. The data pointer stays valid as long as m_package is not resized.
    BARE_PICTURE picture{std::string(reinterpret_cast<const char*>(&m_package[at]), length),
                    &m_package[at + length], size, 0, 0, 0, {}, {}, false};
    m_pictures.push_back(std::move(picture));
    at += length + size;
  }
  return true;
}

void CBareStart::DecodePictures() {
  // The atomic increment gives each index to one worker, so no lock is needed while m_pictures
  // keeps its size. With 3 pictures and 2 workers, indices 0 to 2 are decoded, and 3 and 4 end the
  // two loops.
  for (size_t i = m_nextPicture++; i < m_pictures.size(); i = m_nextPicture++) {
    m_pictures[i].m_bDecoded = Decode(&m_pictures[i]);
  }
}

bool CBareStart::StartEgl() {
  // Without a display this asks for the client extensions, and the answer can be null, hence the
  // test before strstr.
  const char* const extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  m_display = extensions && strstr(extensions, "EGL_MESA_platform_surfaceless")
                  ? eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY,
                                          nullptr)
                  : eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, nullptr, nullptr) ||
      !eglBindAPI(EGL_OPENGL_ES_API))
    return Fail("no EGL display");
  // Colour, depth and stencil sizes are minimums to eglChooseConfig, so an 8-8-8 configuration
  // matches as well.
  static const EGLint WANTED[] = {EGL_RED_SIZE, 5, EGL_GREEN_SIZE, 6, EGL_BLUE_SIZE, 5,
                                  EGL_DEPTH_SIZE, 16, EGL_STENCIL_SIZE, 8,
                                  EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                  EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_NONE};
  EGLConfig configs[MAX_CONFIGS];
  EGLint count = 0;
  if (!eglChooseConfig(m_display, WANTED, configs, MAX_CONFIGS, &count))
    return Fail("no EGL configuration");
  // Deeper colour sorts first: the exact 5-6-5 one is looked for.
  EGLint chosen = 0;
  while (chosen < count && !IsRgb565(m_display, configs[chosen])) chosen++;
  if (chosen == count) return Fail("no RGB 5-6-5 pbuffer configuration");
  static const EGLint CONTEXT[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
  static const EGLint SURFACE[] = {EGL_WIDTH, SCREEN_WIDTH, EGL_HEIGHT, SCREEN_HEIGHT, EGL_NONE};
  m_context = eglCreateContext(m_display, configs[chosen], EGL_NO_CONTEXT, CONTEXT);
  m_surface = eglCreatePbufferSurface(m_display, configs[chosen], SURFACE);
  if (m_context == EGL_NO_CONTEXT || m_surface == EGL_NO_SURFACE ||
      !eglMakeCurrent(m_display, m_surface, m_surface, m_context))
    return Fail("no EGL context current on a pbuffer");
  return true;
}

bool CBareStart::Upload(const RECORDED_FRAME& frame) {
  m_names.clear();
  // Rows are packed. Under GL's default alignment of 4, a row of 3 RGB pixels would be read as 12
  // bytes instead of 9.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (const RECORDED_TEXTURE& texture : frame.m_textures) {
    if (!UploadOne(texture)) return false;
  }
  return glGetError() == GL_NO_ERROR || Fail("GL refused an upload");
}

bool CBareStart::UploadOne(const RECORDED_TEXTURE& texture) {
  const uint8_t* pixels = texture.m_pixels.data();
  size_t bytes = texture.m_pixels.size();
  // A texture with an entry name takes its pixels from the decoded package; one without carries
  // them in the recording. If two pictures share a name, the later one is used.
  if (!texture.m_entry.empty()) {
    const BARE_PICTURE* picture = nullptr;
    for (const BARE_PICTURE& p : m_pictures) {
      if (p.m_name == texture.m_entry) picture = &p;
    }
    if (!picture) return Fail("the package has no " + texture.m_entry);
    if (picture->m_dwChannels != texture.m_bChannels ||
        picture->m_wWidth != texture.m_wWidth || picture->m_wHeight != texture.m_wHeight)
      return Fail("the picture " + texture.m_entry + " is not the one the game uploaded");
    pixels = picture->m_pixels.data();
    bytes = picture->m_pixels.size();
  }
  const GLenum format = eUploadFormat(texture);
  // glTexImage2D gets a bare pointer and no length, so the byte count must match exactly here.
  if (format == 0 || bytes != size_t{texture.m_wWidth} * texture.m_wHeight * texture.m_bChannels)
    return Fail("a recorded texture has the wrong size");
  GLuint name = 0;
  glGenTextures(1, &name);
  // Indexed by recorded name, with 0 in the gaps: after names 1 and 4 the table holds 5 elements.
  if (texture.m_name >= m_names.size()) m_names.resize(texture.m_name + 1u, 0);
  m_names[texture.m_name] = name;
  glBindTexture(GL_TEXTURE_2D, name);
  for (size_t i = 0; i < TEXTURE_PARAMETER_COUNT; i++)
    glTexParameteri(GL_TEXTURE_2D, TEXTURE_PARAMETERS[i], texture.m_parameters[i]);
  // OpenGL ES 1.1 requires the internal format to equal the pixel format.
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), texture.m_wWidth, texture.m_wHeight,
               0, format, GL_UNSIGNED_BYTE, pixels);
  return true;
}

bool CBareStart::DrawFrame(const RECORDED_FRAME& frame) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  eDrawRecorded(frame.m_draws, &m_names);
  const size_t count = size_t{SCREEN_WIDTH} * SCREEN_HEIGHT;
  m_readBack.resize(count);
  m_frame.resize(count);
  glPixelStorei(GL_PACK_ALIGNMENT, 2);
  // Reading back waits for the draws to finish, so the frame's time includes their rendering.
  glReadPixels(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
               m_readBack.data());
  // GL's rows start at the bottom.
  for (size_t row = 0; row < SCREEN_HEIGHT; row++) {
    memcpy(&m_frame[row * SCREEN_WIDTH], &m_readBack[(SCREEN_HEIGHT - 1 - row) * SCREEN_WIDTH],
           SCREEN_WIDTH * sizeof(uint16_t));
  }
  return glGetError() == GL_NO_ERROR || Fail("GL refused the frame");
}

// Unbinds first, because a current context or surface is not really destroyed until it is
// released. The reset handles make a second call do nothing, as when the destructor follows an
// explicit Release; the frame read back stays available.
void CBareStart::Release() {
  if (m_display != EGL_NO_DISPLAY) {
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_surface != EGL_NO_SURFACE) eglDestroySurface(m_display, m_surface);
    if (m_context != EGL_NO_CONTEXT) eglDestroyContext(m_display, m_context);
    eglTerminate(m_display);
  }
  m_display = EGL_NO_DISPLAY;
  m_context = EGL_NO_CONTEXT;
  m_surface = EGL_NO_SURFACE;
}

// Returns false so that a caller can report and leave in one expression. Workers don't call it;
// they leave their result in m_bDecoded.
bool CBareStart::Fail(const std::string& error) {
  m_error = error;
  return false;
}
