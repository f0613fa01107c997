#pragma once
// One picture showing every image of a package, each labelled with its name and size, for a
// person to look over.

#include <cstdint>
#include <string>

#include "tools/CGlyphPainter.h"
#include "tools/CResPackage.h"
#include "tools/Image.h"

// The sheet as an RGB picture; RESULT_FAILED (naming the entry on stderr) when an entry is
// not a PNG or JPEG picture.
int32_t MakeContactSheet(const CResPackage& package, const CGlyphPainter& glyphs, IMAGE& sheet);

// The sheet written as a PNG file.
int32_t WriteContactSheet(const CResPackage& package, const CGlyphPainter& glyphs,
                          const std::string& path);
