// TrueType glyph atlases: the uploaded texels against FreeType's own bitmaps, the atlas height,
// the cell layout, the refused faces and sizes, and the copy of bitmaps into the buffer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "tests/text/ReferenceGlyphs.h"
#include "tests/text/TextTestBase.h"
#include "tests/text/TinyFont.h"
#include "text/CTrueTypeAtlas.h"
#include "text/EmbeddedFont.h"

namespace {

// The file case needs this font installed; without it the bytes are empty and the case fails at
// its first assertion.
const char* const DEJA_VU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<uint8_t> EmbeddedBytes() {
  return {embedded_font_ttf, embedded_font_ttf + embedded_font_ttf_size};
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> FileBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int32_t Texels(float units, uint32_t size) {
  return static_cast<int32_t>(std::lround(units * size));
}

// The atlas cell of a code as its rectangle describes it, in texels.
struct CELL {
  int32_t m_iColumn, m_iRow, m_iWidth, m_iHeight;
};

CELL CellOf(const VECTOR4D& rect, uint32_t height) {
  // The stored u edges lie 0.005 left of the cell, so that is added back for the column; in the
  // width it cancels out. The v axis points up, so the row is measured from 1: with height 256 and
  // y = 1 - 3/256 the row is 3.
  return {Texels(rect.x + 0.005f, 256), Texels(1.0f - rect.y, height), Texels(rect.z - rect.x, 256),
          Texels(rect.y - rect.w, height)};
}

// Every texel that a glyph's rectangle samples under linear filtering (its cell, the two
// columns before it, the rows above and below it) equals FreeType's bitmap of that glyph where
// the bitmap lies within the cell moved one column left, and 0 elsewhere: nothing of a
// neighbour shows in it.
void ExpectAtlasMatches(const FontProbe& font, const FakeTexture& texture,
                        const REFERENCE_FONT& reference) {
  const int32_t height = texture.m_wHeight;
  // The sizes are settled before the loops index m_pixels directly. A failed assertion leaves only
  // this helper, and the calling test goes on.
  ASSERT_EQ(texture.m_wWidth, 256);
  ASSERT_EQ(texture.m_pixels.size(), 256u * height);
  // Counts the texels where ink is expected, so that an empty reference against an empty atlas
  // cannot pass.
  uint32_t compared = 0;
  for (uint32_t c = 0; c < 256; c++) {
    const REFERENCE_GLYPH& g = reference.m_tabGlyph[c];
    const CELL cell = CellOf(font.Glyph(c), height);
    // A cell is the advance plus a gap of 3 columns: an advance of 22 gives 25, and a glyph that
    // did not load gives 3.
    EXPECT_EQ(cell.m_iWidth, (g.m_bLoaded ? g.m_iAdvance : 0) + 3) << "code " << c;
    EXPECT_EQ(cell.m_iHeight, reference.m_iAscent + reference.m_iDescent) << "code " << c;
    // All glyphs of a row share a baseline, ascent rows below the cell's top. With the cell at row
    // 3, an ascent of 24 and a bitmap top of 20, the bitmap starts at row 7.
    const int32_t top = cell.m_iRow + reference.m_iAscent - g.m_iTop;
    const int32_t left = cell.m_iColumn + g.m_iLeft;
    // Ink may start left of the cell or run past its advance, and what falls outside this window
    // is cut off. A cell at column 3 that is 25 wide keeps columns 2 to 26.
    const int32_t kept = cell.m_iColumn - 1;
    uint32_t wrong = 0;
    // Clamped to the texture, since the extra rows and columns around a cell at the edge would lie
    // outside the buffer.
    for (int32_t y = std::max(cell.m_iRow - 1, 0);
         y <= std::min(cell.m_iRow + cell.m_iHeight, height - 1); y++) {
      for (int32_t x = std::max(cell.m_iColumn - 2, 0);
           x < std::min(cell.m_iColumn + cell.m_iWidth, 256); x++) {
        const bool inBox = g.m_bLoaded && y >= top && y < top + g.m_iRows && x >= left &&
                           x < left + g.m_iWidth && x >= kept && x < kept + cell.m_iWidth;
        // The reference coverage is packed, so its rows are exactly m_iWidth bytes apart, while
        // the atlas's rows are 256 apart.
        const uint8_t expected = inBox ? g.m_coverage[(y - top) * g.m_iWidth + (x - left)] : 0;
        // Mismatches are summed and reported once for each code, which keeps a shifted glyph from
        // printing hundreds of failures.
        wrong += texture.m_pixels[y * 256 + x] != expected;
        compared += expected != 0;
      }
    }
    EXPECT_EQ(wrong, 0u) << "code " << c << " cell at column " << cell.m_iColumn << ", row "
                         << cell.m_iRow;
  }
  EXPECT_GT(compared, 0u);
}

// A glyph table entry: left u, top v, right u, bottom v.
void ExpectCellOrder(const FontProbe& font, uint32_t height) {
  // Cells follow each other one column apart along a row from column 3 and rows start at
  // buffer row 3.
  int32_t column = 3;
  int32_t row = 3;
  for (uint32_t c = 0; c < 256; c++) {
    const CELL cell = CellOf(font.Glyph(c), height);
    // An unexpected column can only mean a new row. It must begin at column 3, the cell must
    // really not have fitted where it was due (column 240 with width 25 ends at 265), and the row
    // must drop by the cell height plus 3.
    if (cell.m_iColumn != column) {
      EXPECT_EQ(cell.m_iColumn, 3) << "code " << c;
      EXPECT_GT(column + cell.m_iWidth, 256) << "code " << c << " moved to a new row while it fit";
      EXPECT_EQ(cell.m_iRow, row + cell.m_iHeight + 3) << "code " << c;
      row = cell.m_iRow;
    } else {
      EXPECT_EQ(cell.m_iRow, row) << "code " << c;
    }
    // One free column separates neighbours: a cell at column 3 that is 25 wide puts the next at
    // 29.
    column = cell.m_iColumn + cell.m_iWidth + 1;
  }
}

class TrueTypeFontTest : public TextTestBase {
 protected:
  // EXPECT is used because the fatal ASSERT macros return a value-less result, which a constructor
  // does not allow.
  TrueTypeFontTest() : m_font(m_pShared) { EXPECT_EQ(m_font.Load(), RESULT_OK); }
  // Runs while the engine in the base fixture still exists. A test may have unloaded the font
  // already, so Unload has to accept a second call.
  ~TrueTypeFontTest() override { m_font.Unload(); }

  FontProbe m_font;
};

struct FONT_CASE {
  const char* m_pszName;
  bool m_bFromFile;
  uint8_t m_bPixelSize;
};
// Lets GoogleTest print the case's name instead of the bytes of the struct.
void PrintTo(const FONT_CASE& c, std::ostream* out) { *out << c.m_pszName; }

class TrueTypeAtlasCases : public TrueTypeFontTest,
                           public ::testing::WithParamInterface<FONT_CASE> {};

TEST_P(TrueTypeAtlasCases, UploadedTexelsAreFreeTypeBitmapsInTheirCells) {
  const FONT_CASE& param = GetParam();
  // The file is read here as well, so that the reference is rendered from the same bytes that the
  // font loads by path.
  const std::vector<uint8_t> bytes = param.m_bFromFile ? FileBytes(DEJA_VU_SANS) : EmbeddedBytes();
  ASSERT_FALSE(bytes.empty());
  const int32_t result =
      param.m_bFromFile
          ? m_font.LoadFontTTFFromFile(DEJA_VU_SANS, param.m_bPixelSize)
          : m_font.MakeFontTTFFromAddress("", bytes.data(), static_cast<uint32_t>(bytes.size()),
                                          param.m_bPixelSize);
  ASSERT_EQ(result, RESULT_OK);

  ASSERT_EQ(m_engine.TextureCount(), 1u);
  const FakeTexture* const texture = m_engine.FirstTexture();
  EXPECT_EQ(texture->m_dwFlags, TEXTURE_SHARED);
  EXPECT_EQ(texture->m_dwFormat, 0x52u);
  EXPECT_EQ(texture->m_bBitsPerPixel, 8);
  EXPECT_EQ(m_font.Mesh()->GetOneTexture(0, 0), texture);
  // The mesh's slot is the atlas's only holder.
  EXPECT_EQ(m_engine.HoldersOf(texture), 1u);

  const REFERENCE_FONT reference = RenderReference(bytes, param.m_bPixelSize);
  ExpectAtlasMatches(m_font, *texture, reference);
  ExpectCellOrder(m_font, texture->m_wHeight);

  // The smallest power of two (at least 16) below which the last row of cells fits.
  int32_t lowest = 0;
  float widest = 0.0f;
  for (uint32_t c = 0; c < 256; c++) {
    const CELL cell = CellOf(m_font.Glyph(c), texture->m_wHeight);
    lowest = std::max(lowest, cell.m_iRow + cell.m_iHeight);
    // The widest cell is measured in texture units, the same units as MaxCell.
    widest = std::max(widest, m_font.Glyph(c).z - m_font.Glyph(c).x);
  }
  // Three rows stay free under the last cells. If these end at row 500, 503 rows are needed and
  // the height must be 512, because 256 is too small.
  const int32_t needed = lowest + 3;
  EXPECT_GE(texture->m_wHeight, needed);
  EXPECT_TRUE(texture->m_wHeight == 16 || texture->m_wHeight / 2 < needed) << texture->m_wHeight;
  // The font reports 0.7 of the widest cell: for 25 columns that is 0.7 * 25 / 256, about 0.068.
  EXPECT_FLOAT_EQ(m_font.MaxCell().x, 0.7f * widest);

  // The atlas goes with the mesh.
  m_font.Unload();
  EXPECT_EQ(m_engine.TextureCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Fonts, TrueTypeAtlasCases,
                         ::testing::Values(FONT_CASE{"Embedded32", false, 32},
                                           FONT_CASE{"Embedded9", false, 9},
                                           FONT_CASE{"FileDejaVuSans20", true, 20}),
                         [](const auto& info) { return std::string(info.param.m_pszName); });

TEST_F(TrueTypeFontTest, EmbeddedFontAtThirtyTwoPixelsFitsInAThousandRows) {
  ASSERT_EQ(m_font.MakeFontTTFFromAddress("", embedded_font_ttf, embedded_font_ttf_size, 32),
            RESULT_OK);
  // Heights are powers of two, so a layout that wasted too many rows would jump to 2048 at once.
  EXPECT_LE(m_engine.FirstTexture()->m_wHeight, 1024);
}

TEST_F(TrueTypeFontTest, RectanglesHoldTheCellColumnsShiftedLeft) {
  ASSERT_EQ(m_font.MakeFontTTFFromAddress("", embedded_font_ttf, embedded_font_ttf_size, 32),
            RESULT_OK);
  const uint32_t height = m_engine.FirstTexture()->m_wHeight;
  for (uint32_t c = 0; c < 256; c++) {
    const VECTOR4D& g = m_font.Glyph(c);
    const CELL cell = CellOf(g, height);
    // The shift of 0.005 is 1.28 texels at a width of 256. That is why ExpectAtlasMatches also
    // checks the two columns before a cell.
    EXPECT_FLOAT_EQ(g.x, cell.m_iColumn / 256.0f - 0.005f) << "code " << c;
    EXPECT_FLOAT_EQ(g.z, (cell.m_iColumn + cell.m_iWidth) / 256.0f - 0.005f) << "code " << c;
    EXPECT_FLOAT_EQ(g.y, 1.0f - cell.m_iRow / static_cast<float>(height)) << "code " << c;
    // The top edge has the larger v, as v grows upwards.
    EXPECT_GT(g.y, g.w) << "code " << c << " is drawn upside down";
  }
}

// The glyph data of one glyph gets an impossible contour count, so FreeType refuses to load it.
std::vector<uint8_t> WithBrokenGlyph(std::vector<uint8_t> font, uint32_t glyph) {
  // The readers work on the function's own copy of the font and do no range check, so the input
  // must be a well-formed font.
  auto be16 = [&](size_t at) { return static_cast<uint32_t>(font[at] << 8 | font[at + 1]); };
  auto be32 = [&](size_t at) { return be16(at) << 16 | be16(at + 2); };
  size_t head = 0, loca = 0, glyf = 0;
  const uint32_t tables = be16(4);
  for (uint32_t i = 0; i < tables; i++) {
    // The directory starts at byte 12 with 16 bytes a record; the table's offset is at byte 8 of
    // the record.
    const size_t record = 12 + 16 * i;
    const std::string tag(reinterpret_cast<const char*>(&font[record]), 4);
    const size_t offset = be32(record + 8);
    if (tag == "head") head = offset;
    if (tag == "loca") loca = offset;
    if (tag == "glyf") glyf = offset;
  }
  // Offset 0 is the file header and cannot be a table, so 0 stands for not found.
  EXPECT_TRUE(head && loca && glyf);
  // The word at byte 50 of head selects the form of loca: 0 means 16-bit entries holding half the
  // offset, otherwise 32-bit entries holding all of it. A short entry of 40 points to byte 80 of
  // glyf.
  const size_t start = be16(head + 50) == 0 ? be16(loca + 2 * glyph) * 2 : be32(loca + 4 * glyph);
  // The contour count becomes 0x7FFF, or 32767. It is positive, so the glyph is still read as a
  // simple outline, with far more contours than its data can hold.
  font[glyf + start] = 0x7F;
  font[glyf + start + 1] = 0xFF;
  return font;
}

TEST_F(TrueTypeFontTest, GlyphThatFreeTypeCannotLoadGetsNoCoverage) {
  const std::vector<uint8_t> original = EmbeddedBytes();
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  ASSERT_EQ(
      FT_New_Memory_Face(library, original.data(), static_cast<FT_Long>(original.size()), 0, &face),
      0);
  // The break is made by glyph index, not by character code, so the index is looked up in the
  // intact face first.
  const FT_UInt glyphA = FT_Get_Char_Index(face, 'A');
  FT_Done_Face(face);
  FT_Done_FreeType(library);

  const std::vector<uint8_t> broken = WithBrokenGlyph(original, glyphA);
  const REFERENCE_FONT reference = RenderReference(broken, 32);
  // These make sure that the break hit 'A' and spared its neighbours; otherwise the comparison
  // below would not show how one unloadable glyph is handled.
  ASSERT_FALSE(reference.m_tabGlyph['A'].m_bLoaded);
  ASSERT_TRUE(reference.m_tabGlyph['@'].m_bLoaded);
  ASSERT_TRUE(reference.m_tabGlyph['B'].m_bLoaded);

  ASSERT_EQ(
      m_font.MakeFontTTFFromAddress("", broken.data(), static_cast<uint32_t>(broken.size()), 32),
      RESULT_OK);
  // The cell of 'A' (placed right after '@') is empty and only the gap wide; every other
  // cell, the glyphs built from 'A' included, holds what FreeType renders.
  ExpectAtlasMatches(m_font, *m_engine.FirstTexture(), reference);
}

TEST_F(TrueTypeFontTest, AtlasThatCannotBeUploadedLeavesTheMeshWithoutTexture) {
  m_engine.m_bFailUploads = true;
  EXPECT_EQ(m_font.MakeFontTTFFromAddress("", embedded_font_ttf, embedded_font_ttf_size, 16),
            RESULT_FAILED);
  // The cells are laid out before the upload, so the glyph table is filled even though the call
  // fails.
  EXPECT_FALSE(m_font.AllUndefined());
  EXPECT_EQ(m_font.Mesh()->GetOneTexture(0, 0), nullptr);
  // The texture that was created for the failed upload must be released again.
  EXPECT_EQ(m_engine.TextureCount(), 0u);
}

// A bitmap-only face FreeType opens, but which has no outlines.
const char BITMAP_FONT[] =
    "STARTFONT 2.1\n"
    "FONT -fixture-fixed-medium-r-normal--8-80-75-75-c-80-iso8859-1\n"
    "SIZE 8 75 75\n"
    "FONTBOUNDINGBOX 8 8 0 0\n"
    "STARTPROPERTIES 2\n"
    "FONT_ASCENT 8\n"
    "FONT_DESCENT 0\n"
    "ENDPROPERTIES\n"
    "CHARS 1\n"
    "STARTCHAR A\n"
    "ENCODING 65\n"
    "SWIDTH 500 0\n"
    "DWIDTH 8 0\n"
    "BBX 8 8 0 0\n"
    "BITMAP\n"
    "FF\n81\n81\n81\n81\n81\n81\nFF\n"
    "ENDCHAR\n"
    "ENDFONT\n";

TEST_F(TrueTypeFontTest, BitmapFaceIsOpenedByFreeTypeButRefused) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  // The size leaves out the string's closing zero, which is not part of the font.
  ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(BITMAP_FONT),
                               sizeof(BITMAP_FONT) - 1, 0, &face),
            0);
  // The face opens but is not scalable, so the refusal further down comes from the font class and
  // not from unreadable data.
  EXPECT_FALSE(face->face_flags & FT_FACE_FLAG_SCALABLE);
  FT_Done_Face(face);
  FT_Done_FreeType(library);

