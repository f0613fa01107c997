// Writes the seed corpus of every fuzz target: brivanta_fuzz_seeds <seeds folder> <work folder>.
// Each target gets <seeds>/<target> with small valid inputs and an empty <work>/<target>.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <png.h>

#include "tests/engine3d/ImageEncoders.h"
#include "tests/engine3d/ModelEncoders.h"
#include "tests/fuzz/GameSeeds.h"

namespace {

// Both names point at string literals, so a SEED can be copied and returned without owning them.
// The target is the folder below the seeds folder, the name the file in it.
struct SEED {
  const char* m_target;
  const char* m_name;
  Bytes m_bytes;
};

// Repeatable filler: 0, 37, 74 and so on, with the eighth byte 7 * 37 - 256 = 3. As 37 is odd, the
// first 256 bytes are all different.
Bytes Gradient(size_t count) {
  Bytes bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(i * 37 % 256);
  return bytes;
}

std::vector<SEED> Seeds() {
  // The 37 at the end, where the other pictures have -1, is also the second grey value of
  // Gradient(8).
  PNG_FIXTURE greyKey = {4, 2, PNG_COLOR_TYPE_GRAY, 8, false, Gradient(8), {}, {}, 37};
  // Four 2-bit pixels fill one byte per row: 0x1B is the indices 0 1 2 3 and 0xE4 is 3 2 1 0, so
  // each of the four palette colours is used twice.
  PNG_FIXTURE palette = {4, 2, PNG_COLOR_TYPE_PALETTE, 2, false, {0x1B, 0xE4}, {}, {128, 0}, -1};
  palette.m_paletteRgb = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
  // 5 by 5 is the smallest square in which none of the seven PNG interlace passes is empty; at 4
  // bytes a pixel it takes 100 bytes.
  PNG_FIXTURE interlaced = {5, 5, PNG_COLOR_TYPE_RGB_ALPHA, 8, true, Gradient(100), {}, {}, -1};
  // Four flat blocks of 12 by 8 pixels: the first value of a pixel changes at x = 12, the second
  // at y = 8, the third stays 80.
  Bytes quadrants;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 24; ++x) {
      quadrants.insert(quadrants.end(), {static_cast<uint8_t>(x < 12 ? 255 : 0),
                                         static_cast<uint8_t>(y < 8 ? 255 : 0), 80});
    }
  }
  const std::string obj = SampleObj();
  // The names are not in sorted order, and c.jpg is an entry without bytes.
  const Bytes packedEntries =
      PackageBytes({{"b.png", {1, 2, 3, 4}}, {"a.png", {5, 6, 7}}, {"c.jpg", {}}});
  const Bytes grey = EncodePng({3, 2, PNG_COLOR_TYPE_GRAY, 1, false, {0xA0, 0x40}, {}, {}, -1});
  const Bytes pictures = PackageBytes({{"c.png", grey},
                                       {"a.png", EncodePng(palette)},
                                       {"b.jpg", EncodeJpeg(16, 16, 1, Gradient(256), 75)}});
  // The last entry claims 0xFFFFFF00 bytes; the file holds a whole picture of it.
  const Bytes claims =
      Concat(PackageBytes({{"b.jpg", {1, 2}}}), PackageEntryBytes("a.png", 0xFFFFFF00u, grey));
  // The res_packer and prefetch seeds follow SplitFuzzPackage: a length byte, the name, then the
  // package, so {1, 'B'} asks for the name "B". In the run-length pictures a packet byte holds the
  // pixel count less one, with the top bit set for a repeat: 0x81 repeats one pixel twice, 0x01 is
  // followed by two separate pixels, and 0x82 repeats one three times.
  return {
      {"tga", "uncompressed24.tga", Concat(TgaHeader(2, 2, 2, 24), Gradient(12))},
      {"tga", "uncompressed32.tga", Concat(TgaHeader(2, 2, 1, 32, 0x28), Gradient(8))},
      {"tga", "runlength24.tga",
       Concat(TgaHeader(10, 4, 1, 24), {0x81, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9})},
      {"tga", "runlength32.tga", Concat(TgaHeader(10, 3, 1, 32), {0x82, 1, 2, 3, 4})},
      {"png", "grey1.png",
       EncodePng({3, 2, PNG_COLOR_TYPE_GRAY, 1, false, {0xA0, 0x40}, {}, {}, -1})},
      {"png", "greykey.png", EncodePng(greyKey)},
      {"png", "palette.png", EncodePng(palette)},
      {"png", "rgb16.png",
       EncodePng({1, 2, PNG_COLOR_TYPE_RGB, 16, false, Gradient(12), {}, {}, -1})},
      {"png", "interlaced.png", EncodePng(interlaced)},
      {"jpeg", "grey.jpg", EncodeJpeg(16, 16, 1, Gradient(256), 75)},
      {"jpeg", "colour.jpg", EncodeJpeg(24, 16, 3, quadrants, 90)},
      {"raw", "picture.raw", Gradient(0x30000)},
      {"raw", "short.raw", Gradient(64)},
      {"res_packer", "lookup", Concat(Concat({5}, {'a', '.', 'p', 'n', 'g'}), packedEntries)},
      {"res_packer", "prefix", Concat({1, 'B'}, packedEntries)},
      {"prefetch", "pictures", Concat({5, 'b', '.', 'j', 'p', 'g'}, pictures)},
      {"prefetch", "claims", Concat({1, 'A'}, claims)},
      {"prefetch", "cut", Concat({1, 'c'}, Bytes(pictures.begin(), pictures.begin() + 40))},
      {"3dx", "version3.3dx", Encode3DX3(SamplePieces(), 0x00DF0000)},
      {"3dx", "positions.3dx", Encode3DX3(SamplePieces(), 0x10000)},
      {"3dx", "version2.3dx", Encode3DX2(SamplePieces())},
      {"obj", "groups.obj", Bytes(obj.begin(), obj.end())},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s <seeds folder> <work folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path seeds = argv[1];
  const std::filesystem::path work = argv[2];
  std::error_code error;
  for (const char* target : {"tga", "png", "jpeg", "raw", "res_packer", "prefetch", "3dx", "obj",
                             "settings", "saved_game", "hand_over", "script", "touch", "font"}) {
    // create_directories returns false for a folder that already exists, so the old one has to go
    // first; a failed removal then shows up as a failed creation. This also empties the work
    // folder of whatever earlier runs left there.
    std::filesystem::remove_all(seeds / target, error);
    std::filesystem::remove_all(work / target, error);
    if (!std::filesystem::create_directories(seeds / target, error) ||
        !std::filesystem::create_directories(work / target, error)) {
      fprintf(stderr, "cannot create the corpus folders of %s\n", target);
      return 1;
    }
  }
  for (const SEED& seed : Seeds()) {
    // An empty seed ends the run with 1 instead of becoming an empty file; seeds written before it
    // stay.
    if (seed.m_bytes.empty()) return 1;
    WriteFileBytes((seeds / seed.m_target / seed.m_name).string(), seed.m_bytes);
  }
  // Runs last, as the loop above has to clear and create the target folders first.
  return WriteGameSeeds(seeds) ? 0 : 1;
}
