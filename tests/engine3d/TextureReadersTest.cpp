// Each image reader against pictures written by independent encoders, from memory, from a
// file and from a package entry followed by another entry; broken and cut inputs.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>

#include "tests/engine3d/TextureFixtures.h"
#include "engine3d/C3DTexture.h"
#include "tests/support/TempDir.h"

namespace {

// ---------------------------------------------------------------------------------- TGA

// A 2 x 2 picture of distinct 32-bit pixels, stored blue, green, red, alpha.
const Bytes TGA_PIXELS32 = {10, 20, 30, 40, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
// Red and blue trade places within a pixel while green and alpha stay put: 10, 20, 30, 40 becomes
// 30, 20, 10, 40. The rows keep the order in which the file stores them.
const Bytes TGA_EXPECTED32 = {30, 20, 10, 40, 3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12};

Bytes UncompressedTga32() { return Concat(TgaHeader(2, 2, 2, 32), TGA_PIXELS32); }

// The same picture, run-length encoded: a run of two equal pixels, then two literals.
Bytes RunLengthTga24() {
  // A packet byte with its high bit set starts a run, and the low seven bits hold the count less
  // one: 0x81 repeats 1, 2, 3 twice. 0x01 has the bit clear, so two pixels follow as they are.
  // Together they fill the four pixels of the header.
  return Concat(TgaHeader(10, 2, 2, 24), {0x81, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9});
}
const Bytes RUN_LENGTH_EXPECTED24 = {3, 2, 1, 3, 2, 1, 6, 5, 4, 9, 8, 7};

// The parameter says where the bytes come from. GoogleTest builds a new fixture object per run, so
// the directory and the recorded upload do not carry over between sources.
class TgaSourceTest : public testing::TestWithParam<Source> {
 protected:
  TempDir m_dir;
  CRecordingTexture m_texture;
};

TEST_P(TgaSourceTest, DecodesInStoredRowOrder) {
  ASSERT_EQ(LoadFrom(&m_texture, GetParam(), "table.tga", UncompressedTga32(), m_dir), RESULT_OK);
  EXPECT_EQ(m_texture.m_width, 2);
  EXPECT_EQ(m_texture.m_height, 2);
  EXPECT_EQ(m_texture.m_bits, 32);
  EXPECT_EQ(m_texture.m_pixels, TGA_EXPECTED32);

  CRecordingTexture runLength;
  ASSERT_EQ(LoadFrom(&runLength, GetParam(), "chips.TGA", RunLengthTga24(), m_dir), RESULT_OK);
  EXPECT_EQ(runLength.m_bits, 24);
  EXPECT_EQ(runLength.m_pixels, RUN_LENGTH_EXPECTED24);
}

INSTANTIATE_TEST_SUITE_P(AllSources, TgaSourceTest,
                         testing::Values(Source::MEMORY, Source::FILE, Source::PACKAGE),
                         SourceName);

struct TGA_CASE {
  const char* m_name;
  Bytes m_file;
  bool m_accepted;
  Bytes m_expected;  // checked when accepted and not empty
};

Bytes Repeat(const Bytes& unit, size_t times) {
  Bytes out;
  for (size_t i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
  return out;
}

// Takes the bytes by value, so the caller's picture stays intact. The index has to lie inside the
// bytes, because it is not checked.
Bytes WithByte(Bytes bytes, size_t index, uint8_t value) {
  bytes[index] = value;
  return bytes;
}

std::vector<TGA_CASE> TgaCases() {
  const Bytes pixel = {1, 2, 3};
  const Bytes rgb = {3, 2, 1};
  Bytes literal128 = {0x7F};
  Bytes literal128Expected;
  for (uint8_t i = 0; i < 128; ++i) {
    // The blue value numbers the pixels, so a lost or repeated one would show. Blue is stored
    // first and expected last, hence i moves from the front to the back.
    literal128.insert(literal128.end(), {i, 0, 0});
    literal128Expected.insert(literal128Expected.end(), {0, 0, i});
  }
  const Bytes header2x2 = TgaHeader(10, 2, 2, 24);
  // A 2 x 2 picture has room for four pixels. 0x84 asks for a run of 4 + 1 = 5, and 0x04 is
  // followed by five real literals, so the refusal has to come from the full output and not from
  // missing input. The oversized pictures carry their complete data for the same reason: 4096 is
  // accepted and 4097 is not.
  return {
      {"origin bit is ignored", Concat(TgaHeader(2, 2, 2, 32, 0x20), TGA_PIXELS32), true,
       TGA_EXPECTED32},
      {"0x00 is one literal pixel", Concat(TgaHeader(10, 1, 1, 24), {0x00, 1, 2, 3}), true, rgb},
      {"0x7F is 128 literal pixels", Concat(TgaHeader(10, 128, 1, 24), literal128), true,
       literal128Expected},
      {"0x80 is a run of one", Concat(TgaHeader(10, 1, 1, 24), {0x80, 1, 2, 3}), true, rgb},
      {"0xFF is a run of 128", Concat(TgaHeader(10, 128, 1, 24), {0xFF, 1, 2, 3}), true,
       Repeat(rgb, 128)},
      {"run of 4 fills 2 x 2", Concat(header2x2, {0x83, 1, 2, 3}), true, Repeat(rgb, 4)},
      {"32-bit run keeps alpha", Concat(TgaHeader(10, 2, 1, 32), {0x81, 1, 2, 3, 4}), true,
       {3, 2, 1, 4, 3, 2, 1, 4}},
      {"run of 5 into 2 x 2", Concat(header2x2, {0x84, 1, 2, 3}), false, {}},
      {"literals past the end", Concat(header2x2, Concat({0x04}, Repeat(pixel, 5))), false, {}},
      {"image identifier", WithByte(UncompressedTga32(), 0, 1), false, {}},
      {"colour map", WithByte(UncompressedTga32(), 1, 1), false, {}},
      {"grey image type", WithByte(UncompressedTga32(), 2, 3), false, {}},
      {"x origin", WithByte(UncompressedTga32(), 8, 1), false, {}},
      {"y origin", WithByte(UncompressedTga32(), 10, 1), false, {}},
      {"16 bits per pixel", Concat(TgaHeader(2, 2, 2, 16), Bytes(8, 0)), false, {}},
      {"width 0", TgaHeader(2, 0, 2, 24), false, {}},
      {"height 0", TgaHeader(2, 2, 0, 24), false, {}},
      {"header only", TgaHeader(2, 2, 2, 24), false, {}},
      {"widest accepted", Concat(TgaHeader(2, 4096, 1, 24), Bytes(4096 * 3, 0)), true, {}},
      {"too wide", Concat(TgaHeader(2, 4097, 1, 24), Bytes(4097 * 3, 0)), false, {}},
      {"too high", Concat(TgaHeader(10, 1, 4097, 24), Repeat({0x80, 1, 2, 3}, 4097)), false, {}},
  };
}

TEST(TgaReaderTest, HeadersAndRunLengthPackets) {
  for (const TGA_CASE& c : TgaCases()) {
    SCOPED_TRACE(c.m_name);
    CRecordingTexture texture;
    const int32_t result = texture.MakeTextureFromAddress_TGA(
        c.m_file.data(), static_cast<uint32_t>(c.m_file.size()), 0, "case.tga");
    if (!c.m_accepted) {
      EXPECT_EQ(result, RESULT_FAILED);
      // A refusal has to come before the upload, otherwise a half-decoded picture could reach the
      // renderer.
      EXPECT_EQ(texture.m_uploads, 0);
      continue;
    }
    EXPECT_EQ(result, RESULT_OK);
    EXPECT_EQ(texture.m_uploads, 1);
    // The widest accepted picture leaves its expected bytes empty, so for it the result and the
    // upload count are the whole check.
    if (!c.m_expected.empty()) {
      EXPECT_EQ(texture.m_pixels, c.m_expected);
    }
  }
}

// ---------------------------------------------------------------------------------- PNG

PNG_FIXTURE Png(uint32_t width, uint32_t height, int colourType, int depth, Bytes rows) {
  // Starts without interlacing, palette or transparency; a case that needs one sets the field on
  // the returned fixture.
  return {width, height, colourType, depth, false, std::move(rows), {}, {}, -1};
}

PNG_FIXTURE RgbPng() { return Png(2, 2, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}); }
// PNG stores the top row first and the reader delivers the bottom row first, so bytes 7 to 12 come
// before 1 to 6. Unlike TGA, the channels keep their order.
const Bytes RGB_PNG_EXPECTED = {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6};

class PngSourceTest : public testing::TestWithParam<Source> {
 protected:
  TempDir m_dir;
  CRecordingTexture m_texture;
};

TEST_P(PngSourceTest, DecodesBottomRowFirst) {
  ASSERT_EQ(LoadFrom(&m_texture, GetParam(), "help.png", EncodePng(RgbPng()), m_dir), RESULT_OK);
  EXPECT_EQ(m_texture.m_width, 2);
  EXPECT_EQ(m_texture.m_height, 2);
  EXPECT_EQ(m_texture.m_bits, 24);
  EXPECT_EQ(m_texture.m_pixels, RGB_PNG_EXPECTED);
}

INSTANTIATE_TEST_SUITE_P(AllSources, PngSourceTest,
                         testing::Values(Source::MEMORY, Source::FILE, Source::PACKAGE),
                         SourceName);

struct PNG_CASE {
  const char* m_name;
  PNG_FIXTURE m_png;
  uint8_t m_bits;
  Bytes m_expected;
};

std::vector<PNG_CASE> PngCases() {
  PNG_FIXTURE greyKey = Png(2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 9});
  // The grey value 7 marks transparent pixels, so 7 gets alpha 0 and 9 gets alpha 255, and the
  // output grows to two channels, 16 bits in total.
  greyKey.m_trnsGrey = 7;
  // Two-bit indices are packed from the high end: 0x10 begins with 00 01 and gives entries 0, 1,
  // while 0x40 gives 1, 0. With the bottom row first the expected entries are 1, 0, 0, 1.
  PNG_FIXTURE palette = Png(2, 2, PNG_COLOR_TYPE_PALETTE, 2, {0x10, 0x40});
  palette.m_paletteRgb = {10, 20, 30, 40, 50, 60};
  // The one alpha value belongs to entry 0; entry 1 has none and comes out opaque at 255.
  palette.m_trnsAlpha = {128};
  PNG_FIXTURE opaquePalette = Png(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 0});
  opaquePalette.m_paletteRgb = {10, 20, 30, 40, 50, 60};
  Bytes rgba;
  for (uint8_t i = 0; i < 3 * 3 * 4; ++i) rgba.push_back(static_cast<uint8_t>(i * 7));
  PNG_FIXTURE interlaced = Png(3, 3, PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba);
  interlaced.m_interlaced = true;
  Bytes rgbaExpected;
  for (int y = 2; y >= 0; --y) {
    rgbaExpected.insert(rgbaExpected.end(), rgba.begin() + y * 12, rgba.begin() + y * 12 + 12);
  }
  // For 1-bit grey, 0xA0 starts with bits 1 0 1 and 0x40 with 0 1 0, which widen to 0 and 255. For
  // 16-bit colour the high byte is kept: 0x1234 becomes 0x12, and 0x00FF becomes 0x00, where
  // rounding would give 0x01.
  return {
      {"1-bit grey", Png(3, 2, PNG_COLOR_TYPE_GRAY, 1, {0xA0, 0x40}), 8, {0, 255, 0, 255, 0, 255}},
      {"grey with transparency", greyKey, 16, {7, 0, 9, 255}},
      {"2-bit palette with transparency", palette, 32,
       {40, 50, 60, 255, 10, 20, 30, 128, 10, 20, 30, 128, 40, 50, 60, 255}},
      {"opaque palette", opaquePalette, 24, {40, 50, 60, 10, 20, 30}},
      {"16-bit RGB",
       Png(1, 2, PNG_COLOR_TYPE_RGB, 16,
           {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0x00, 0x00, 0xFF, 0x80, 0x80}),
       24, {0xFF, 0x00, 0x80, 0x12, 0x56, 0x9A}},
      {"interlaced RGBA", interlaced, 32, rgbaExpected},
  };
}