  EXPECT_EQ(m_font.MakeFontTTFFromAddress("", BITMAP_FONT, sizeof(BITMAP_FONT) - 1, 8),
            RESULT_FAILED);
  EXPECT_TRUE(m_font.AllUndefined());
  EXPECT_EQ(m_engine.TextureCount(), 0u);
}

// The box glyph of a tiny font at 32 pixels, a unit a pixel: its coverage must fit the atlas's
// width and a cell's height.
struct BOX_CASE {
  int32_t m_iWidth, m_iHeight;
  int32_t m_iResult;
};

TEST_F(TrueTypeFontTest, GlyphLargerThanTheAtlasRefusesTheFont) {
  // The advance is 22 for every box, so the cells stay 25 columns wide and only the coverage
  // changes. A box 250 wide fits the atlas's 256 columns though it is far wider than its cell,
  // while 300 does not; the third case is too tall instead.
  const BOX_CASE cases[] = {
      {250, 24, RESULT_OK},
      {300, 24, RESULT_FAILED},
      {16, 300, RESULT_FAILED},
      {30000, 30000, RESULT_FAILED},
  };
  for (const BOX_CASE& box : cases) {
    SCOPED_TRACE(testing::Message() << box.m_iWidth << " x " << box.m_iHeight);
    const std::vector<uint8_t> font = TinyFont(box.m_iWidth, box.m_iHeight).Build();
    EXPECT_EQ(
        m_font.MakeFontTTFFromAddress("", font.data(), static_cast<uint32_t>(font.size()), 32),
        box.m_iResult);
    EXPECT_EQ(m_engine.TextureCount(), box.m_iResult == RESULT_OK ? 1u : 0u);
    // Unloading drops the atlas, so the next case counts textures from 0 again, and loading brings
    // back the mesh that it needs.
    m_font.Unload();
    ASSERT_EQ(m_font.Load(), RESULT_OK);
  }
}

