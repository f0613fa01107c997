// Short runs of the start benchmark, two repetitions of each start: a start that fails fails the
// run and leaves no figure; the starts of this process, repeated in it, all succeed and print
// their figures; the bare program shows the program's first frame.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/host/ProgramRun.h"

namespace {

ProgramResult RunBench(const std::string& filter,
                       const std::vector<std::string>& environment = {}) {
  ProgramRun run;
  return run.Run({"--benchmark_filter=" + filter, "--benchmark_repetitions=2"}, environment);
}

// The figures the benchmark prints after its table: lines ending in " ms" or holding a ratio.
std::vector<std::string> FigureLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("BM_", 0) == 0) continue;
    const bool time = line.size() > 3 && line.compare(line.size() - 3, 3, " ms") == 0;
    if (time || line.rfind("ratio", 0) == 0) lines.push_back(line);
  }
  return lines;
}

bool Shows(const std::vector<std::string>& lines, const std::string& label) {
  for (const std::string& line : lines) {
    if (line.rfind(label, 0) == 0) return true;
  }
  return false;
}

// The number that ends a figure line, before its unit.
double ValueOf(const std::string& line) {
  const std::string number = line.substr(0, line.size() - (line.back() == 's' ? 3 : 0));
  return std::stod(number.substr(number.find_last_of(' ') + 1));
}

TEST(GameStartBench, AStartThatFailsFailsTheRunAndPrintsNoFigure) {
  // No EGL vendor: no display, no start.
  const ProgramResult result = RunBench("BM_BareEglStart|BM_GameStart",
                                        {"__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json"});
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.err.find("FAILED BM_GameStart"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("FAILED BM_BareEglStart"), std::string::npos) << result.err;
  EXPECT_TRUE(FigureLines(result.out).empty()) << result.out;
}

TEST(GameStartBench, RepeatedStartsInThisProcessAllSucceedAndPrintTheirFigures) {
  const ProgramResult result = RunBench("-Program|NoShaderCache");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out.find("ERROR OCCURRED"), std::string::npos) << result.out;
  const std::vector<std::string> lines = FigureLines(result.out);
  for (const char* label : {"game start to first frame", "  first frame",
                            "bare start to first frame", "bare EGL start",
                            "ratio game start / bare start"}) {
    EXPECT_TRUE(Shows(lines, label)) << label << "\n" << result.out;
  }
  // Each stage is timed inside its start: none can come out below zero.
  for (const std::string& line : lines) EXPECT_GE(ValueOf(line), 0.0) << line;
  EXPECT_NE(result.out.find("Every frame of the run equals"), std::string::npos);
}

TEST(GameStartBench, TheBareProgramShowsTheProgramsFirstFrame) {
  const ProgramResult result = RunBench("BM_(Game|Bare)Program/");
  EXPECT_EQ(result.status, 0) << result.err;
  const std::vector<std::string> lines = FigureLines(result.out);
  EXPECT_TRUE(Shows(lines, "ratio first frame shown, game / bare")) << result.out;
  EXPECT_TRUE(Shows(lines, "ratio exit, game / bare")) << result.out;
  EXPECT_NE(result.out.find("Every frame of the run equals"), std::string::npos) << result.out;
}

}  // namespace
