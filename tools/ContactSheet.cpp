/*
 * Lays the pictures of a package out as labelled thumbnails on one sheet and saves it as a PNG.
 * MakeContactSheet works in two passes: the first decodes each entry and places its cell in rows
 * from left to right, the second draws the cells. The passes are separate because the canvas needs
 * the total height, known only after the last cell is placed. The sheet's canvas has scale 1, so
 * whole-pixel cell positions serve for both pixels and text. WriteContactSheet adds encoding and
 * file output.
 */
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
constexpr COLOR SHEET_GREY = Rgb(0x2B2B2B);

// One picture with its two label lines. m_pEntry points into the package, which must stay
// unchanged while cells are in use. Width and height cover thumbnail and labels together; m_size
// is the text of the second label, with the original dimensions.
struct SHEET_CELL {
  const PACKAGE_ENTRY* m_pEntry;
  IMAGE m_thumb;
  std::string m_size;
  int32_t m_iWidth;
  int32_t m_iHeight;
  int32_t m_iX;
  int32_t m_iY;
};

// Alpha is asked of the picture instead of read from p[3], because an RGB picture has no fourth
// byte.
COLOR PixelColour(const IMAGE& image, uint32_t x, uint32_t y) {
  const uint8_t* p = image.At(x, y);
  return COLOR{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, image.Alpha(x, y) / 255.0f};
}

// The picture at the size it is shown on the sheet, as RGBA.
IMAGE Thumbnail(const IMAGE& image) {
  const uint32_t longest = std::max(image.m_dwWidth, image.m_dwHeight);
  if (longest > static_cast<uint32_t>(LARGEST_THUMB)) {
    CCanvas full(static_cast<float>(image.m_dwWidth), static_cast<float>(image.m_dwHeight), 1.0f);
    for (uint32_t y = 0; y < image.m_dwHeight; ++y) {
      for (uint32_t x = 0; x < image.m_dwWidth; ++x)
        full.Blend(x, y, PixelColour(image, x, y), 1.0f);
    }
    // The longest side becomes 256 and the other follows in proportion, rounded down: 600 x 400
    // gives 256 x 170.
    return full.ToImage(image.m_dwWidth * LARGEST_THUMB / longest,
                        image.m_dwHeight * LARGEST_THUMB / longest, 4);
  }
  // Rounds 48 / longest up to a whole factor, so pixels stay square blocks: a longest side of 20
  // gives 67 / 20 = 3 and a thumbnail side of 60. From 48 upwards the factor is 1.
  const uint32_t zoom = (SMALLEST_THUMB + longest - 1) / longest;
  IMAGE thumb;
  thumb.m_dwWidth = image.m_dwWidth * zoom;
  thumb.m_dwHeight = image.m_dwHeight * zoom;
  thumb.m_dwChannels = 4;
  for (uint32_t y = 0; y < thumb.m_dwHeight; ++y) {
    for (uint32_t x = 0; x < thumb.m_dwWidth; ++x) {
      const uint8_t* p = image.At(x / zoom, y / zoom);
      thumb.m_pixels.insert(thumb.m_pixels.end(),
                            {p[0], p[1], p[2], image.Alpha(x / zoom, y / zoom)});
    }
  }
  return thumb;
}

// Transparent parts show over a checkerboard.
void DrawThumb(CCanvas& sheet, const SHEET_CELL& cell) {
  for (uint32_t y = 0; y < cell.m_thumb.m_dwHeight; ++y) {
    for (uint32_t x = 0; x < cell.m_thumb.m_dwWidth; ++x) {
      const int32_t px = cell.m_iX + static_cast<int32_t>(x);
      const int32_t py = cell.m_iY + static_cast<int32_t>(y);
      // The squares are 8 pixels wide and counted from the thumbnail's own corner. The opaque
      // board must go down first, as the picture is blended over it.
      sheet.Blend(px, py, ((x / 8 + y / 8) % 2) != 0 ? Rgb(0x9A9A9A) : Rgb(0x6A6A6A), 1.0f);
      sheet.Blend(px, py, PixelColour(cell.m_thumb, x, y), 1.0f);
    }
  }
}

}  // namespace