TEST(PngReaderTest, ColourTypesBecomeEightBitChannels) {
  for (const PNG_CASE& c : PngCases()) {
    SCOPED_TRACE(c.m_name);
    const Bytes file = EncodePng(c.m_png);
    CRecordingTexture texture;
    ASSERT_EQ(texture.MakeTextureFromAddress_PNG(file.data(), static_cast<uint32_t>(file.size()),
                                                 0, "case.png"),
              RESULT_OK);
    EXPECT_EQ(texture.m_width, c.m_png.m_width);
    EXPECT_EQ(texture.m_height, c.m_png.m_height);
    EXPECT_EQ(texture.m_bits, c.m_bits);
    EXPECT_EQ(texture.m_pixels, c.m_expected);
  }
}

TEST(PngReaderTest, BrokenStreamsFailWithoutUpload) {
  const Bytes good = EncodePng(RgbPng());
  // The file ends with the 12-byte IEND chunk, preceded by the 4-byte checksum of the IDAT chunk.
  // Two bytes further back is the last but one data byte.
  const size_t idatData = good.size() - 12 - 4 - 2;  // inside the last IDAT's data
  // XOR with 0x55 changes the chosen byte whatever its value, and the eight signature bytes alone
  // leave a file without a header. The oversized pictures have all their rows, so their size is
  // what must be refused.
  struct {
    const char* m_name;
    Bytes m_file;
  } cases[] = {
      {"first byte is not 0x89", WithByte(good, 0, 0x88)},
      {"damaged signature", WithByte(good, 3, 'X')},
      {"damaged image data", WithByte(good, idatData, good[idatData] ^ 0x55)},
      {"signature only", Bytes(good.begin(), good.begin() + 8)},
      {"too wide", EncodePng(Png(4097, 1, PNG_COLOR_TYPE_GRAY, 8, Bytes(4097, 1)))},
      {"too high", EncodePng(Png(1, 4097, PNG_COLOR_TYPE_GRAY, 8, Bytes(4097, 1)))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_name);
    CRecordingTexture texture;
    EXPECT_EQ(texture.MakeTextureFromAddress_PNG(c.m_file.data(),
                                                 static_cast<uint32_t>(c.m_file.size()), 0,
                                                 "case.png"),
              RESULT_FAILED);
    EXPECT_EQ(texture.m_uploads, 0);
  }
  const Bytes widest = EncodePng(Png(4096, 1, PNG_COLOR_TYPE_GRAY, 8, Bytes(4096, 1)));
  CRecordingTexture texture;
  EXPECT_EQ(texture.MakeTextureFromAddress_PNG(widest.data(),
                                               static_cast<uint32_t>(widest.size()), 0, "w.png"),
            RESULT_OK);
}