TEST_F(TrueTypeFontTest, RefusedSourcesAndSizesChangeNothing) {
  const char notAFont[] = "plain text, no font";
  EXPECT_EQ(m_font.MakeFontTTFFromAddress("", notAFont, sizeof(notAFont), 32), RESULT_FAILED);
  // A null address is refused even when the size claims that there are 100 bytes.
  EXPECT_EQ(m_font.MakeFontTTFFromAddress("", nullptr, 100, 32), RESULT_FAILED);
  EXPECT_EQ(m_font.LoadFontTTFFromFile(m_dir.File("missing.ttf").c_str(), 32), RESULT_FAILED);
  // At 255 pixels the widest cells no longer fit a row nor the 8-bit cell height.
  EXPECT_EQ(m_font.MakeFontTTFFromAddress("", embedded_font_ttf, embedded_font_ttf_size, 255),
            RESULT_FAILED);
  // Checked after all the refusals, so none of them may have written a glyph entry or left a
  // texture behind.
  EXPECT_TRUE(m_font.AllUndefined());
  EXPECT_EQ(m_engine.TextureCount(), 0u);
}

TEST_F(TrueTypeFontTest, PackageEntryIsReadWholeOrRefused) {
  const std::string path = m_dir.File("fonts.pak");
  {
    std::ofstream out(path, std::ios::binary);
    // The six bytes in front put the entry away from the start of the file, so a loader that
    // rewound would read the wrong data.
    out << "prefix";
    out.write(reinterpret_cast<const char*>(embedded_font_ttf), embedded_font_ttf_size);
  }
  // The entry ends with the file, so one byte more already asks for too much. The last size is
  // close to 4 GB and has to be refused as well.
  struct PACKER_CASE {
    uint32_t m_dwSize;
    int32_t m_iResult;
  } const cases[] = {{embedded_font_ttf_size, RESULT_OK},
                     {embedded_font_ttf_size + 1, RESULT_FAILED},
                     {0xFFFFFFF0u, RESULT_FAILED}};
  for (const PACKER_CASE& c : cases) {
    _RES_PACKER packer{};
    packer.m_pFile = fopen(path.c_str(), "rb");
    ASSERT_NE(packer.m_pFile, nullptr);
    // The loader is given the file already placed at the entry, after the 6 bytes of the prefix.
    fseek(packer.m_pFile, 6, SEEK_SET);
    packer.m_dwSize = c.m_dwSize;
    strcpy(packer.m_szName, "font.ttf");
    EXPECT_EQ(m_font.LoadFontTTFFromPacker(&packer, 12), c.m_iResult) << c.m_dwSize;
    // The test closes the file itself, on success and on refusal, so the loader must leave it
    // open.
    fclose(packer.m_pFile);
  }
}

