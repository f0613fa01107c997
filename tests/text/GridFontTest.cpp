// Bitmap-grid fonts: cells named in a FONT settings section, the grid size and its limits, and
// the three ways of attaching the image.

#include <gtest/gtest.h>

#include <string>

#include "foundation/CUtilsParametersStatic.h"
#include "tests/text/TextTestBase.h"

namespace {

// Gives each test a loaded font whose glyph table is filled from settings text, so a cell can be
// checked against the key that named it.
class GridFontTest : public TextTestBase {
 protected:
  // A font that was not loaded has no mesh and refuses grid settings.
  GridFontTest() : m_font(m_pShared) { EXPECT_EQ(m_font.Load(), RESULT_OK); }
  ~GridFontTest() override { m_font.Unload(); }

  // Loading again with the same font overwrites its cells. The default path lacks the "missing-"
  // prefix, with which an attach fails.
  int32_t LoadFromFile(const std::string& settings, const char* path = "grid.png") {
    m_settings = settings;
    CUtilsParametersStatic parameters(m_settings.data(), static_cast<uint32_t>(m_settings.size()));
    return m_font.LoadFontFromFileUtilsParameters(&parameters, path);
  }

  // Compares the start corner (x, y) and the end corner (z, w). The cast prints the code as a
  // number instead of a character.
  void ExpectGlyph(uint8_t code, VECTOR4D expected) {
    const VECTOR4D& g = m_font.Glyph(code);
    EXPECT_FLOAT_EQ(g.x, expected.x) << "code " << int(code);
    EXPECT_FLOAT_EQ(g.y, expected.y) << "code " << int(code);
    EXPECT_FLOAT_EQ(g.z, expected.z) << "code " << int(code);
    EXPECT_FLOAT_EQ(g.w, expected.w) << "code " << int(code);
  }

