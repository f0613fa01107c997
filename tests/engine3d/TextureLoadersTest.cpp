// The loaders by name: reader choice, the kept name, Unload first, upload failures, package
// entries read within their bounds, what the image libraries say of a damaged picture, and the
// base texture's own operations.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine3d/TextureFixtures.h"
#include "engine3d/C3DTexture.h"
#include "tests/support/TempDir.h"

namespace {

// Three payload bytes make exactly one 24-bit pixel.
Bytes Tga() { return Concat(TgaHeader(2, 1, 1, 24), {1, 2, 3}); }

Bytes Png() {
  return EncodePng({2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {10, 20}, {}, {}, -1});
}

Bytes Jpeg() {
  // 256 samples take the values 0 to 255 once each, so the cast loses nothing and the picture is a
  // gradient rather than a flat area.
  Bytes grey(16 * 16);
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<uint8_t>(i);
  return EncodeJpeg(16, 16, 1, grey, 90);
}

// The size matters: the bounds test drops a single byte from this image and expects the load to
// fail.
Bytes Raw() { return Bytes(0x30000, 7); }

// Position does not decide between two extensions: TGA bytes load both as cards.tga.png and as
// cards.png.tga, so .tga wins over .png. Likewise .jpg wins over .raw, and .TGA over .raw, which
// makes the raw bytes fail. Extensions match in all lower or all upper case, not mixed, and need
// their dot: png.tga does not count as PNG.
TEST(TextureLoadersTest, ReaderIsChosenByTheFirstExtensionInTheName) {
  const struct {
    const char* m_name;
    Bytes m_file;
    bool m_accepted;
  } cases[] = {
      {"cards.tga.png", Tga(), true},   {"cards.png.tga", Tga(), true},
      {"photo.jpg.raw", Jpeg(), true},  {"sky.raw.TGA", Raw(), false},
      {"UPPER.PNG", Png(), true},       {"mixed.Png", Png(), false},
      {"photo.jpeg", Jpeg(), false},    {"no_extension", Tga(), false},
      {"png.tga", Png(), false},        {"", Tga(), false},
  };
  TempDir dir;
  for (const auto& c : cases) {
    for (Source source : {Source::MEMORY, Source::FILE, Source::PACKAGE}) {
      SCOPED_TRACE(std::string(c.m_name) + " from " + SourceName({source, 0}));
      CRecordingTexture texture;
      EXPECT_EQ(LoadFrom(&texture, source, c.m_name, c.m_file, dir),
                c.m_accepted ? RESULT_OK : RESULT_FAILED);
      // A rejected image must fail before the upload, not merely return an error after it.
      EXPECT_EQ(texture.m_uploads, c.m_accepted ? 1 : 0);
    }
  }
}

TEST(TextureLoadersTest, KeepsTheFilePartOfTheName) {
  // 304 characters are cut to 259, which drops the extension from the kept name. The load still
  // succeeds, so the reader is chosen from the full name given.
  const std::string longName = std::string(300, 'n') + ".tga";
  const struct {
    std::string m_given;
    std::string m_kept;
  } cases[] = {
      {"100%s%d.tga", "100%s%d.tga"},
      {"dir/sub/card.tga", "card.tga"},
      {"a\\b/c.tga", "b/c.tga"},
      {longName, longName.substr(0, 259)},
  };
  // A backslash takes precedence as separator: a\b/c.tga keeps b/c.tga, with the later slash still
  // in it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_given);
    CRecordingTexture texture;
    const Bytes tga = Tga();
    ASSERT_EQ(texture.MakeTextureFromAddress(tga.data(), static_cast<uint32_t>(tga.size()), 0,
                                             c.m_given.c_str()),
              RESULT_OK);
    EXPECT_EQ(std::string(texture.m_szName), c.m_kept);
  }

