/*
 * Checks what a world does without a successful Load: construction, stack depth tracing,
 * SetParameters, device enumeration and touch messages. Results are read from the shared record,
 * the log file and the number of open descriptors. The destructor appends a line to the log and
 * closes the package, so the scope of each world decides what a test finds in the file. The fake
 * back end serves only the enumeration tests; the stack probe is also tested on bare records,
 * without a world.
 */
#include "foundation/CWorld.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "foundation/CUtilsParameters.h"
#include "foundation/OsMessage.h"
#include "foundation/StackProbe.h"
#include "tests/foundation/FakeBackEnd.h"
#include "tests/support/NonRegularFiles.h"
#include "tests/support/TempDir.h"

namespace {

// Refuses each name. SetParameters still succeeds with it, so opening the package does not depend
// on what the lookup answers.
int32_t NoLookup(const char*, _RES_PACKER*) { return RESULT_FAILED; }

// Counts the entries of the process's descriptor folder. The count includes the dot entries and
// the descriptor opened for the listing itself, so only the difference between two counts has a
// meaning.
size_t OpenDescriptors() {
  size_t count = 0;
  DIR* const dir = opendir("/proc/self/fd");
  if (!dir) return 0;
  while (readdir(dir)) ++count;
  closedir(dir);
  return count;
}

// The members set by the constructor are checked one by one, then blanked in a copy. The rest must
// be zero byte for byte, so a new member with another start value fails here until it is added to
// the list.
TEST(WorldConstruction, RecordIsZeroExceptTheConstructorsMembers) {
  CWorld world;
  SHARED_INFOS* const shared = world.GetSharedInfos();
  ASSERT_NE(shared, nullptr);
  EXPECT_STREQ(shared->m_szSDKBuild, "May 31 2008 12:37:37");
  EXPECT_EQ(shared->m_dwSDKVersion, 0x30000u);
  EXPECT_EQ(shared->m_pWorld, &world);
  EXPECT_NE(shared->m_pStackBase, nullptr);

  SHARED_INFOS rest;
  // A byte copy brings padding along too, which the zero check below also covers, and leaves the
  // world's own record untouched for the destructor.
  memcpy(&rest, shared, sizeof(rest));
  memset(rest.m_szSDKBuild, 0, sizeof(rest.m_szSDKBuild));
  rest.m_dwSDKVersion = 0;
  rest.m_pWorld = nullptr;
  rest.m_pStackBase = nullptr;
  EXPECT_TRUE(fake::IsAllZero(&rest, sizeof(rest)));

  EXPECT_EQ(world.Get3DEngine(), nullptr);
  EXPECT_TRUE(fake::IsAllZero(world.GetpftEngine(), sizeof(PFT_ENGINE)));
}

TEST(WorldConstruction, DestructorTracesTheStackDepth) {
  struct Case {
    uint32_t depth;
    const char* line;
  };
  // The larger depths are divided by 1024: 5000 gives 4.88, printed as 4.9, and 150000 gives
  // 146.48, printed as 146 without a decimal. The raw number follows in brackets.
  const Case cases[] = {
      {0, "# Stack depth max = 0.0 o (0 o)\n"},
      {5000, "# Stack depth max = 4.9 Ko (5000 o)\n"},
      {150000, "# Stack depth max = 146 Ko (150000 o)\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string log = dir.File("log.txt");
    {
      // The inner scope makes the destructor run, and so write its line, before the log is read.
      // The line is the whole file, so a successful SetParameters writes nothing.
      CWorld world;
      ASSERT_EQ(world.SetParameters(nullptr, nullptr, nullptr, nullptr, nullptr, log.c_str()),
                RESULT_OK);
      world.GetSharedInfos()->m_dwStackDepthMax = c.depth;
    }
    EXPECT_EQ(fake::ReadAll(log), c.line);
  }
}

TEST(StackProbe, RaisesTheMaximumOnlyForADeeperPositiveDepth) {
  alignas(16) uint8_t stack[256];
  struct Case {
    const char* name;
    bool hasBase;
    size_t local;  // offset of the local inside stack; the base sits at offset 128
    uint32_t before;
    uint32_t after;
  };
  // Depth is the base address minus the local's address, since the stack grows downwards. Offset
  // 28 gives 128 - 28 = 100, which beats 40; offset 100 gives 28, which does not. Offset 200 lies
  // above the base and would give -72, which must not turn into a huge unsigned depth.
  const Case cases[] = {
      {"deeper raises", true, 28, 40, 100},
      {"shallower keeps", true, 100, 40, 40},
      {"same address ignored", true, 128, 0, 0},
      {"local above the base ignored", true, 200, 0, 0},
      {"no base yet", false, 28, 0, 0},
  };
  for (const Case& c : cases) {
    SHARED_INFOS shared = {};
    shared.m_pStackBase = c.hasBase ? &stack[128] : nullptr;
    shared.m_dwStackDepthMax = c.before;
    eStackProbeAt(&shared, &stack[c.local]);
    EXPECT_EQ(shared.m_dwStackDepthMax, c.after) << c.name;
  }
  // A null record has to be tolerated; there is nothing to compare.
  eStackProbeAt(nullptr, &stack[0]);
}

// Uses up a known minimum of stack per level. Without noinline the levels could be merged into one
// frame, and the volatile bytes keep the array from being dropped.
__attribute__((noinline)) void ProbeNested(SHARED_INFOS* shared, int levels) {
  volatile uint8_t padding[64] = {};
  if (levels > 0)
    ProbeNested(shared, levels - 1);
  else
    eStackProbe(shared);
  // Work after the inner call keeps it from becoming a tail call, which would reuse the same
  // frame.
  padding[0] = padding[1];
}

TEST(StackProbe, MeasuresTheCallersStackBelowTheBase) {
  SHARED_INFOS shared = {};
  // A local of this test serves as the base, so the frames of the functions called below lie at
  // lower addresses.
  const uint8_t base = 0;
  shared.m_pStackBase = const_cast<uint8_t*>(&base);
  ProbeNested(&shared, 8);
  const uint32_t deep = shared.m_dwStackDepthMax;
  // Levels 8 down to 0 make nine frames of at least 64 bytes, so more than 512 is certain. The
  // upper limit of 1 MiB catches a difference taken the wrong way round, which would wrap to a
  // huge value.
  EXPECT_GT(deep, 8u * 64u);
  EXPECT_LT(deep, 1u << 20);
  // A shallower chain must leave the maximum as it was.
  ProbeNested(&shared, 1);
  EXPECT_EQ(shared.m_dwStackDepthMax, deep);
}

class WorldParameters : public ::testing::Test {
 protected:
  TempDir m_dir;
  std::string m_log = m_dir.File("log.txt");
  std::string m_package = m_dir.File("Brivanta.res.pak");
  // The temporary stream closes at once, so the content is on disk before a test opens the
  // package.
  void SetUp() override { std::ofstream(m_package) << "package"; }
};

TEST_F(WorldParameters, StoresEverythingAndOpensThePackage) {
  CWorld world;
  CUtilsParameters engine, appli;
  // A lambda without captures converts to a plain function pointer, which is what the record
  // stores.
  const auto staticLookup = [](const char*, _RES_STATIC*) { return RESULT_OK; };
  ASSERT_EQ(world.SetParameters(&engine, &appli, staticLookup, m_package.c_str(), NoLookup,
                                m_log.c_str()),
            RESULT_OK);
  const SHARED_INFOS* const shared = world.GetSharedInfos();
  EXPECT_EQ(shared->m_pEngineParameters, &engine);
  EXPECT_EQ(shared->m_pAppliParameters, &appli);
  EXPECT_EQ(shared->m_pfnGetResStatic, static_cast<PFN_GET_RES_STATIC>(staticLookup));
  EXPECT_EQ(shared->m_pfnGetResPacker, &NoLookup);
  EXPECT_STREQ(shared->m_szTraceFile, m_log.c_str());
  ASSERT_NE(shared->m_resPacker.m_pFile, nullptr);
  // Eight zeroed bytes for seven letters leave a terminator for the string comparison. Reading the
  // first letters also shows that the file is open for reading and stands at its start.
  char head[8] = {};
  EXPECT_EQ(fread(head, 1, 7, shared->m_resPacker.m_pFile), 7u);
  EXPECT_STREQ(head, "package");
}

// A missing path or lookup is no error: the call succeeds, and no package is opened.
TEST_F(WorldParameters, OpensNothingWithoutBothPathAndLookup) {
  struct Case {
    const char* name;
    const char* path;
    PFN_GET_RES_PACKER lookup;
  };
  const Case cases[] = {
      {"no path", nullptr, NoLookup},
      {"no lookup", m_package.c_str(), nullptr},
  };
  for (const Case& c : cases) {
    CWorld world;
    EXPECT_EQ(world.SetParameters(nullptr, nullptr, nullptr, c.path, c.lookup, m_log.c_str()),
              RESULT_OK)
        << c.name;
    EXPECT_EQ(world.GetSharedInfos()->m_resPacker.m_pFile, nullptr) << c.name;
  }
  // Both worlds append to the same log. Only their two destructor lines are there, so neither
  // skipped package was traced as a failure.
  EXPECT_EQ(fake::ReadAll(m_log), "# Stack depth max = 0.0 o (0 o)\n"
                                  "# Stack depth max = 0.0 o (0 o)\n");
}

TEST_F(WorldParameters, AMissingOrRefusedPackageIsTracedAndKeepsTheRest) {
  const auto expectRefused = [&](const std::string& package) {
    // Each world appends its stack line when it is destroyed, so the log is emptied before the
    // next refusal is checked.
    std::ofstream(m_log, std::ios::trunc).flush();
    CWorld world;
    CUtilsParameters engine;
    EXPECT_EQ(world.SetParameters(&engine, nullptr, nullptr, package.c_str(), NoLookup,
                                  m_log.c_str()),
              RESULT_FAILED);
    const SHARED_INFOS* const shared = world.GetSharedInfos();
    EXPECT_EQ(shared->m_resPacker.m_pFile, nullptr);
    EXPECT_EQ(shared->m_pEngineParameters, &engine);
    EXPECT_EQ(shared->m_pfnGetResPacker, &NoLookup);
    EXPECT_STREQ(shared->m_szTraceFile, m_log.c_str());
    // The world is still alive here, so its destructor line is not yet in the file and the failure
    // line stands alone.
    EXPECT_EQ(fake::ReadAll(m_log), "# CWorld::SetParameters failed! (\"" + package + "\")\n");
  };
  expectRefused(m_dir.File("missing.pak"));
  // Things that exist but are not regular files must be refused and traced just like a missing
  // one.
  ForEachNonRegularFile("Brivanta.res.pak",
                     [&](const NON_REGULAR_FILE&, const TempDir&, const std::string& package) {
                       expectRefused(package);
                     });
}

TEST_F(WorldParameters, ReopeningAndDestructionCloseThePackage) {
  // Taken before a world exists, as the count to which the process must return at the end.
  const size_t before = OpenDescriptors();
  const std::string second = m_dir.File("second.pak");
  std::ofstream(second) << "second";
  {
    CWorld world;
    ASSERT_EQ(world.SetParameters(nullptr, nullptr, nullptr, m_package.c_str(), NoLookup,
                                  nullptr),
              RESULT_OK);
    EXPECT_EQ(OpenDescriptors(), before + 1);
    ASSERT_EQ(world.SetParameters(nullptr, nullptr, nullptr, second.c_str(), NoLookup, nullptr),
              RESULT_OK);
    // Still one more than at the start: the second call closed the first package before or after
    // opening its own. The read below shows that the stream now belongs to the new file.
    EXPECT_EQ(OpenDescriptors(), before + 1);
    char head[7] = {};
    EXPECT_EQ(fread(head, 1, 6, world.GetSharedInfos()->m_resPacker.m_pFile), 6u);
    EXPECT_STREQ(head, "second");
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

// The buffer needs room for the terminator, so MAX_PATH_LENGTH - 1 characters is the longest path
// accepted. A longer one is refused, not cut.
TEST_F(WorldParameters, TracePathMustFitItsBuffer) {
  const std::string folder = m_dir.Path() + "/";
  struct Case {
    size_t length;
    int32_t result;
  };
  for (const Case& c : {Case{MAX_PATH_LENGTH - 1, RESULT_OK}, Case{MAX_PATH_LENGTH, RESULT_FAILED},
                        Case{2 * MAX_PATH_LENGTH, RESULT_FAILED}}) {
    // Pads with x up to exactly the wanted length, counting the folder.
    const std::string path = folder + std::string(c.length - folder.size(), 'x');
    const std::string log = m_dir.File("log" + std::to_string(c.length));
    CWorld world;
    // A short log is set first, so a refused path has an earlier one to fall back on and its
    // failure line a place to go.
    ASSERT_EQ(world.SetParameters(nullptr, nullptr, nullptr, nullptr, nullptr, log.c_str()),
              RESULT_OK);
    EXPECT_EQ(world.SetParameters(nullptr, nullptr, nullptr, m_package.c_str(), NoLookup,
                                  path.c_str()),
              c.result)
        << c.length;
    const SHARED_INFOS* const shared = world.GetSharedInfos();
    if (c.result == RESULT_OK) {
      EXPECT_EQ(std::string(shared->m_szTraceFile), path);
      EXPECT_NE(shared->m_resPacker.m_pFile, nullptr);
    } else {
      // Refused whole: the previous log keeps receiving the lines, no package is opened.
      EXPECT_STREQ(shared->m_szTraceFile, log.c_str());
      EXPECT_EQ(shared->m_resPacker.m_pFile, nullptr);
      EXPECT_EQ(fake::ReadAll(log), "# CWorld::SetParameters failed! (\"" + path + "\")\n");
    }
  }
}

class WorldDevices : public ::testing::Test {
 protected:
  void SetUp() override { fake::Recorder::Reset(); }
};

// Slot 0 of a kind is its default triple. The triples put in renderer slot 3 and audio slot 1 are
// there in each case to show that they are passed over. The renderer is listed before the audio,
// so it takes the place when there is room for one.
TEST_F(WorldDevices, EnumeratesTheDefaultTripleOfEachAskedKind) {
  struct Case {
    const char* name;
    bool renderer;  // the OpenGL ES triple registered
    bool audio;     // the default audio triple registered
    uint32_t max;
    uint32_t kinds;
    uint32_t count;
    const char* first;  // name in record 0 when count > 0
  };
  const Case cases[] = {
      {"every kind, OpenGL ES only", true, false, 10, 0x0F000000, 1, "OpenGLES 1.1"},
      {"no kind asked", true, false, 10, 0, 0, nullptr},
      {"room for none", true, false, 0, 0x0F000000, 0, nullptr},
      {"renderer and audio", true, true, 10, 0x0F000000, 2, "OpenGLES 1.1"},
      {"room for one", true, true, 1, 0x0F000000, 1, "OpenGLES 1.1"},
      {"audio only asked", true, true, 10, DEVICE_TYPE_AUDIO, 1, "Default OS Audio"},
      {"nothing registered", false, false, 10, 0x0F000000, 0, nullptr},
  };
  // A pattern other than zero shows which entries were written: cleared ones become zero and
  // untouched ones keep it.
  ENUM_DEVICE filler;
  memset(&filler, 0xAB, sizeof(filler));
  for (const Case& c : cases) {
    CWorld world;
    PFT_ENGINE* const table = world.GetpftEngine();
    if (c.renderer) table->m_tabRenderer[PFT_RENDERER_OPENGLES] = fake::RendererTriple();
    if (c.audio) table->m_tabAudio[0] = fake::AudioTriple();
    // Non-default triples are never enumerated.
    table->m_tabRenderer[3] = fake::RendererTriple();
    table->m_tabAudio[1] = fake::AudioTriple();

    // One entry more than the largest max of 10, so the last serves as a guard against writing
    // past the end.
    ENUM_DEVICE list[11];
    for (ENUM_DEVICE& device : list) device = filler;
    EXPECT_EQ(world.EnumDevices(list, c.max, c.kinds, nullptr), c.count) << c.name;
    // Entries from the count up to max must be zero, not left as they were. With a max of 0 the
    // size is 0 and nothing is compared.
    EXPECT_TRUE(fake::IsAllZero(&list[c.count], sizeof(ENUM_DEVICE) * (c.max - c.count)))
        << c.name;
    EXPECT_EQ(memcmp(&list[10], &filler, sizeof(filler)), 0) << c.name;
    if (c.count > 0) {
      EXPECT_STREQ(list[0].m_szName, c.first) << c.name;
    }
    if (c.count == 2) {
      EXPECT_STREQ(list[1].m_szName, "Default OS Audio") << c.name;
    }
  }
}

TEST_F(WorldDevices, FailingInformationEntryStillCountsAndNullListFillsNothing) {
  CWorld world;
  world.GetpftEngine()->m_tabRenderer[PFT_RENDERER_OPENGLES] = fake::RendererTriple();
  // A failing information entry does not remove the device: it is counted and its name is still
  // present.
  fake::Recorder::Get().results["GetInfos"] = RESULT_FAILED;
  ENUM_DEVICE list[2];
  EXPECT_EQ(world.EnumDevices(list, 2, 0x0F000000, nullptr), 1u);
  EXPECT_STREQ(list[0].m_szName, "OpenGLES 1.1");
  EXPECT_EQ(world.EnumDevices(nullptr, 2, 0x0F000000, nullptr), 0u);
}

// Fields other than the type and the position are left at zero.
OS_MESSAGE Touch(uint16_t type, float x, float y) {
  OS_MESSAGE message = {};
  message.m_wType = type;
  message.m_fX = x;
  message.m_fY = y;
  return message;
}

TEST(WorldTouch, PositionIsTurnedInTheLandscapeOrientations) {
  struct Case {
    ORIENTATION orientation;
    float x, y;
  };
  // In both landscape orientations the stored position is (y, height - x): the touch (100, 50)
  // with height 480 becomes (50, 480 - 100) = (50, 380). The two portrait orientations keep it as
  // it is.
  const Case cases[] = {
      {ORIENTATION_PORTRAIT, 100, 50},
      {ORIENTATION_PORTRAIT_UPSIDE_DOWN, 100, 50},
      {ORIENTATION_LANDSCAPE_MINUS_90, 50, 380},
      {ORIENTATION_LANDSCAPE_PLUS_90, 50, 380},
  };
  for (const Case& c : cases) {
    for (const uint16_t type : {OS_MESSAGE_MOUSE_DOWN, OS_MESSAGE_MOUSE_MOVE}) {
      CWorld world;
      SHARED_INFOS* const shared = world.GetSharedInfos();
      shared->m_eOrientation = c.orientation;
      shared->m_wHeight = 480;
      OS_MESSAGE message = Touch(type, 100, 50);
      // The world was not loaded, so the result is a failure, yet the touch state is updated all
      // the same.
      EXPECT_EQ(world.IncomingOSMessage(&message), RESULT_FAILED);
      EXPECT_FLOAT_EQ(shared->m_fTouchX, c.x) << c.orientation << " " << type;
      EXPECT_FLOAT_EQ(shared->m_fTouchY, c.y) << c.orientation << " " << type;
      // Holds for the move as well: a move on a fresh world marks the touch as down without a
      // press before it.
      EXPECT_EQ(shared->m_bTouchDown, 1);
      EXPECT_EQ(shared->m_bTouchReleased[0], 0);
    }
  }
}

TEST(WorldTouch, ReleaseSetsTheOneShotAndOtherTypesChangeNothing) {
  CWorld world;
  SHARED_INFOS* const shared = world.GetSharedInfos();
  OS_MESSAGE down = Touch(OS_MESSAGE_MOUSE_DOWN, 10, 20);
  OS_MESSAGE up = Touch(OS_MESSAGE_MOUSE_UP, 300, 400);
  world.IncomingOSMessage(&down);
  EXPECT_EQ(world.IncomingOSMessage(&up), RESULT_FAILED);
  EXPECT_EQ(shared->m_bTouchDown, 0);
  EXPECT_EQ(shared->m_bTouchReleased[0], 1);
  // The release came with (300, 400), but the position stays that of the press: a release does not
  // move the touch.
  EXPECT_FLOAT_EQ(shared->m_fTouchX, 10);
  EXPECT_FLOAT_EQ(shared->m_fTouchY, 20);

  // A press after the release in the same frame keeps the release pending.
  OS_MESSAGE again = Touch(OS_MESSAGE_MOUSE_DOWN, 30, 40);
  world.IncomingOSMessage(&again);
  EXPECT_EQ(shared->m_bTouchDown, 1);
  EXPECT_EQ(shared->m_bTouchReleased[0], 1);

  // The whole record is compared byte for byte, so a change to any member by an unknown type or a
  // null message would show.
  SHARED_INFOS before;
  memcpy(&before, shared, sizeof(before));
  for (const uint16_t type : {uint16_t{3}, uint16_t{0xFFFF}}) {
    OS_MESSAGE other = Touch(type, 1, 2);
    EXPECT_EQ(world.IncomingOSMessage(&other), RESULT_FAILED);
  }
  EXPECT_EQ(world.IncomingOSMessage(nullptr), RESULT_FAILED);
  EXPECT_EQ(memcmp(&before, shared, sizeof(before)), 0);
}

}  // namespace
