#pragma once
// The console reporter of every benchmark here, which also keeps the median real time of each
// benchmark run with repetitions, by its function name, and which benchmarks reported an error.

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

class CMedianReporter : public benchmark::ConsoleReporter {
 public:
  // Reads the benchmark flags of the command line and runs every benchmark they select.
  void RunBenchmarks(int* argc, char** argv);
  // The same with the repetitions of all benchmarks interleaved, unless the command line says
  // otherwise.
  void RunInterleaved(int argc, char** argv);
  void ReportRuns(const std::vector<Run>& runs) override;
  // The median of the benchmark in its time unit; 0 when it did not run or reported an error.
  double Median(const char* name) const;
  // Whether any benchmark reported an error.
  bool Failed() const { return !m_failed.empty(); }

 private:
  std::map<std::string, double> m_medians;
  std::set<std::string> m_failed;
};
