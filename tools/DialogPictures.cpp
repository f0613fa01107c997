#include "tools/DialogPictures.h"

#include <algorithm>

#include "tools/CCanvas.h"
#include "tools/Palette.h"

namespace {

// The game's boxes use text size 12, so the frame border and the button caps are 12 pixels
// wide on screen, and a one-line button is 36 high.
constexpr float BORDER = 12.0f;
constexpr float STRETCHED = 4.0f;  // design size of a slice that the box stretches
constexpr uint32_t BORDER_TEXELS = 32;
constexpr uint32_t STRETCHED_TEXELS = 8;
constexpr float BUTTON_HEIGHT = 36.0f;
constexpr uint32_t BUTTON_TEXELS = 64;
constexpr float BUTTON_RADIUS = 11.0f;
constexpr float FAR = 1000.0f;  // a shape edge well beyond the slice
// Every slice is drawn at the same scale, so the edges of neighbours are drawn alike.
constexpr float SLICE_SCALE = 6.0f;

constexpr COLOR FRAME_RIM = Rgb(0x04060C);
constexpr COLOR FRAME_GLOW = Rgb(0x26355A);
constexpr COLOR FRAME_BODY = Rgb(0x111A2E);
constexpr COLOR BUTTON_RIM = Rgb(0xDCE5FF);
constexpr COLOR BUTTON_TOP = Rgb(0x5B8FEA);
constexpr COLOR BUTTON_BOTTOM = Rgb(0x163886);

// 0 outside lo .. hi, 1 inside, with soft edges of the given width.
float Band(float e, float lo, float hi, float soft) {
  const float in = std::clamp((e - lo) / soft + 0.5f, 0.0f, 1.0f);
  const float out = std::clamp((hi - e) / soft + 0.5f, 0.0f, 1.0f);
  return std::min(in, out);
}

// The frame's colour at e units in from its outer edge: a dark rim around a gold line, then a
// soft glow fading into the body.
COLOR FrameColour(float e, float soft) {
  COLOR c = Mix(FRAME_RIM, GOLD, Band(e, 1.0f, 2.2f, soft));
  const COLOR inner = Mix(FRAME_GLOW, FRAME_BODY, std::clamp((e - 3.0f) / 6.0f, 0.0f, 1.0f));
  return Mix(c, inner, std::clamp((e - 3.0f) / soft + 0.5f, 0.0f, 1.0f));
}

// A shape given by its distance e inward from the outer edge.
template <class Inward>
struct INWARD_SHAPE {
  Inward m_inward;
  BOX m_box;

  float Distance(float x, float y) const { return -m_inward(x, y); }
  BOX Bounds() const { return m_box; }
};
template <class Inward>
INWARD_SHAPE<Inward> InwardShape(const Inward& inward, const BOX& box) {
  return INWARD_SHAPE<Inward>{inward, box};
}

float SliceSize(uint32_t index) { return index == 1 ? STRETCHED : BORDER; }
uint32_t SliceTexels(uint32_t index) { return index == 1 ? STRETCHED_TEXELS : BORDER_TEXELS; }

// How far x lies beyond the inner edge of slice index (0 or 2) towards the outer edge.
float Beyond(uint32_t index, float x) {
  if (index == 1) return 0.0f;
  return std::max(index == 0 ? BORDER - x : x, 0.0f);
}

COLOR ButtonColour(float e, float y, float soft) {
  COLOR fill = Mix(BUTTON_TOP, BUTTON_BOTTOM, y / BUTTON_HEIGHT);
  fill = Mix(fill, WHITE, 0.3f * std::clamp(1.0f - y / 17.0f, 0.0f, 1.0f));
  return Mix(BUTTON_RIM, fill, std::clamp((e - 1.2f) / soft + 0.5f, 0.0f, 1.0f));
}

}  // namespace

IMAGE PaintDialogSlice(uint32_t slice) {
  const uint32_t column = slice % 3;
  const uint32_t row = slice / 3;
  const float width = SliceSize(column);
  const float height = SliceSize(row);
  CCanvas canvas(width, height, SLICE_SCALE);
  const float soft = 1.0f / canvas.Scale();
  // Corners are quarter circles around the inner corner; edges are straight.
  const auto inward = [column, row](float x, float y) {
    return BORDER - Length(Beyond(column, x), Beyond(row, y));
  };
  canvas.Fill(InwardShape(inward, BOX{0.0f, 0.0f, width, height}),
              [&](float x, float y) { return FrameColour(inward(x, y), soft); });
  return canvas.ToImage(SliceTexels(column), SliceTexels(row), 4);
}

IMAGE PaintButtonSlice(uint32_t slice) {
  const float width = SliceSize(slice);
  CCanvas canvas(width, BUTTON_HEIGHT, SLICE_SCALE);
  const float soft = 1.0f / canvas.Scale();
  // The button is one long rounded rectangle; each slice shows its own part of it.
  const float left = slice == 0 ? 0.0f : -FAR;
  const float right = slice == 2 ? width : FAR;
  const ROUND_RECT button{BOX{left, 0.0f, right, BUTTON_HEIGHT}, BUTTON_RADIUS};
  const auto inward = [&button](float x, float y) { return -button.Distance(x, y); };
  canvas.Fill(InwardShape(inward, BOX{0.0f, 0.0f, width, BUTTON_HEIGHT}),
              [&](float x, float y) { return ButtonColour(inward(x, y), y, soft); });
  return canvas.ToImage(SliceTexels(slice), BUTTON_TEXELS, 4);
}

IMAGE PaintDimmer() {
  CCanvas canvas = CCanvas::ForTexture(480.0f, 320.0f, 128, 128);
  canvas.Fill(ROUND_RECT{BOX{0.0f, 0.0f, 480.0f, 320.0f}, 0.0f}, [](float x, float y) {
    const float r = Length((x - 240.0f) / 240.0f, (y - 160.0f) / 160.0f) / 1.4142f;
    return Rgb(0x000000, 0.55f + 0.2f * r * r);
  });
  return canvas.ToImage(128, 128, 4);
}

IMAGE PaintBlank() {
  CCanvas canvas(64.0f, 64.0f, 1.0f);
  canvas.Fill(ROUND_RECT{BOX{0.0f, 0.0f, 64.0f, 64.0f}, 0.0f}, BLACK);
  return canvas.ToImage(64, 64, 3);
}