int32_t MakeContactSheet(const CResPackage& package, const CGlyphPainter& glyphs, IMAGE& sheet) {
  const TEXT_STYLE nameStyle{FONT_FACE_SANS_BOLD, LABEL_CAP, Rgb(0xF0F0F0)};
  const TEXT_STYLE sizeStyle{FONT_FACE_SANS, LABEL_CAP, Rgb(0xB8B8B8)};
  std::vector<SHEET_CELL> cells;
  int32_t x = PADDING;
  int32_t y = PADDING;
  int32_t rowHeight = 0;
  for (const PACKAGE_ENTRY& entry : package.Entries()) {
    IMAGE image;
    // One entry that cannot be decoded fails the whole sheet, and the caller's sheet is left as it
    // was.
    if (DecodeImage(entry.m_data, image) < 0) {
      fprintf(stderr, "brivanta-pak: \"%s\" is not a PNG or JPEG picture\n", entry.m_name.c_str());
      return RESULT_FAILED;
    }
    SHEET_CELL cell{&entry, Thumbnail(image), "", 0, 0, 0, 0};
    cell.m_size = std::to_string(image.m_dwWidth) + " x " + std::to_string(image.m_dwHeight) +
                  (image.m_dwChannels == 4 ? " RGBA" : " RGB");
    const float label = std::max(glyphs.MeasureText(entry.m_name.c_str(), nameStyle),
                                 glyphs.MeasureText(cell.m_size.c_str(), sizeStyle));
    // A long name can make the cell wider than its picture, so neighbouring labels do not run into
    // each other.
    cell.m_iWidth = std::max(static_cast<int32_t>(cell.m_thumb.m_dwWidth),
                             static_cast<int32_t>(std::ceil(label)));
    cell.m_iHeight = static_cast<int32_t>(cell.m_thumb.m_dwHeight + 2 * LABEL_LINE) + 4;
    // Starts a new row when the cell would pass x = 1390: at x = 1150 a cell 256 wide would end at
    // 1406. The test for x > PADDING keeps a cell too wide for any row from leaving an empty row
    // before it.
    if (x + cell.m_iWidth > SHEET_WIDTH - PADDING && x > PADDING) {
      x = PADDING;
      y += rowHeight + PADDING;
      rowHeight = 0;
    }
    cell.m_iX = x;
    cell.m_iY = y;
    x += cell.m_iWidth + PADDING;
    rowHeight = std::max(rowHeight, cell.m_iHeight);
    cells.push_back(std::move(cell));
  }
  // y is still the top of the last row, so its height is added here. An empty package gives 10 + 0
  // + 10 = 20.
  const int32_t height = y + rowHeight + PADDING;

  CCanvas canvas(static_cast<float>(SHEET_WIDTH), static_cast<float>(height), 1.0f);
  canvas.Fill(ROUND_RECT{BOX{0.0f, 0.0f, canvas.DesignWidth(), canvas.DesignHeight()}, 0.0f},
              SHEET_GREY);
  for (const SHEET_CELL& cell : cells) {
    DrawThumb(canvas, cell);
    // The 4 units of gap and two lines of 13 match the 30 added to m_iHeight above; change them
    // together.
    const float labelTop = static_cast<float>(cell.m_iY) + cell.m_thumb.m_dwHeight + 4.0f;
    glyphs.DrawText(canvas, cell.m_pEntry->m_name.c_str(), static_cast<float>(cell.m_iX), labelTop,
                    TEXT_ALIGN_LEFT, nameStyle);
    glyphs.DrawText(canvas, cell.m_size.c_str(), static_cast<float>(cell.m_iX),
                    labelTop + LABEL_LINE, TEXT_ALIGN_LEFT, sizeStyle);
  }
  sheet = canvas.ToImage(SHEET_WIDTH, static_cast<uint32_t>(height), 3);
  return RESULT_OK;
}

int32_t WriteContactSheet(const CResPackage& package, const CGlyphPainter& glyphs,
                          const std::string& path) {
  IMAGE sheet;
  // Silent here because MakeContactSheet has already printed the reason.
  if (MakeContactSheet(package, glyphs, sheet) < 0) return RESULT_FAILED;
  std::vector<uint8_t> png;
  // The file is opened only once encoding has succeeded, so a failed encoding does not truncate an
  // existing sheet.
  FILE* file = EncodePng(sheet, png) < 0 ? nullptr : fopen(path.c_str(), "wb");
  if (file == nullptr) {
    fprintf(stderr, "brivanta-pak: cannot write \"%s\"\n", path.c_str());
    return RESULT_FAILED;
  }
  const bool written = fwrite(png.data(), 1, png.size(), file) == png.size();
  // fclose is tested first so that it runs even after a short write.
  if (fclose(file) != 0 || !written) {
    fprintf(stderr, "brivanta-pak: cannot write \"%s\"\n", path.c_str());
    return RESULT_FAILED;
  }
  return RESULT_OK;
}