// --------------------------------------------------------------------------------- JPEG

// 16 x 64 colour picture: the top half red | green, the bottom half blue | white.
Bytes QuadrantPixels() {
  Bytes pixels;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool top = y < 32;
      const bool left = x < 8;
      const Bytes colour = top ? (left ? Bytes{255, 0, 0} : Bytes{0, 255, 0})
                               : (left ? Bytes{0, 0, 255} : Bytes{255, 255, 255});
      pixels.insert(pixels.end(), colour.begin(), colour.end());
    }
  }
  return pixels;
}

Bytes ColourJpeg() { return EncodeJpeg(16, 64, 3, QuadrantPixels(), 95); }

// Picture pixel (x, y) with y = 0 at the top, from a buffer whose first row is the bottom.
Bytes PixelAt(const CRecordingTexture& texture, int x, int yFromTop) {
  const size_t channels = texture.m_bits / 8;
  // Turns the row around: in the 16 x 64 picture yFromTop 10 is stored row 53, and for x = 3 with
  // 3 channels the offset is (53 * 16 + 3) * 3 = 2553. Coordinates outside the picture are not
  // checked.
  const size_t row = static_cast<size_t>(texture.m_height - 1 - yFromTop);
  const size_t at = (row * texture.m_width + x) * channels;
  return Bytes(texture.m_pixels.begin() + at, texture.m_pixels.begin() + at + channels);
}