  // The file loader receives a full path in the temporary folder, while the package loader
  // receives the bare entry name. Both must keep only the file part.
  TempDir dir;
  CRecordingTexture fromFile;
  ASSERT_EQ(LoadFrom(&fromFile, Source::FILE, "chips.tga", Tga(), dir), RESULT_OK);
  EXPECT_STREQ(fromFile.m_szName, "chips.tga");
  CRecordingTexture fromPackage;
  ASSERT_EQ(LoadFrom(&fromPackage, Source::PACKAGE, "coeur_1.tga", Tga(), dir), RESULT_OK);
  EXPECT_STREQ(fromPackage.m_szName, "coeur_1.tga");
}

TEST(TextureLoadersTest, EveryLoaderUnloadsFirst) {
  TempDir dir;
  for (Source source : {Source::MEMORY, Source::FILE, Source::PACKAGE}) {
    SCOPED_TRACE(SourceName({source, 0}));
    CRecordingTexture texture;
    ASSERT_EQ(LoadFrom(&texture, source, "first.tga", Tga(), dir), RESULT_OK);
    ASSERT_STREQ(texture.m_szName, "first.tga");
    // Ten bytes are shorter than the 18-byte TGA header, so this load fails. The empty name
    // afterwards shows that the first texture was dropped anyway and that the failed name was not
    // kept.
    EXPECT_EQ(LoadFrom(&texture, source, "second.tga", Bytes(10, 0), dir), RESULT_FAILED);
    EXPECT_STREQ(texture.m_szName, "");
  }
}

TEST(TextureLoadersTest, FailedUploadFailsTheLoad) {
  const struct {
    const char* m_name;
    Bytes m_file;
  } cases[] = {{"a.tga", Tga()}, {"a.png", Png()}, {"a.jpg", Jpeg()}, {"a.raw", Raw()}};
  TempDir dir;
  for (const auto& c : cases) {
    for (Source source : {Source::MEMORY, Source::FILE}) {
      SCOPED_TRACE(std::string(c.m_name) + " from " + SourceName({source, 0}));
      CRecordingTexture texture;
      // The recording texture now refuses the upload after counting it. One upload with a failed
      // load means the reader reached the upload, passed its result on and did not try again.
      texture.m_result = RESULT_FAILED;
      EXPECT_EQ(LoadFrom(&texture, source, c.m_name, c.m_file, dir), RESULT_FAILED);
      EXPECT_EQ(texture.m_uploads, 1);
    }
  }
}

TEST(TextureLoadersTest, MissingInputsFail) {
  TempDir dir;
  CRecordingTexture texture;
  EXPECT_EQ(texture.LoadTextureFromFile(dir.File("missing.tga").c_str(), 0), RESULT_FAILED);
  EXPECT_EQ(texture.LoadTextureFromFile(nullptr, 0), RESULT_FAILED);
  EXPECT_EQ(texture.LoadTextureFromPacker(nullptr, 0), RESULT_FAILED);
  // A zeroed packer has a null file pointer, which must be refused just like a null packer.
  _RES_PACKER closed = {};
  EXPECT_EQ(texture.LoadTextureFromPacker(&closed, 0), RESULT_FAILED);
  EXPECT_EQ(texture.MakeTextureFromAddress(nullptr, 100, 0, "a.tga"), RESULT_FAILED);
  const Bytes tga = Tga();
  EXPECT_EQ(texture.MakeTextureFromAddress(tga.data(), static_cast<uint32_t>(tga.size()), 0,
                                           nullptr),
            RESULT_FAILED);
  // One texture serves all the calls above, so this single count covers every one of them.
  EXPECT_EQ(texture.m_uploads, 0);
}

