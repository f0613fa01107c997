/*
 * Round-trips generated pictures through the PNG and JPEG encoders and the decoder they share, and
 * also inspects the encoded bytes for format details that a successful decode would not reveal.
 * Pattern builds the input, so the tests know what should come back. PNG is compared sample by
 * sample, JPEG only by its average error. Unsupported channel counts, a foreign signature and
 * truncated streams must all give a negative result.
 */
#include "tools/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Red ramps along x, green along y, and blue is a checkerboard of 8-texel squares. Alpha wraps at
// 256: x 30, y 10 gives 280, stored as 24.
IMAGE Pattern(uint32_t width, uint32_t height, uint32_t channels) {
  IMAGE image;
  image.m_dwWidth = width;
  image.m_dwHeight = height;
  image.m_dwChannels = channels;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      image.m_pixels.push_back(static_cast<uint8_t>(x * 255 / width));
      image.m_pixels.push_back(static_cast<uint8_t>(y * 255 / height));
      image.m_pixels.push_back(static_cast<uint8_t>((x / 8 + y / 8) % 2 ? 200 : 40));
      if (channels == 4) image.m_pixels.push_back(static_cast<uint8_t>((x + y) * 7));
    }
  }
  return image;
}

// The bytes of the JPEG marker segment that starts with marker, or nullptr.
const uint8_t* FindMarker(const std::vector<uint8_t>& jpeg, uint8_t marker) {
  // The walk starts after the two-byte start marker. A segment's length counts its own two bytes
  // but not the marker, so a length of 17 moves i by 19.
  for (size_t i = 2; i + 4 <= jpeg.size();) {
    if (jpeg[i] != 0xFF) return nullptr;
    if (jpeg[i + 1] == marker) return &jpeg[i];
    if (jpeg[i + 1] == 0xDA) return nullptr;  // entropy-coded data follows
    i += 2 + (static_cast<size_t>(jpeg[i + 2]) << 8 | jpeg[i + 3]);
  }
  return nullptr;
}

TEST(ImageCodec, PngKeepsEveryByteAndItsColourType) {
  for (uint32_t channels : {3u, 4u}) {
    const IMAGE image = Pattern(64, 32, channels);
    std::vector<uint8_t> png;
    ASSERT_EQ(EncodePng(image, png), 0);
    // IHDR: width, height, bit depth 8, colour type 2 (RGB) or 6 (RGBA).
    ASSERT_GT(png.size(), 26u);
    // Offset 24 follows the 8-byte signature, the chunk's length and type, and two 4-byte sizes.
    EXPECT_EQ(png[24], 8);
    EXPECT_EQ(png[25], channels == 4 ? 6 : 2);

    IMAGE back;
    ASSERT_EQ(DecodeImage(png, back), 0);
    ASSERT_EQ(back.m_dwWidth, 64u);
    ASSERT_EQ(back.m_dwHeight, 32u);
    for (uint32_t y = 0; y < 32; ++y) {
      for (uint32_t x = 0; x < 64; ++x) {
        for (uint32_t c = 0; c < 3; ++c) ASSERT_EQ(back.At(x, y)[c], image.At(x, y)[c]);
        ASSERT_EQ(back.Alpha(x, y), image.Alpha(x, y));
      }
    }
  }
}

TEST(ImageCodec, JpegIsBaselineThreeComponentsWithoutSubsampling) {
  const IMAGE image = Pattern(128, 64, 3);
  std::vector<uint8_t> jpeg;
  ASSERT_EQ(EncodeJpeg(image, 92, jpeg), 0);
  EXPECT_EQ(FindMarker(jpeg, 0xC2), nullptr);  // not progressive
  const uint8_t* frame = FindMarker(jpeg, 0xC0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame[9], 3);  // components
  // Each component takes three bytes from offset 10: identifier, sampling, table. Sampling 0x11
  // means 1 x 1, so chroma keeps full resolution.
  for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(frame[11 + 3 * c], 0x11) << c;

  IMAGE back;
  ASSERT_EQ(DecodeImage(jpeg, back), 0);
  ASSERT_EQ(back.m_dwWidth, 128u);
  ASSERT_EQ(back.m_dwHeight, 64u);
  ASSERT_EQ(back.m_dwChannels, 3u);
  long error = 0;
  for (size_t i = 0; i < image.m_pixels.size(); ++i) {
    error += std::labs(back.m_pixels[i] - image.m_pixels[i]);
  }
  // JPEG is lossy, so the bound is a mean: 24576 samples may differ by less than 73728 in total.
  EXPECT_LT(static_cast<double>(error) / image.m_pixels.size(), 3.0);
}

TEST(ImageCodec, RefusesWhatItCannotEncodeOrDecode) {
  std::vector<uint8_t> out;
  EXPECT_LT(EncodeJpeg(Pattern(8, 8, 4), 90, out), 0);
  IMAGE grey = Pattern(8, 8, 3);
  grey.m_dwChannels = 1;
  EXPECT_LT(EncodePng(grey, out), 0);

  IMAGE image;
  EXPECT_LT(DecodeImage(std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0}, image), 0);
  std::vector<uint8_t> png;
  ASSERT_EQ(EncodePng(Pattern(16, 16, 4), png), 0);
  png.resize(png.size() / 2);
  EXPECT_LT(DecodeImage(png, image), 0);
  std::vector<uint8_t> jpeg;
  ASSERT_EQ(EncodeJpeg(Pattern(16, 16, 3), 90, jpeg), 0);
  // Twenty bytes cannot hold even the start marker and a complete three-component frame header,
  // which need 21.
  jpeg.resize(20);
  EXPECT_LT(DecodeImage(jpeg, image), 0);
}

}  // namespace