void ExpectNear(const Bytes& actual, const Bytes& expected) {
  // A size mismatch ends the helper here, because the loop indexes both buffers with one counter.
  // JPEG is lossy, so a channel may be off by up to 24.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 24) << i;
}

void ExpectQuadrants(const CRecordingTexture& texture) {
  // The size checks come first because PixelAt computes its offsets from these fields. The probes
  // below stay away from the colour edges, where compression mixes neighbours.
  ASSERT_EQ(texture.m_width, 16);
  ASSERT_EQ(texture.m_height, 64);
  ASSERT_EQ(texture.m_bits, 24);
  ExpectNear(PixelAt(texture, 3, 10), {255, 0, 0});
  ExpectNear(PixelAt(texture, 12, 10), {0, 255, 0});
  ExpectNear(PixelAt(texture, 3, 50), {0, 0, 255});
  ExpectNear(PixelAt(texture, 12, 50), {255, 255, 255});
}

class JpegSourceTest : public testing::TestWithParam<Source> {
 protected:
  TempDir m_dir;
  CRecordingTexture m_texture;
};

TEST_P(JpegSourceTest, DecodesBottomRowFirst) {
  ASSERT_EQ(LoadFrom(&m_texture, GetParam(), "background.jpg", ColourJpeg(), m_dir), RESULT_OK);
  ExpectQuadrants(m_texture);

  Bytes grey(16 * 16, 200);
  // The upper eight rows hold 200 and the lower eight 50, so probes in rows 2 and 13 tell an
  // upright picture from a flipped one.
  std::fill(grey.begin() + 16 * 8, grey.end(), 50);
  CRecordingTexture greyTexture;
  ASSERT_EQ(LoadFrom(&greyTexture, GetParam(), "grey.JPG", EncodeJpeg(16, 16, 1, grey, 95), m_dir),
            RESULT_OK);
  EXPECT_EQ(greyTexture.m_bits, 8);
  ExpectNear(PixelAt(greyTexture, 5, 2), {200});
  ExpectNear(PixelAt(greyTexture, 5, 13), {50});
}

