/*
 * Builds a complete TrueType file as big-endian bytes: glyph outlines first, then the tables that
 * describe them, joined behind a table directory. Build lays the glyphs end to end and notes their
 * offsets, and Directory adds checksums and positions. The order of the glyphs in Build is shared
 * by the character map, the composite's reference to glyph 1 and the metrics, so these change
 * together.
 */
#include "tests/text/TinyFont.h"

#include <algorithm>
#include <initializer_list>

namespace {

using Bytes = std::vector<uint8_t>;

// Must equal the number of glyphs listed in Build.
constexpr uint32_t GLYPHS = 4;

struct TABLE {
  const char* m_tag;
  Bytes m_bytes;
};

void U16(Bytes* out, uint32_t value) {
  out->insert(out->end(), {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
}

void U32(Bytes* out, uint32_t value) {
  U16(out, value >> 16);
  U16(out, value & 0xFFFF);
}

void Words(Bytes* out, std::initializer_list<int32_t> values) {
  // Negative values become two's complement: -6 is written as FF FA.
  for (int32_t value : values) U16(out, static_cast<uint32_t>(value) & 0xFFFF);
}

void Pad(Bytes* out) {
  while (out->size() % 4 != 0) out->push_back(0);
}

// One contour of on-curve points given as coordinate deltas, with its bounding box.
Bytes Simple(std::initializer_list<int32_t> dx, std::initializer_list<int32_t> dy,
             const Bytes& code) {
  int32_t x = 0, y = 0, xMax = 0, yMax = 0;
  // The deltas add up to positions: 0, 10, 10 gives x = 0, 10, 20 and an xMax of 20.
  for (int32_t d : dx) xMax = std::max(xMax, x += d);
  for (int32_t d : dy) yMax = std::max(yMax, y += d);
  Bytes out;
  Words(&out, {1, 0, 0, xMax, yMax, static_cast<int32_t>(dx.size()) - 1,
               static_cast<int32_t>(code.size())});
  out.insert(out.end(), code.begin(), code.end());
  // Flag 0x01 marks a point on the curve with neither short form set, so each delta follows as a
  // full 16-bit word.
  out.insert(out.end(), dx.size(), 0x01);
  Words(&out, dx);
  Words(&out, dy);
  Pad(&out);
  return out;
}

// PUSHB[0] 0, POP.
Bytes Triangle() { return Simple({0, 10, 10}, {0, 20, -20}, {0xB0, 0x00, 0x21}); }

Bytes Composite() {
  Bytes out;
  // Word arguments that are an offset, glyph 1 at (4, 2).
  Words(&out, {-1, 0, 0, 24, 24, 0x0003, 1, 4, 2});
  return out;
}

// The delta is added modulo 65536: 'B' is 66, and 66 + 1 - 65 is glyph 2. Codes outside the
// segments give glyph 0.
Bytes Cmap() {
  Bytes out;
  Words(&out, {0, 1, 3, 1});
  U32(&out, 12);
  // Format 4, two segments: 'A' to 'C' onto glyphs 1 to 3, and the closing one.
  Words(&out, {4, 32, 0, 4, 4, 1, 0, 'C', 0xFFFF, 0, 'A', 0xFFFF, 1 - 'A', 1, 0, 0});
  return out;
}

Bytes Head() {
  Bytes out;
  U32(&out, 0x00010000);
  U32(&out, 0x00010000);
  U32(&out, 0);
  U32(&out, 0x5F0F3CF5);
  Words(&out, {0x0003, 32});
  for (int i = 0; i < 4; i++) U32(&out, 0);
  Words(&out, {0, 0, 24, 24, 0, 8, 2, 0, 0});
  return out;
}

Bytes Hhea() {
  Bytes out;
  U32(&out, 0x00010000);
  // The last word is the number of metric pairs in Hmtx.
  Words(&out, {24, -6, 0, 22, 0, 0, 24, 1, 0, 0, 0, 0, 0, 0, 0, GLYPHS});
  return out;
}

Bytes Hmtx() {
  Bytes out;
  for (uint32_t i = 0; i < GLYPHS; i++) Words(&out, {22, 2});
  return out;
}

Bytes Maxp() {
  Bytes out;
  U32(&out, 0x00010000);
  Words(&out, {GLYPHS, 4, 1, 3, 1, 2, 0, 0, 0, 0, 8, 3, 1, 1});
  return out;
}

Bytes Post() {
  Bytes out;
  U32(&out, 0x00030000);
  U32(&out, 0);
  Words(&out, {-2, 1});
  for (int i = 0; i < 5; i++) U32(&out, 0);
  return out;
}

uint32_t CheckSum(const Bytes& table) {
  uint32_t sum = 0;
  for (size_t i = 0; i < table.size(); i++) {
    // Bytes add up as big-endian words, modulo 2^32. Missing tail bytes count as 0, so padding
    // does not change the sum.
    sum += static_cast<uint32_t>(table[i]) << (24 - 8 * (i % 4));
  }
  return sum;
}

Bytes Directory(std::vector<TABLE> tables) {
  const uint32_t count = static_cast<uint32_t>(tables.size());
  // For 8 tables the selector reaches 3, the range is 128 and the remainder 0.
  uint32_t selector = 0;
  while ((2u << selector) <= count) selector++;
  const uint32_t range = 16u << selector;
  Bytes out;
  U32(&out, 0x00010000);
  Words(&out, {static_cast<int32_t>(count), static_cast<int32_t>(range),
               static_cast<int32_t>(selector), static_cast<int32_t>(count * 16 - range)});
  uint32_t offset = 12 + 16 * count;
  for (TABLE& table : tables) {
    out.insert(out.end(), table.m_tag, table.m_tag + 4);
    U32(&out, CheckSum(table.m_bytes));
    U32(&out, offset);
    // The true length is written before padding; offsets advance by the padded size and stay
    // multiples of 4.
    U32(&out, static_cast<uint32_t>(table.m_bytes.size()));
    Pad(&table.m_bytes);
    offset += static_cast<uint32_t>(table.m_bytes.size());
  }
  for (const TABLE& table : tables)
    out.insert(out.end(), table.m_bytes.begin(), table.m_bytes.end());
  return out;
}

}  // namespace

TinyFont::TinyFont(int32_t boxWidth, int32_t boxHeight)
    : m_iBoxWidth(boxWidth), m_iBoxHeight(boxHeight) {}

std::vector<uint8_t> TinyFont::Build() const {
  // For 16 x 24 the corners are (2, 0), (2, 24), (18, 24) and (18, 0).
  const Bytes box = Simple({2, 0, m_iBoxWidth, 0}, {0, m_iBoxHeight, 0, -m_iBoxHeight}, {});
  const Bytes glyphs[] = {box, Triangle(), Composite(), {}};
  Bytes glyf, loca;
  for (const Bytes& glyph : glyphs) {
    // Offsets are stored halved, which is exact because every glyph has an even length.
    U16(&loca, static_cast<uint32_t>(glyf.size() / 2));
    glyf.insert(glyf.end(), glyph.begin(), glyph.end());
  }
  // The closing offset ends the last glyph; two equal offsets mean an empty one.
  U16(&loca, static_cast<uint32_t>(glyf.size() / 2));
  return Directory({{"cmap", Cmap()},
                    {"glyf", glyf},
                    {"head", Head()},
                    {"hhea", Hhea()},
                    {"hmtx", Hmtx()},
                    {"loca", loca},
                    {"maxp", Maxp()},
                    {"post", Post()}});
}