// The bytes behind an entry never reach a reader, even when they would complete the image;
// a JPEG entry is finished by its source's end-of-image marker instead.
TEST(TextureLoadersTest, PackageEntriesAreReadWithinTheirBounds) {
  TempDir dir;
  const std::string path = dir.File("bounds.pak");
  // Writes a package whose only entry lacks the last cut bytes of image and records that shorter
  // length, then appends after behind the package.
  const auto cutEntry = [&](const char* name, const Bytes& image, size_t cut, const Bytes& after) {
    const Bytes entry(image.begin(), image.end() - static_cast<std::ptrdiff_t>(cut));
    WriteFileBytes(path, Concat(PackageBytes({{name, entry}}), after));
  };

  const Bytes tga = Concat(TgaHeader(2, 2, 1, 24), {1, 2, 3, 4, 5, 6});
  const Bytes png = Png();
  const Bytes raw = Raw();
  const struct {
    const char* m_name;
    // The cuts remove one of two TGA pixels (3 bytes), the whole closing IEND chunk of the PNG (12
    // bytes: length, type and checksum), and the last raw byte.
    Bytes m_image;
    size_t m_cut;
  } completedBehind[] = {{"a.tga", tga, 3}, {"a.png", png, 12}, {"a.raw", raw, 1}};
  for (const auto& c : completedBehind) {
    SCOPED_TRACE(c.m_name);
    // The removed bytes follow the entry directly, so a reader running past the end would find a
    // complete picture and succeed. Failure therefore proves the bound.
    cutEntry(c.m_name, c.m_image, c.m_cut,
             Bytes(c.m_image.end() - static_cast<std::ptrdiff_t>(c.m_cut), c.m_image.end()));
    CRecordingTexture texture;
    EXPECT_EQ(LoadFromPackage(&texture, path, c.m_name), RESULT_FAILED);
    EXPECT_EQ(texture.m_uploads, 0);
  }

  // An entry announcing more bytes than the file holds.
  Bytes truncated = PackageBytes({{"sky.raw", raw}});
  // The entry still records its full length, but the file now ends one byte early.
  truncated.pop_back();
  WriteFileBytes(path, truncated);
  CRecordingTexture shortRaw;
  EXPECT_EQ(LoadFromPackage(&shortRaw, path, "sky.raw"), RESULT_FAILED);

  const Bytes jpeg = Jpeg();
  CRecordingTexture reference;
  ASSERT_EQ(reference.MakeTextureFromAddress(jpeg.data(), static_cast<uint32_t>(jpeg.size()), 0,
                                             "ref.jpg"),
            RESULT_OK);
  // Cutting 2 bytes removes the end-of-image marker FF D9. A second package holding another JPEG
  // follows, and none of it may change the pixels compared with the reference.
  cutEntry("a.jpg", jpeg, 2, PackageBytes({{"b.jpg", jpeg}}));
  CRecordingTexture texture;
  ASSERT_EQ(LoadFromPackage(&texture, path, "a.jpg"), RESULT_OK);
  EXPECT_EQ(texture.m_width, 16);
  EXPECT_EQ(texture.m_bits, 8);
  EXPECT_EQ(texture.m_pixels, reference.m_pixels);
}

// Damaged pictures the libraries report on: each with the result of its load and the start of
// a trace line its report gives.
struct DAMAGED_PICTURE {
  const char* m_name;
  Bytes m_file;
  int32_t m_result;
  const char* m_line;
};

// Where part starts in bytes; the end when it is missing.
size_t Find(const Bytes& bytes, const Bytes& part) {
  return static_cast<size_t>(std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) -
                             bytes.begin());
}