// A stream cut inside its scan data is finished with an end-of-image marker by the source:
// the decoded top rows survive and the picture keeps its size.
TEST_P(JpegSourceTest, CutScanDataStillDecodes) {
  const Bytes full = ColourJpeg();
  size_t scan = 0;
  // There is no break, so the last start-of-scan marker wins. Compressed data stuffs a zero after
  // 0xFF, so a match cannot come from inside the scan.
  for (size_t i = 0; i + 1 < full.size(); ++i) {
    if (full[i] == 0xFF && full[i + 1] == 0xDA) scan = i;
  }
  ASSERT_GT(scan, 0u);
  // Keeps two thirds of the bytes from the marker on: a scan at 600 in a 900-byte file would leave
  // 600 + 300 * 2 / 3 = 800.
  const Bytes cut(full.begin(), full.begin() + scan + (full.size() - scan) * 2 / 3);
  ASSERT_EQ(LoadFrom(&m_texture, GetParam(), "cut.jpg", cut, m_dir), RESULT_OK);
  EXPECT_EQ(m_texture.m_width, 16);
  EXPECT_EQ(m_texture.m_height, 64);
  // A row near the top is probed because it was decoded before the cut; the lower rows are not
  // compared.
  ExpectNear(PixelAt(m_texture, 3, 2), {255, 0, 0});
}

INSTANTIATE_TEST_SUITE_P(AllSources, JpegSourceTest,
                         testing::Values(Source::MEMORY, Source::FILE, Source::PACKAGE),
                         SourceName);

