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
  // In colour only on a terminal.
  CMedianReporter();
  // Reads the benchmark flags of the command line and runs every benchmark they select.
  void RunBenchmarks(int* argc, char** argv);
  // The same with the repetitions of all benchmarks interleaved, so that a drift of the machine
  // weighs on all alike, and, when repetitions is not 0, that many repetitions of each that
  // sets none of its own; later flags on the command line still decide.
  void RunInterleaved(int argc, char** argv, int repetitions = 0);
  void ReportRuns(const std::vector<Run>& runs) override;
  // The median of the benchmark in its time unit; 0 when it did not run or reported an error.
  double Median(const char* name) const;
  // Whether any benchmark reported an error.
  bool Failed() const { return !m_failures.empty(); }

  // Whether a run of the benchmark was reported.
  bool Ran(const char* name) const { return m_ran.count(name) != 0; }
  // The error of a run of the benchmark that failed; empty when none failed.
  std::string Failure(const char* name) const;
  // The median real time of the benchmark, when it ran, no run of it failed and it has the
  // median; else false.
  bool GoodMedian(const char* name, double* median) const;
  // The median of one of the benchmark's counters, when the benchmark ran, no run of it
  // failed and it has the median; else false.
  bool CounterMedian(const char* name, const char* counter, double* median) const;
  // Names on stderr the benchmark when it ran and failed, with its error, or has no median,
  // with noMedian; false then, else true.
  bool ReportFailure(const char* name, const char* noMedian) const;

 private:
  std::map<std::string, double> m_medians;
  std::set<std::string> m_ran;
  std::map<std::string, std::string> m_failures;
  std::map<std::string, benchmark::UserCounters> m_counterMedians;
};
