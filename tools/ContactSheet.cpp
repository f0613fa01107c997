#include "tools/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "foundation/Types.h"
#include "tools/ImageCodec.h"

namespace {

constexpr int32_t SHEET_WIDTH = 1400;
constexpr int32_t LARGEST_THUMB = 256;  // larger pictures are shown smaller
constexpr int32_t SMALLEST_THUMB = 48;  // smaller pictures are enlarged, pixel by pixel
constexpr int32_t PADDING = 10;
constexpr float LABEL_CAP = 8.0f;
constexpr float LABEL_LINE = 13.0f;
constexpr SColor SHEET_GREY = Rgb(0x2B2B2B);

struct SCell {
  const SResEntry* entry;
  SImage thumb;
  std::string size;
  int32_t width;
  int32_t height;
  int32_t x;
  int32_t y;
};

SColor PixelColour(const SImage& image, uint32_t x, uint32_t y) {
  const uint8_t* p = image.At(x, y);
  return SColor{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, image.Alpha(x, y) / 255.0f};
}

// The picture at the size it is shown on the sheet, as RGBA.
SImage Thumbnail(const SImage& image) {
  const uint32_t longest = std::max(image.width, image.height);
  if (longest > static_cast<uint32_t>(LARGEST_THUMB)) {
    CCanvas full(static_cast<float>(image.width), static_cast<float>(image.height), 1.0f);
    for (uint32_t y = 0; y < image.height; ++y) {
      for (uint32_t x = 0; x < image.width; ++x) full.Blend(x, y, PixelColour(image, x, y), 1.0f);
    }
    return full.ToImage(image.width * LARGEST_THUMB / longest,
                        image.height * LARGEST_THUMB / longest, 4);
  }
  const uint32_t zoom = (SMALLEST_THUMB + longest - 1) / longest;
  SImage thumb;
  thumb.width = image.width * zoom;
  thumb.height = image.height * zoom;
  thumb.channels = 4;
  for (uint32_t y = 0; y < thumb.height; ++y) {
    for (uint32_t x = 0; x < thumb.width; ++x) {
      const uint8_t* p = image.At(x / zoom, y / zoom);
      thumb.pixels.insert(thumb.pixels.end(), {p[0], p[1], p[2], image.Alpha(x / zoom, y / zoom)});
    }
  }
  return thumb;
}

// Transparent parts show over a checkerboard.
void DrawThumb(CCanvas& sheet, const SCell& cell) {
  for (uint32_t y = 0; y < cell.thumb.height; ++y) {
    for (uint32_t x = 0; x < cell.thumb.width; ++x) {
      const int32_t px = cell.x + static_cast<int32_t>(x);
      const int32_t py = cell.y + static_cast<int32_t>(y);
      sheet.Blend(px, py, ((x / 8 + y / 8) % 2) != 0 ? Rgb(0x9A9A9A) : Rgb(0x6A6A6A), 1.0f);
      sheet.Blend(px, py, PixelColour(cell.thumb, x, y), 1.0f);
    }
  }
}

}  // namespace

int32_t MakeContactSheet(const CResPackage& package, const CGlyphPainter& glyphs, SImage& sheet) {
  const STextStyle nameStyle{EFace::SansBold, LABEL_CAP, Rgb(0xF0F0F0)};
  const STextStyle sizeStyle{EFace::Sans, LABEL_CAP, Rgb(0xB8B8B8)};
  std::vector<SCell> cells;
  int32_t x = PADDING;
  int32_t y = PADDING;
  int32_t rowHeight = 0;
  for (const SResEntry& entry : package.Entries()) {
    SImage image;
    if (DecodeImage(entry.data, image) < 0) {
      fprintf(stderr, "brivanta-pak: \"%s\" is not a PNG or JPEG picture\n", entry.name.c_str());
      return RESULT_FAILED;
    }
    SCell cell{&entry, Thumbnail(image), "", 0, 0, 0, 0};
    cell.size = std::to_string(image.width) + " x " + std::to_string(image.height) +
                (image.channels == 4 ? " RGBA" : " RGB");
    const float label = std::max(glyphs.MeasureText(entry.name.c_str(), nameStyle),
                                 glyphs.MeasureText(cell.size.c_str(), sizeStyle));
    cell.width = std::max(static_cast<int32_t>(cell.thumb.width),
                          static_cast<int32_t>(std::ceil(label)));
    cell.height = static_cast<int32_t>(cell.thumb.height + 2 * LABEL_LINE) + 4;
    if (x + cell.width > SHEET_WIDTH - PADDING && x > PADDING) {
      x = PADDING;
      y += rowHeight + PADDING;
      rowHeight = 0;
    }
    cell.x = x;
    cell.y = y;
    x += cell.width + PADDING;
    rowHeight = std::max(rowHeight, cell.height);
    cells.push_back(std::move(cell));
  }
  const int32_t height = y + rowHeight + PADDING;

  CCanvas canvas(static_cast<float>(SHEET_WIDTH), static_cast<float>(height), 1.0f);
  canvas.Fill(SRoundRect{SBox{0.0f, 0.0f, canvas.DesignWidth(), canvas.DesignHeight()}, 0.0f},
              SHEET_GREY);
  for (const SCell& cell : cells) {
    DrawThumb(canvas, cell);
    const float labelTop = static_cast<float>(cell.y) + cell.thumb.height + 4.0f;
    glyphs.DrawText(canvas, cell.entry->name.c_str(), static_cast<float>(cell.x), labelTop,
                    EAlign::Left, nameStyle);
    glyphs.DrawText(canvas, cell.size.c_str(), static_cast<float>(cell.x), labelTop + LABEL_LINE,
                    EAlign::Left, sizeStyle);
  }
  sheet = canvas.ToImage(SHEET_WIDTH, static_cast<uint32_t>(height), 3);
  return RESULT_OK;
}

int32_t WriteContactSheet(const CResPackage& package, const CGlyphPainter& glyphs,
                          const std::string& path) {
  SImage sheet;
  if (MakeContactSheet(package, glyphs, sheet) < 0) return RESULT_FAILED;
  std::vector<uint8_t> png;
  FILE* file = EncodePng(sheet, png) < 0 ? nullptr : fopen(path.c_str(), "wb");
  if (file == nullptr) {
    fprintf(stderr, "brivanta-pak: cannot write \"%s\"\n", path.c_str());
    return RESULT_FAILED;
  }
  const bool written = fwrite(png.data(), 1, png.size(), file) == png.size();
  if (fclose(file) != 0 || !written) {
    fprintf(stderr, "brivanta-pak: cannot write \"%s\"\n", path.c_str());
    return RESULT_FAILED;
  }
  return RESULT_OK;
}