// A decoder error that ended the process would take the test program with it, so reaching the next
// case is part of the check.
TEST(JpegReaderTest, FatalErrorsFailWithoutEndingTheProgram) {
  const Bytes good = ColourJpeg();
  const Bytes cmyk = EncodeJpeg(8, 8, 4, Bytes(8 * 8 * 4, 90), 90);
  struct {
    const char* m_name;
    Bytes m_file;
  } cases[] = {
      {"not a JPEG", Bytes(64, 0x42)},
      {"start of image, then garbage", Concat({0xFF, 0xD8}, Bytes(64, 0x42))},
      {"cut inside the header", Bytes(good.begin(), good.begin() + 40)},
      {"CMYK", cmyk},
      {"too wide", EncodeJpeg(4097, 8, 1, Bytes(4097 * 8, 9), 50)},
      {"too high", EncodeJpeg(8, 4097, 1, Bytes(4097 * 8, 9), 50)},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_name);
    for (Source source : {Source::MEMORY, Source::FILE}) {
      CRecordingTexture texture;
      EXPECT_EQ(LoadFrom(&texture, source, "case.jpg", c.m_file, dir), RESULT_FAILED);
      EXPECT_EQ(texture.m_uploads, 0);
    }
  }
  CRecordingTexture texture;
  // The pointer is valid but the size is 0, so the reader has to refuse on the size. The empty
  // file is the same case from disk.
  EXPECT_EQ(texture.MakeTextureFromAddress_JPG(good.data(), 0, 0, "empty.jpg"), RESULT_FAILED);
  EXPECT_EQ(LoadFrom(&texture, Source::FILE, "empty.jpg", Bytes(), dir), RESULT_FAILED);
  EXPECT_EQ(texture.m_uploads, 0);
}

// A stream many file blocks long, with a segment the decoder skips across several reads, decodes
// the same from every source; cut before its end, a package entry is still read only up to its
// last byte over all those reads, though a whole JPEG follows it.
TEST(JpegReaderTest, LongStreamsAreReadBlockByBlockWithinTheirEntry) {
  Bytes noise(96 * 96 * 3);
  // A fixed seed makes the noise the same in each run. Unsigned arithmetic wraps by definition,
  // and the top byte is taken because the low bits of such a generator repeat quickly.
  uint32_t state = 1;
  for (uint8_t& byte : noise) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(state >> 24);
  }
  const Bytes plain = EncodeJpeg(96, 96, 3, noise, 90);
  // The segment is filled with end-of-image markers: a decoder that skips too little stops.
  constexpr size_t SEGMENT_BYTES = 10000;
  // The length field of the segment counts its own two bytes: 10000 + 2 = 0x2712, written as 0x27,
  // 0x12.
  Bytes segment = {0xFF, 0xD8, 0xFF, 0xE2, (SEGMENT_BYTES + 2) >> 8, (SEGMENT_BYTES + 2) & 0xFF};
  for (size_t i = 0; i < SEGMENT_BYTES; i += 2) segment.insert(segment.end(), {0xFF, 0xD9});
  // The first two bytes of the plain file are dropped because the segment already opens with the
  // start-of-image marker.
  const Bytes photo = Concat(segment, Bytes(plain.begin() + 2, plain.end()));
  // Noise compresses badly; this makes sure that the stream spans more than two blocks of 4096
  // bytes, without which the test would prove little.
  ASSERT_GT(plain.size(), 2u * 4096u);

  CRecordingTexture reference;
  ASSERT_EQ(reference.MakeTextureFromAddress_JPG(plain.data(), static_cast<uint32_t>(plain.size()),
                                                 0, "plain.jpg"),
            RESULT_OK);
  TempDir dir;
  for (Source source : {Source::MEMORY, Source::FILE, Source::PACKAGE}) {
    SCOPED_TRACE(SourceName({source, 0}));
    CRecordingTexture texture;
    ASSERT_EQ(LoadFrom(&texture, source, "photo.jpg", photo, dir), RESULT_OK);
    EXPECT_EQ(texture.m_pixels, reference.m_pixels);
  }

  const std::string path = dir.File("cut.pak");
  // The entry lacks its last two bytes, the end-of-image marker, but keeps its scan data, so the
  // pixels must equal the reference. A reader running on would meet the bytes of next.jpg.
  WriteFileBytes(path, PackageBytes({{"photo.jpg", Bytes(photo.begin(), photo.end() - 2)},
                                 {"next.jpg", plain}}));
  CRecordingTexture cut;
  ASSERT_EQ(LoadFromPackage(&cut, path, "photo.jpg"), RESULT_OK);
  EXPECT_EQ(cut.m_pixels, reference.m_pixels);
}

