#pragma once
// The console reporter of every benchmark here, which also keeps the median real time of each
// benchmark run with repetitions, by its function name.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class CMedianReporter : public benchmark::ConsoleReporter {
 public:
  // Reads the benchmark flags of the command line and runs every benchmark they select.
  void RunBenchmarks(int* argc, char** argv);
  void ReportRuns(const std::vector<Run>& runs) override;
  // The median of the benchmark in its time unit; 0 when it did not run.
  double Median(const char* name) const;

 private:
  std::map<std::string, double> m_medians;
};