std::vector<DAMAGED_PICTURE> DamagedPictures() {
  Bytes badImageData = Png();
  // Four bytes of chunk type and the two-byte zlib header come first, so offset 6 hits the start
  // of the deflate data. XOR with a nonzero value is sure to change the byte.
  badImageData[Find(badImageData, {'I', 'D', 'A', 'T'}) + 6] ^= 0x55;
  // A one-byte text chunk with a wrong checksum behind the header.
  Bytes badTextChunk = Png();
  // Length 1, type tEXt, the byte x and a zero checksum. The chunk is ancillary, so libpng warns
  // and goes on, and the load succeeds.
  const Bytes text = {0, 0, 0, 1, 't', 'E', 'X', 't', 'x', 0, 0, 0, 0};
  // 33 is the 8-byte PNG signature plus the 25-byte IHDR chunk, so the text chunk lands between
  // two whole chunks.
  badTextChunk.insert(badTextChunk.begin() + 33, text.begin(), text.end());
  // An end-of-image marker inside the scan data.
  Bytes cutScan = Jpeg();
  // For one component the scan header takes 10 bytes including its marker. Writing FF D9 at offset
  // 14 leaves four bytes of scan data, and libjpeg fills in the rest with a warning.
  const size_t scan = Find(cutScan, {0xFF, 0xDA});
  cutScan[scan + 14] = 0xFF;
  cutScan[scan + 15] = 0xD9;
  return {
      {"bad.png", badImageData, RESULT_FAILED, "# libpng error: IDAT: "},
      {"text.png", badTextChunk, RESULT_OK, "# libpng warning: tEXt: "},
      {"cut.jpg", cutScan, RESULT_OK, "# libjpeg warning: Corrupt JPEG data"},
      {"bad.jpg", Bytes(64, 0x42), RESULT_FAILED, "# libjpeg error: Not a JPEG file"},
  };
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline strips the newline and this puts it back, even on a last line that had none. A missing
  // final newline must therefore be checked on the text itself.
  for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
  return lines;
}

// A texture loaded with a record whose trace file lies in the test's folder.
class LibraryMessagesTest : public testing::Test {
 protected:
  void SetUp() override {
    snprintf(m_shared.m_szTraceFile, sizeof(m_shared.m_szTraceFile), "%s", Trace().c_str());
  }
  std::string Trace() const { return m_dir.File("log.txt"); }

  TempDir m_dir;
  SHARED_INFOS m_shared = {};
};

// From every source the libraries' report is a whole trace line of the record's log, and
// standard error stays silent.
TEST_F(LibraryMessagesTest, GoToTheTraceFileOfTheRecord) {
  for (const DAMAGED_PICTURE& c : DamagedPictures()) {
    for (Source source : {Source::MEMORY, Source::FILE, Source::PACKAGE}) {
      SCOPED_TRACE(std::string(c.m_name) + " from " + SourceName({source, 0}));
      // The log is removed before each load, so the lines found can only come from this picture
      // and source.
      remove(Trace().c_str());
      CRecordingTexture texture;
      // The record has to be set before loading, and it must survive the Unload that the loaders
      // begin with, or the report would have nowhere to go.
      texture.Load(&m_shared);
      testing::internal::CaptureStderr();
      const int32_t result = LoadFrom(&texture, source, c.m_name, c.m_file, m_dir);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
      EXPECT_EQ(result, c.m_result);
      const std::string log = ReadFileText(Trace());
      EXPECT_NE(log.find(c.m_line), std::string::npos) << log;
      // An empty log would pass here, since npos + 1 is 0; the search above is what demands a
      // report.
      EXPECT_EQ(log.find_last_of('\n') + 1, log.size()) << log;
      // rfind from position 0 tests only the start of the line, so text from elsewhere or a broken
      // line fails.
      for (const std::string& line : LinesOf(log)) EXPECT_EQ(line.rfind("# lib", 0), 0u) << log;
    }
  }
}