// Uses the plain base fixture, because TrueTypeFontTest would load the font and so create the
// mesh. The embedded bytes are accepted in other tests, so here the lack of a mesh is what refuses
// them.
TEST_F(TextTestBase, FontWithoutMeshRefusesEveryAtlas) {
  FontProbe font(m_pShared);
  EXPECT_EQ(font.MakeFontTTFFromAddress("", embedded_font_ttf, embedded_font_ttf_size, 32),
            RESULT_FAILED);
  EXPECT_EQ(font.LoadFontTTFFromFile(DEJA_VU_SANS, 32), RESULT_FAILED);
  EXPECT_EQ(m_engine.TextureCount(), 0u);
  EXPECT_TRUE(font.AllUndefined());
}

TEST_F(TextTestBase, FontMeshIsOneBatchOfSixteenQuads) {
  FontProbe font(m_pShared);
  // With no object left the mesh cannot be created and Load must report it. The same font then
  // loads once an object is available, so the failure leaves nothing that blocks a retry.
  m_engine.m_dwObjectsLeft = 0;
  EXPECT_EQ(font.Load(), RESULT_FAILED);
  m_engine.m_dwObjectsLeft = 1;
  ASSERT_EQ(font.Load(), RESULT_OK);
  FakeObject* const mesh = font.Mesh();
  EXPECT_EQ(mesh->m_dwFlags, 0x1010u);
  EXPECT_EQ(mesh->m_dwRenderFlags, 0xC29u);
  EXPECT_EQ(mesh->m_dwNumSubObj, 1u);
  // Sixteen quads of two triangles with no shared vertices make 16 * 6 = 96, which is why the
  // indices simply count from 0 to 95.
  ASSERT_EQ(mesh->m_vertices.size(), 96u);
  const std::vector<uint32_t>& indices =
      static_cast<FakeIndex*>(mesh->GetIndexCurrent())->m_indices;
  ASSERT_EQ(indices.size(), 96u);
  for (uint32_t i = 0; i < 96; i++) EXPECT_EQ(indices[i], i);
  EXPECT_EQ(font.Unload(), RESULT_OK);
  EXPECT_EQ(font.Mesh(), nullptr);
  EXPECT_EQ(m_engine.ObjectCount(), 0u);
}

