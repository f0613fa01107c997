#pragma once
// Straight (not premultiplied) RGBA colours with channels from 0 to 1.

#include <cstdint>

struct SColor {
  float r;
  float g;
  float b;
  float a;
};

// A colour from its 0xRRGGBB value.
constexpr SColor Rgb(uint32_t rgb, float alpha = 1.0f) {
  return SColor{static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// Linear blend: a at t = 0, b at t = 1.
constexpr SColor Mix(const SColor& a, const SColor& b, float t) {
  return SColor{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
}

constexpr SColor WithAlpha(const SColor& c, float alpha) { return SColor{c.r, c.g, c.b, alpha}; }

// The colour made lighter (k > 1) or darker (k < 1); channels stay within 0..1.
constexpr SColor Shade(const SColor& c, float k) {
  auto channel = [](float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); };
  return SColor{channel(c.r * k), channel(c.g * k), channel(c.b * k), c.a};
}