// Without a trace file nothing is said: the load's result tells the failure.
TEST_F(LibraryMessagesTest, AreDroppedWithoutATraceFile) {
  SHARED_INFOS untraced = {};
  for (const DAMAGED_PICTURE& c : DamagedPictures()) {
    // Covers both a null record and a zeroed one that names no trace file. The cast gives both
    // list elements the same pointer type.
    for (SHARED_INFOS* shared : {static_cast<SHARED_INFOS*>(nullptr), &untraced}) {
      SCOPED_TRACE(std::string(c.m_name) + (shared ? " with a record" : " without a record"));
      CRecordingTexture texture;
      texture.Load(shared);
      testing::internal::CaptureStderr();
      EXPECT_EQ(LoadFrom(&texture, Source::MEMORY, c.m_name, c.m_file, m_dir), c.m_result);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
  }
}

// Pictures decoded on several threads at once into one log: every line is one whole report.
TEST_F(LibraryMessagesTest, FromManyThreadsStayWholeLines) {
  const std::vector<DAMAGED_PICTURE> pictures = DamagedPictures();
  // Each call makes its own textures and only reads the pictures. The record and its log file are
  // what the threads share.
  const auto decodeAll = [&] {
    for (const DAMAGED_PICTURE& c : pictures) {
      CRecordingTexture texture;
      texture.Load(&m_shared);
      texture.MakeTextureFromAddress(c.m_file.data(), static_cast<uint32_t>(c.m_file.size()), 0,
                                     c.m_name);
    }
  };
  // A run on one thread supplies the expected lines. The list keeps repeats for the count, while
  // the set serves to recognise whole lines. The log is then removed so that the threads start
  // from nothing.
  decodeAll();
  const std::vector<std::string> once = LinesOf(ReadFileText(Trace()));
  const std::set<std::string> reports(once.begin(), once.end());
  ASSERT_GE(reports.size(), pictures.size());
  remove(Trace().c_str());

  constexpr int THREADS = 8;
  constexpr int ROUNDS = 25;
  std::vector<std::thread> threads;
  for (int i = 0; i < THREADS; ++i) {
    // The threads hold references to locals of this test, so they must be joined before it
    // returns, and before the log is read.
    threads.emplace_back([&] {
      for (int round = 0; round < ROUNDS; ++round) decodeAll();
    });
  }
  for (std::thread& thread : threads) thread.join();
  const std::vector<std::string> lines = LinesOf(ReadFileText(Trace()));
  // 8 threads times 25 rounds make 200 runs, so 4 lines in the single run would give 800 here.
  // Lost lines change the count, and interleaved ones do not match a known report.
  EXPECT_EQ(lines.size(), once.size() * THREADS * ROUNDS);
  for (const std::string& line : lines) EXPECT_EQ(reports.count(line), 1u) << line;
}

TEST(TextureLoadersTest, BaseTextureOperations) {
  C3DTexture texture;
  EXPECT_EQ(texture.m_pSharedInfos, nullptr);
  EXPECT_EQ(texture.m_dwFlags, 0u);
  EXPECT_EQ(texture.m_dwFormat, 0u);
  EXPECT_EQ(texture.m_bBitsPerPixel, 0);
  EXPECT_EQ(texture.m_wWidth, 0);
  EXPECT_EQ(texture.m_wHeight, 0);
  // Passing the length compares the whole name buffer, not just the part before the first zero.
  EXPECT_EQ(std::string(texture.m_szName, sizeof(texture.m_szName)),
            std::string(sizeof(texture.m_szName), '\0'));

  SHARED_INFOS infos = {};
  EXPECT_EQ(texture.Load(&infos), RESULT_OK);
  // Load keeps the caller's pointer, so the record must outlive its use by the texture.
  EXPECT_EQ(texture.m_pSharedInfos, &infos);
  EXPECT_EQ(texture.ScreenShot(0), RESULT_FAILED);
  EXPECT_EQ(texture.SaveTextureToFile("out.tga", 0), RESULT_FAILED);

  const uint8_t pixel[3] = {1, 2, 3};
  EXPECT_EQ(texture.MakeTextureFromRaw(1, 1, 24, pixel, 0, "kept.tga"), RESULT_OK);
  // A null name is accepted and leaves the earlier one in place; only Unload clears it below.
  EXPECT_EQ(texture.MakeTextureFromRaw(1, 1, 24, pixel, 0, nullptr), RESULT_OK);
  EXPECT_STREQ(texture.m_szName, "kept.tga");
  EXPECT_EQ(texture.Unload(), RESULT_OK);
  EXPECT_STREQ(texture.m_szName, "");
}

}  // namespace