// The buffer copy, on a 256 x 16 atlas with a 6 x 3 bitmap of values 1 to 18, kept to the
// columns first to end - 1.
struct COPY_CASE {
  const char* m_pszName;
  int32_t m_iColumn;
  int32_t m_iRow;
  // Either 1 or -1; it is multiplied by the row distance of 8 bytes to give the bitmap's pitch.
  int32_t m_iPitchSign;
  unsigned char m_bPixelMode;
  // The defaults allow all 256 columns, so only the cases about the column limits set them.
  int32_t m_iFirst = 0;
  int32_t m_iEnd = 256;
};
void PrintTo(const COPY_CASE& c, std::ostream* out) { *out << c.m_pszName; }

class CopyBitmapCases : public ::testing::TestWithParam<COPY_CASE> {};

TEST_P(CopyBitmapCases, CopiesInsideTheBufferAndColumnsOnlyAndKeepsRowOrder) {
  const COPY_CASE& param = GetParam();
  // Rows top first in the picture; with an upward flow the memory holds them bottom first.
  uint8_t picture[3][6];
  for (uint32_t j = 0; j < 3; j++) {
    // The values are distinct and none is 0, so a misplaced texel differs both from its neighbours
    // and from the empty atlas.
    for (uint32_t k = 0; k < 6; k++) picture[j][k] = static_cast<uint8_t>(1 + j * 6 + k);
  }
  // Rows are 8 bytes apart but only 6 hold picture data, so a copy that took the width for the
  // pitch would slip by two bytes a row.
  uint8_t memory[3][8] = {};
  for (uint32_t j = 0; j < 3; j++) {
    memcpy(memory[param.m_iPitchSign > 0 ? j : 2 - j], picture[j], 6);
  }
  FT_Bitmap bitmap{};
  bitmap.rows = 3;
  bitmap.width = 6;
  bitmap.pitch = 8 * param.m_iPitchSign;
  // The buffer is the lowest address for both flows. With a pitch of -8 the top row lies at byte
  // 16, and the copy has to find it there.
  bitmap.buffer = &memory[0][0];
  bitmap.pixel_mode = param.m_bPixelMode;

  CTrueTypeAtlas atlas;
  ASSERT_EQ(atlas.Create(16), RESULT_OK);
  ASSERT_EQ(atlas.GetHeight(), 16);
  atlas.CopyBitmap(bitmap, param.m_iColumn, param.m_iRow, param.m_iFirst, param.m_iEnd);

  // Other pixel modes must leave the whole atlas at 0.
  const bool copies = param.m_bPixelMode == FT_PIXEL_MODE_GRAY;
  // The whole buffer is compared, so a write that wrapped into another row would show up.
  for (int32_t y = 0; y < 16; y++) {
    for (int32_t x = 0; x < 256; x++) {
      const int32_t j = y - param.m_iRow;
      const int32_t k = x - param.m_iColumn;
      // A bitmap at column 253 keeps only k = 0 to 2, in columns 253 to 255. One placed at column
      // -2 and row -1 loses its first two columns and its first row, so texel 0, 0 must hold
      // picture[1][2], which is 9.
      const bool covered = copies && j >= 0 && j < 3 && k >= 0 && k < 6 &&
                           x >= param.m_iFirst && x < param.m_iEnd;
      EXPECT_EQ(atlas.GetPixels()[y * 256 + x], covered ? picture[j][k] : 0)
          << "texel " << x << ", " << y;
    }
  }
}

