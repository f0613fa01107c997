/*
 * Encodes images and package files into byte vectors held in memory. PNG data reaches the vector
 * through a write callback given to libpng, JPEG data through a buffer that libjpeg allocates and
 * that is copied out, and TGA headers and package entries are put together byte by byte. The
 * functions share no state, so each call stands alone.
 */
#include "tests/engine3d/ImageEncoders.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <png.h>

namespace {

// The io pointer is the vector that EncodePng registered. libpng hands over the file in successive
// pieces, so each one goes at the end.
void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
  Bytes* const out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Nothing to flush, but it must be given: for a null flush function libpng falls back on its own,
// which treats the io pointer as a FILE.
void Flush(png_structp) {}

// Low byte first on any host: 0x01020304 is written as 04 03 02 01.
void AppendU32(Bytes* out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

Bytes EncodePng(const PNG_FIXTURE& fixture) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendToBytes, Flush);
  png_set_IHDR(png, info, fixture.m_width, fixture.m_height, fixture.m_bitDepth,
               fixture.m_colourType,
               fixture.m_interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  // Takes whole triples only, so 7 bytes give two colours and the last byte is dropped.
  for (size_t i = 0; i + 2 < fixture.m_paletteRgb.size(); i += 3) {
    palette.push_back({fixture.m_paletteRgb[i], fixture.m_paletteRgb[i + 1],
                       fixture.m_paletteRgb[i + 2]});
  }
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!fixture.m_trnsAlpha.empty()) {
    png_set_tRNS(png, info, fixture.m_trnsAlpha.data(),
                 static_cast<int>(fixture.m_trnsAlpha.size()), nullptr);
  }
  // Zero is a valid key, black, so only negative values mean none.
  if (fixture.m_trnsGrey >= 0) {
    png_color_16 key = {};
    key.gray = static_cast<png_uint_16>(fixture.m_trnsGrey);
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  // Writes the header, palette and transparency chunks, so all of them have to be set before this
  // call.
  png_write_info(png, info);
  // The packed row length: 10 grey pixels of 1 bit take 2 bytes. m_rows must hold this many bytes
  // for each row.
  const size_t rowBytes = png_get_rowbytes(png, info);
  std::vector<png_bytep> rows(fixture.m_height);
  Bytes pixels = fixture.m_rows;
  for (uint32_t y = 0; y < fixture.m_height; ++y) rows[y] = pixels.data() + y * rowBytes;
  // Makes all the Adam7 passes itself, so interlaced fixtures give plain full rows too.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

Bytes EncodeJpeg(uint32_t width, uint32_t height, int components, const Bytes& pixels,
                 int quality) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer libjpeg allocates and grows one itself, and the caller has to free it.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = components;
  // Has to be set before jpeg_set_defaults, which chooses the file's colour space from it.
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  const size_t rowBytes = static_cast<size_t>(width) * components;
  while (cinfo.next_scanline < height) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + cinfo.next_scanline * rowBytes);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  // Copied after jpeg_finish_compress, which is when the final buffer and size are stored.
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  free(buffer);
  return out;
}

Bytes TgaHeader(uint8_t type, uint16_t width, uint16_t height, uint8_t depth,
                uint8_t descriptor) {
  Bytes header(18, 0);
  header[2] = type;
  // Sizes are stored low byte first: a width of 300 becomes 44, 1.
  header[12] = static_cast<uint8_t>(width);
  header[13] = static_cast<uint8_t>(width >> 8);
  header[14] = static_cast<uint8_t>(height);
  header[15] = static_cast<uint8_t>(height >> 8);
  header[16] = depth;
  header[17] = descriptor;
  return header;
}

Bytes PackageBytes(const std::vector<PACK_ENTRY>& entries) {
  Bytes out;
  for (const PACK_ENTRY& entry : entries) {
    const Bytes bytes =
        PackageEntryBytes(entry.m_name, static_cast<uint32_t>(entry.m_data.size()), entry.m_data);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

// The claimed size is written as given and not compared with data, so an entry can announce more
// or less than it carries. The name has no terminator; its length field alone marks its end.
Bytes PackageEntryBytes(const std::string& name, uint32_t claimedSize, const Bytes& data) {
  Bytes out;
  AppendU32(&out, claimedSize);
  AppendU32(&out, static_cast<uint32_t>(name.size()));
  out.insert(out.end(), name.begin(), name.end());
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

Bytes Concat(const Bytes& a, const Bytes& b) {
  Bytes out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}