  std::string m_settings;
  FontProbe m_font;
};

const VECTOR4D UNDEFINED(0, 0, 0, 0);
const VECTOR4D TOP_LEFT(0, 0, 0.0625f, 0.0625f);

// A value is column.row, counted from 1: 3.2 starts at (2 / 16, 1 / 16) = (0.125, 0.0625) and ends
// one cell further. A value without a point leaves its character undefined, unlike a missing key.
// POURCENT fills code 137, not '%'.
TEST_F(GridFontTest, KeysNameTheCellOfTheirCharacter) {
  ASSERT_EQ(LoadFromFile("[FONT]\n"
                         "MAJ_C=3.2\n"
                         "MIN_a=7\n"
                         "POURCENT=16.16\n"
                         "{=2.1\n"
                         "}=3.1\n"
                         "\\=4.1\n"
                         "\"=5.1\n"
                         "EGAL=6.1\n"
                         "2POINTS=1.3\n"
                         "9=10.4\n"),
            RESULT_OK);
  ExpectGlyph('C', VECTOR4D(0.125f, 0.0625f, 0.1875f, 0.125f));
  ExpectGlyph('a', UNDEFINED);  // no point in the value
  ExpectGlyph(137, VECTOR4D(0.9375f, 0.9375f, 1.0f, 1.0f));
  ExpectGlyph('%', UNDEFINED);
  ExpectGlyph('{', VECTOR4D(0.0625f, 0, 0.125f, 0.0625f));
  ExpectGlyph('}', VECTOR4D(0.125f, 0, 0.1875f, 0.0625f));
  ExpectGlyph('\\', VECTOR4D(0.1875f, 0, 0.25f, 0.0625f));
  ExpectGlyph('"', VECTOR4D(0.25f, 0, 0.3125f, 0.0625f));
  ExpectGlyph('=', VECTOR4D(0.3125f, 0, 0.375f, 0.0625f));
  ExpectGlyph(':', VECTOR4D(0, 0.125f, 0.0625f, 0.1875f));
  ExpectGlyph('9', VECTOR4D(0.5625f, 0.1875f, 0.625f, 0.25f));
  // Keys left out take the top-left cell; codes without a key stay undefined.
  for (uint8_t code : {'A', 'z', ' ', ',', '.', ';', '@', '[', ']', '_', '!', '0'}) {
    ExpectGlyph(code, TOP_LEFT);
  }
  for (uint8_t code : {0, 10, 37, 94, 96, 124, 126, 127, 128, 200, 255})
    ExpectGlyph(code, UNDEFINED);
  // Every glyph is a cell wide: drawn exactly the requested size.
  EXPECT_FLOAT_EQ(m_font.MaxCell().x, 0.0625f);
  // 'A' has no key, but its top-left cell is as wide as that of 'C', so the two take 2 * 12
  // pixels.
  EXPECT_FLOAT_EQ(m_font.CalculateRect("CA", 12.0f, 12.0f).x, 24.0f);
}

// A cell is 1 / (256 / n) of the image, in whole-number division: NB_COL=8 gives cells 1 / 32
// wide, and NB_COL=3 gives 1 / 85. A setting left out counts as 16. With NB_COL=256 one cell spans
// the whole width, so column 2 runs from 1 to 2.
TEST_F(GridFontTest, GridSizeSetsTheCells) {
  struct {
    const char* m_pszSettings;
    VECTOR4D m_cell;  // of "MAJ_B=2.3"
  } const cases[] = {
      {"[FONT]\nNB_COL=8\nMAJ_B=2.3\n", VECTOR4D(1 / 32.0f, 0.125f, 2 / 32.0f, 0.1875f)},
      {"[FONT]\nNB_ROW=4\nMAJ_B=2.3\n", VECTOR4D(0.0625f, 2 / 64.0f, 0.125f, 3 / 64.0f)},
      {"[FONT]\nNB_COL=256\nNB_ROW=1\nMAJ_B=2.3\n", VECTOR4D(1.0f, 2 / 256.0f, 2.0f, 3 / 256.0f)},
      {"[FONT]\nNB_COL=3\nMAJ_B=2.3\n", VECTOR4D(1 / 85.0f, 0.125f, 2 / 85.0f, 0.1875f)},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(LoadFromFile(c.m_pszSettings), RESULT_OK) << c.m_pszSettings;
    ExpectGlyph('B', c.m_cell);
  }
}

// By the rule of GridSizeSetsTheCells, 0 would divide by zero and 257 would make 256 / 257 = 0 the
// divisor. The sizes are checked before the image is attached, so a refusal leaves both mesh and
// glyphs untouched.
TEST_F(GridFontTest, GridSizesOutsideOneTo256AreRefusedBeforeAnything) {
  for (const char* settings : {"[FONT]\nNB_COL=0\n", "[FONT]\nNB_ROW=0\n", "[FONT]\nNB_COL=257\n",
                               "[FONT]\nNB_ROW=100000\n", "[FONT]\nNB_COL=-1\n"}) {
    EXPECT_EQ(LoadFromFile(settings), RESULT_FAILED) << settings;
  }
  EXPECT_TRUE(m_font.Mesh()->m_attaches.empty());
  EXPECT_TRUE(m_font.AllUndefined());
}

// Runs each loader once with a source that attaches and once with a "missing-" one that fails. The
// attach is recorded in both runs, so its arguments are checked either way.
TEST_F(GridFontTest, EachLoaderAttachesItsImageOrTracesItsFailure) {
  const std::string settings = "[FONT]\nMAJ_A=2.2\n";
  CUtilsParametersStatic parameters(settings.data(), static_cast<uint32_t>(settings.size()));
  char data[4] = {};
  _RES_PACKER packer{};
  struct {
    const char* m_pszName;
    const char* m_pszSource;
    const char* m_pszAttach;
    const char* m_pszTrace;
  } const cases[] = {
      {"file", "dir/grid.png", "file dir/grid.png",
       "# CVelmorFont::LoadTextureFromFile failed! (\"dir/grid.png\")\n"},
      {"packer", "grid.tga", "packer grid.tga",
       "# CVelmorFont::LoadTextureFromPacker failed! (\"grid.tga\")\n"},
      {"address", "grid.jpg", "address grid.jpg",
       "# CVelmorFont::MakeTextureFromAddress failed! (\"grid.jpg\")\n"},
  };
  for (const auto& c : cases) {
    for (bool fails : {false, true}) {
      const std::string source = fails ? std::string("missing-") + c.m_pszSource : c.m_pszSource;
      FontProbe font(m_pShared);
      ASSERT_EQ(font.Load(), RESULT_OK);
      strcpy(packer.m_szName, source.c_str());
      int32_t result = RESULT_OK;
      if (std::string(c.m_pszName) == "file") {
        result = font.LoadFontFromFileUtilsParameters(&parameters, source.c_str());
      }
      if (std::string(c.m_pszName) == "packer")
        result = font.LoadFontFromPackerUtilsParameters(&parameters, &packer);
      if (std::string(c.m_pszName) == "address") {
        result = font.MakeFontFromAddressUtilsParameters(&parameters, source.c_str(), data,
                                                         sizeof(data));
      }
      ASSERT_EQ(font.Mesh()->m_attaches.size(), 1u);
      // Inserts the prefix after the loader's name and a space: at index 5 for "file", giving
      // "file missing-dir/grid.png".
      const std::string attach =
          fails ? std::string(c.m_pszAttach).insert(strlen(c.m_pszName) + 1, "missing-")
                : std::string(c.m_pszAttach);
      EXPECT_EQ(font.Mesh()->m_attaches[0], attach + " flags 1 format 82 count 4294967295 stage 0");
      if (fails) {
        EXPECT_EQ(result, RESULT_FAILED) << c.m_pszName;
        // The settings name a cell for 'A', yet a failed attach must leave no glyph defined.
        EXPECT_TRUE(font.AllUndefined());
        std::string trace = c.m_pszTrace;
        // Skips the two characters (" to put the prefix at the start of the quoted source.
        trace.insert(trace.find("(\"") + 2, "missing-");
        EXPECT_NE(TraceLog().find(trace), std::string::npos) << trace;
      } else {
        EXPECT_EQ(result, RESULT_OK) << c.m_pszName;
        EXPECT_FLOAT_EQ(font.Glyph('A').x, 0.0625f);
      }
      font.Unload();
    }
  }
}

// An empty section would give the characters with keys the top-left cell, so an all-undefined
// table shows that the refusal came before any cell was set.
TEST_F(TextTestBase, GridFontWithoutMeshIsRefused) {
  FontProbe font(m_pShared);
  const std::string settings = "[FONT]\n";
  CUtilsParametersStatic parameters(settings.data(), static_cast<uint32_t>(settings.size()));
  EXPECT_EQ(font.LoadFontFromFileUtilsParameters(&parameters, "grid.png"), RESULT_FAILED);
  EXPECT_TRUE(font.AllUndefined());
}

// Codes from 256 up are dropped, not wrapped: cut to a byte, 256 would land on 0 and 1000 on 232.
// They do not count towards the maximum either. The later, smaller cell of 0.125 does not shrink
// the 0.25 set by code 255.
TEST_F(TextTestBase, AddCharKeepsCodesBelow256AndWidensTheMaximum) {
  FontProbe font(m_pShared);
  font.AddChar(256, VECTOR4D(0, 1, 0.5f, 0));
  font.AddChar(1000, VECTOR4D(0, 1, 0.5f, 0));
  EXPECT_TRUE(font.AllUndefined());
  EXPECT_EQ(font.MaxCell().x, 0.0f);
  font.AddChar(255, VECTOR4D(0.5f, 0.75f, 0.75f, 0.5f));
  font.AddChar(1, VECTOR4D(0, 0.5f, 0.125f, 0.375f));
  EXPECT_EQ(font.Glyph(255).z, 0.75f);
  EXPECT_FLOAT_EQ(font.MaxCell().x, 0.25f);
  EXPECT_FLOAT_EQ(font.MaxCell().y, 0.25f);
}

}  // namespace