// The limits 12 and 14 cut a bitmap at column 10 down to its columns 2 and 3. The limits -4 and
// 300 reach past the buffer on both sides, so the copy must still stop at the buffer's own edges.
INSTANTIATE_TEST_SUITE_P(
    Placements, CopyBitmapCases,
    ::testing::Values(COPY_CASE{"Inside", 10, 5, 1, FT_PIXEL_MODE_GRAY},
                      COPY_CASE{"PastTheRightEdgeDoesNotWrap", 253, 4, 1, FT_PIXEL_MODE_GRAY},
                      COPY_CASE{"PastTheLastRow", 100, 14, 1, FT_PIXEL_MODE_GRAY},
                      COPY_CASE{"BeforeTheFirstColumnAndRow", -2, -1, 1, FT_PIXEL_MODE_GRAY},
                      COPY_CASE{"UpwardFlow", 20, 2, -1, FT_PIXEL_MODE_GRAY},
                      COPY_CASE{"MonochromeIsNotCopied", 10, 5, 1, FT_PIXEL_MODE_MONO},
                      COPY_CASE{"OutsideTheColumnsOnBothSides", 10, 5, 1, FT_PIXEL_MODE_GRAY, 12, 14},
                      COPY_CASE{"ColumnsBeyondTheBuffer", 252, 5, 1, FT_PIXEL_MODE_GRAY, -4, 300}),
    [](const auto& info) { return std::string(info.param.m_pszName); });

TEST(TrueTypeAtlasHeight, SmallestPowerOfTwoOfAtLeastSixteen) {
  // Pairs of rows needed and height expected, taken on and just past the powers of two, where an
  // off-by-one would show. Even 0 rows give the minimum of 16.
  const uint32_t cases[][2] = {{0, 16},    {1, 16},      {16, 16},      {17, 32},
                               {32, 32},   {33, 64},     {255, 256},    {256, 256},
                               {257, 512}, {1025, 2048}, {32768, 32768}};
  for (const auto& c : cases) EXPECT_EQ(CTrueTypeAtlas::HeightFor(c[0]), c[1]) << c[0];
  CTrueTypeAtlas atlas;
  // 32768 is the largest power of two that a 16-bit texture height can hold, so one row more has
  // no valid height and Create must refuse what HeightFor returns for it.
  EXPECT_EQ(atlas.Create(CTrueTypeAtlas::HeightFor(32769)), RESULT_FAILED);
}

}  // namespace