// ---------------------------------------------------------------------------------- RAW

Bytes RawPicture(size_t size) {
  Bytes raw(size);
  // The pattern repeats after 251 bytes, which does not divide the 768-byte row, so shifted or
  // swapped rows are noticed. Byte 36 is 252 % 251 = 1.
  for (size_t i = 0; i < size; ++i) raw[i] = static_cast<uint8_t>(i * 7 % 251);
  return raw;
}

class RawSourceTest : public testing::TestWithParam<Source> {
 protected:
  TempDir m_dir;
};

TEST_P(RawSourceTest, OnlyTheExactSizeIsAccepted) {
  // 0x30000 is 196608 = 256 * 256 * 3. Raw data has no header to give a size, so one byte less or
  // more is refused.
  for (size_t size : {size_t{0x30000 - 1}, size_t{0x30000 + 1}}) {
    CRecordingTexture texture;
    EXPECT_EQ(LoadFrom(&texture, GetParam(), "sky.raw", RawPicture(size), m_dir), RESULT_FAILED)
        << size;
    EXPECT_EQ(texture.m_uploads, 0);
  }
  CRecordingTexture texture;
  const Bytes raw = RawPicture(0x30000);
  ASSERT_EQ(LoadFrom(&texture, GetParam(), "sky.RAW", raw, m_dir), RESULT_OK);
  EXPECT_EQ(texture.m_width, 256);
  EXPECT_EQ(texture.m_height, 256);
  EXPECT_EQ(texture.m_bits, 24);
  EXPECT_EQ(texture.m_pixels, raw);
}

INSTANTIATE_TEST_SUITE_P(AllSources, RawSourceTest,
                         testing::Values(Source::MEMORY, Source::FILE, Source::PACKAGE),
                         SourceName);

// ------------------------------------------------------------------------- cut inputs

// Every proper prefix of a valid image fails from memory and from a file whose reader is told
// the full size; JPEG is left out, its source finishes cut streams on purpose.
TEST(TextureReadersTest, EveryCutImageFails) {
  using FileReader = int32_t (C3DTexture::*)(FILE*, uint32_t, uint32_t, const char*);
  const struct {
    const char* m_name;
    Bytes m_file;
    FileReader m_fileReader;
  } images[] = {
      {"a.tga", UncompressedTga32(), &C3DTexture::LoadTextureFromFile_TGA},
      {"b.tga", RunLengthTga24(), &C3DTexture::LoadTextureFromFile_TGA},
      {"c.png", EncodePng(RgbPng()), &C3DTexture::LoadTextureFromFile_PNG},
  };
  TempDir dir;
  for (const auto& image : images) {
    const uint32_t fullSize = static_cast<uint32_t>(image.m_file.size());
    for (uint32_t length = 0; length < fullSize; ++length) {
      SCOPED_TRACE(std::string(image.m_name) + " cut to " + std::to_string(length));
      CRecordingTexture texture;
      EXPECT_EQ(texture.MakeTextureFromAddress(image.m_file.data(), length, 0, image.m_name),
                RESULT_FAILED);
      const std::string path = dir.File(image.m_name);
      WriteFileBytes(path, Bytes(image.m_file.begin(), image.m_file.begin() + length));
      FILE* const file = fopen(path.c_str(), "rb");
      ASSERT_NE(file, nullptr);
      // The file holds length bytes but the reader is told fullSize, so it has to notice the short
      // read itself. The test opened the file and closes it.
      EXPECT_EQ((texture.*image.m_fileReader)(file, fullSize, 0, image.m_name), RESULT_FAILED);
      fclose(file);
      EXPECT_EQ(texture.m_uploads, 0);
    }
  }
}

}  // namespace
