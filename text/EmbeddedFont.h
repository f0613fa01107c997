#pragma once
// The TrueType font the program carries, generated at build time from the installed font file.

#include <cstdint>

extern const uint8_t embedded_font_ttf[];
extern const uint32_t embedded_font_ttf_size;
