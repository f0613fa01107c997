/*
 * Turns pictures into PNG or JPEG bytes and back, using libpng's simplified interface and libjpeg.
 * DecodeImage picks the decoder from the first bytes, while the caller picks the encoder. libpng
 * reports errors by return value; libjpeg reports them through callbacks, which jump back to the
 * setjmp in EncodeJpeg or DecodeJpeg so that both end in RESULT_FAILED. After a failed decode the
 * output picture may be resized or partly filled, so its contents mean nothing.
 */
#include "tools/ImageCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "foundation/Types.h"

namespace {

// libjpeg error manager that returns to the caller instead of ending the program.
struct JPEG_ERROR {
  // Must stay the first member: JpegFail casts info->err, which points here, back to the whole
  // JPEG_ERROR.
  jpeg_error_mgr m_manager;
  jmp_buf m_jump;
};

// libjpeg requires that its error_exit does not return. The jump lands in the EncodeJpeg or
// DecodeJpeg call in progress, whose frame still holds the jump buffer.
void JpegFail(j_common_ptr info) {
  JPEG_ERROR* error = reinterpret_cast<JPEG_ERROR*>(info->err);
  longjmp(error->m_jump, 1);
}

// A warning (level -1), such as data that ends too soon, means a damaged picture.
void JpegMessage(j_common_ptr info, int level) {
  // Levels from 0 up are trace messages and are dropped.
  if (level < 0) JpegFail(info);
}

void EncodeJpegRows(jpeg_compress_struct& info, const IMAGE& image, int32_t quality) {
  info.image_width = image.m_dwWidth;
  info.image_height = image.m_dwHeight;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Reads in_color_space, so that is set first, and resets the sampling factors, so the loop that
  // sets them to 1 has to come afterwards.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  for (int32_t c = 0; c < info.num_components; ++c) {
    info.comp_info[c].h_samp_factor = 1;
    info.comp_info[c].v_samp_factor = 1;
  }
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(image.At(0, info.next_scanline));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
}

int32_t DecodePng(const std::vector<uint8_t>& data, IMAGE& out) {
  png_image png;
  memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data.data(), data.size())) return RESULT_FAILED;
  // Makes libpng convert any PNG to four channels. It must be set before PNG_IMAGE_SIZE, which
  // depends on it: 128 x 128 then takes 65536 bytes.
  png.format = PNG_FORMAT_RGBA;
  out.m_dwWidth = png.width;
  out.m_dwHeight = png.height;
  out.m_dwChannels = 4;
  out.m_pixels.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, out.m_pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    return RESULT_FAILED;
  }
  return RESULT_OK;
}

int32_t DecodeJpeg(const std::vector<uint8_t>& data, IMAGE& out) {
  jpeg_decompress_struct info;
  JPEG_ERROR error;
  info.err = jpeg_std_error(&error.m_manager);
  error.m_manager.error_exit = JpegFail;
  error.m_manager.emit_message = JpegMessage;
  // Comes before the first libjpeg call that can fail, since JpegFail needs a filled jump buffer.
  // An error or warning in any later step resumes here with a value of 1.
  if (setjmp(error.m_jump) != 0) {
    jpeg_destroy_decompress(&info);
    return RESULT_FAILED;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  // The output size is known only once decompression has started.
  out.m_dwWidth = info.output_width;
  out.m_dwHeight = info.output_height;
  out.m_dwChannels = 3;
  out.m_pixels.assign(static_cast<size_t>(out.m_dwWidth) * out.m_dwHeight * 3, 0);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &out.m_pixels[static_cast<size_t>(info.output_scanline) * out.m_dwWidth * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return RESULT_OK;
}

}  // namespace

int32_t EncodePng(const IMAGE& image, std::vector<uint8_t>& out) {
  if (image.m_dwChannels != 3 && image.m_dwChannels != 4) return RESULT_FAILED;
  png_image png;
  memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  png.width = image.m_dwWidth;
  png.height = image.m_dwHeight;
  png.format = image.m_dwChannels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // This first pass only measures the encoded size; the second writes into a buffer of that size
  // and sets size to the bytes used.
  if (!png_image_write_get_memory_size(png, size, 0, image.m_pixels.data(), 0, nullptr)) {
    return RESULT_FAILED;
  }
  out.assign(size, 0);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.m_pixels.data(), 0, nullptr)) {
    return RESULT_FAILED;
  }
  out.resize(size);
  return RESULT_OK;
}

int32_t EncodeJpeg(const IMAGE& image, int32_t quality, std::vector<uint8_t>& out) {
  if (image.m_dwChannels != 3) return RESULT_FAILED;
  jpeg_compress_struct info;
  JPEG_ERROR error;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  info.err = jpeg_std_error(&error.m_manager);
  error.m_manager.error_exit = JpegFail;
  if (setjmp(error.m_jump) != 0) {
    jpeg_destroy_compress(&info);
    free(buffer);
    return RESULT_FAILED;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  EncodeJpegRows(info, image, quality);
  // Finishing the compression stored the data's address and length in buffer and size. Destroying
  // info does not release that memory, so it is copied out and freed here.
  jpeg_destroy_compress(&info);
  out.assign(buffer, buffer + size);
  free(buffer);
  return RESULT_OK;
}

int32_t DecodeImage(const std::vector<uint8_t>& data, IMAGE& out) {
  // The size tests come first, so empty or short data fails without being read past its end.
  // png_sig_cmp returns 0 on a match.
  if (data.size() >= 8 && png_sig_cmp(data.data(), 0, 8) == 0) return DecodePng(data, out);
  if (data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
    return DecodeJpeg(data, out);
  }
  return RESULT_FAILED;
}
