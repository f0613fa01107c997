// brivanta-pak: draws every picture of the game and writes the resource package, or shows
// the pictures of a package on one contact sheet.
//
//   brivanta-pak PACKAGE
//   brivanta-pak --contact-sheet SHEET.png PACKAGE

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/Types.h"
#include "tools/CGlyphPainter.h"
#include "tools/CResPackage.h"
#include "tools/ContactSheet.h"
#include "tools/PictureCatalog.h"

namespace {

int32_t WritePackage(const CGlyphPainter& glyphs, const char* path) {
  CResPackage package;
  if (PackAllPictures(glyphs, package) < 0) return RESULT_FAILED;
  if (package.Write(path) < 0) {
    fprintf(stderr, "brivanta-pak: cannot write \"%s\"\n", path);
    return RESULT_FAILED;
  }
  return RESULT_OK;
}

int32_t WriteSheet(const CGlyphPainter& glyphs, const char* sheetPath, const char* packagePath) {
  CResPackage package;
  if (package.Read(packagePath) < 0) {
    fprintf(stderr, "brivanta-pak: cannot read the package \"%s\"\n", packagePath);
    return RESULT_FAILED;
  }
  return WriteContactSheet(package, glyphs, sheetPath);
}

}  // namespace

int main(int argc, char** argv) {
  const bool sheet = argc == 4 && strcmp(argv[1], "--contact-sheet") == 0;
  if (!sheet && (argc != 2 || argv[1][0] == '-')) {
    fprintf(stderr,
            "usage: brivanta-pak PACKAGE\n"
            "       brivanta-pak --contact-sheet SHEET.png PACKAGE\n");
    return 2;
  }
  CGlyphPainter glyphs;
  if (glyphs.Load(BRIVANTA_FONT_DIR) < 0) return 1;
  const int32_t result =
      sheet ? WriteSheet(glyphs, argv[2], argv[3]) : WritePackage(glyphs, argv[1]);
  return result < 0 ? 1 : 0;
}
