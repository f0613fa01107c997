#pragma once
// Little-endian fields of the system's file formats, read and written byte by byte.

#include <cstdint>
#include <cstring>

inline uint32_t LeReadU32(const uint8_t* in) {
  return uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16 | uint32_t{in[3]} << 24;
}

inline void LeWriteU32(uint8_t* out, uint32_t value) {
  for (uint32_t i = 0; i < 4; i++) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline float LeReadF32(const uint8_t* in) {
  const uint32_t bits = LeReadU32(in);
  float value = 0.0f;
  memcpy(&value, &bits, sizeof(value));
  return value;
}

inline void LeWriteF32(uint8_t* out, float value) {
  uint32_t bits = 0;
  memcpy(&bits, &value, sizeof(bits));
  LeWriteU32(out, bits);
}
