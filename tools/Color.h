#pragma once
// Straight (not premultiplied) RGBA colours with channels from 0 to 1.

#include <cstdint>

struct COLOR {
  float m_fRed;
  float m_fGreen;
  float m_fBlue;
  float m_fAlpha;
};

// A colour from its 0xRRGGBB value.
constexpr COLOR Rgb(uint32_t rgb, float alpha = 1.0f) {
  return COLOR{static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
               static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
               static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// Linear blend: a at t = 0, b at t = 1.
constexpr COLOR Mix(const COLOR& a, const COLOR& b, float t) {
  return COLOR{a.m_fRed + (b.m_fRed - a.m_fRed) * t, a.m_fGreen + (b.m_fGreen - a.m_fGreen) * t,
               a.m_fBlue + (b.m_fBlue - a.m_fBlue) * t, a.m_fAlpha + (b.m_fAlpha - a.m_fAlpha) * t};
}

constexpr COLOR WithAlpha(const COLOR& c, float alpha) {
  return COLOR{c.m_fRed, c.m_fGreen, c.m_fBlue, alpha};
}

// The colour made lighter (k > 1) or darker (k < 1); channels stay within 0..1.
constexpr COLOR Shade(const COLOR& c, float k) {
  auto channel = [](float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); };
  return COLOR{channel(c.m_fRed * k), channel(c.m_fGreen * k), channel(c.m_fBlue * k), c.m_fAlpha};
}
