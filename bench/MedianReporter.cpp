/*
 * Collects results while the benchmark library runs and answers queries about them afterwards.
 * ReportRuns fills the maps, keyed by function name, and passes the runs on to the console; the
 * query methods read only those maps, so they are of use only after a run. A recorded failure
 * outweighs a median: GoodMedian and CounterMedian then refuse the figure.
 */
#include "bench/MedianReporter.h"

#include <unistd.h>

#include <cstdio>

CMedianReporter::CMedianReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

void CMedianReporter::RunBenchmarks(int* argc, char** argv) {
  benchmark::Initialize(argc, argv);
  benchmark::RunSpecifiedBenchmarks(this);
}

// Puts its own flags right after the program name, giving program, interleaving, repetitions, then
// the caller's flags. The vector holds bare pointers, so both flag texts must live until
// RunBenchmarks returns.
void CMedianReporter::RunInterleaved(int argc, char** argv, int repetitions) {
  std::vector<char*> arguments(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  std::string repeat = "--benchmark_repetitions=" + std::to_string(repetitions);
  arguments.insert(arguments.begin() + 1, interleave);
  if (repetitions != 0) arguments.insert(arguments.begin() + 2, &repeat[0]);
  int count = static_cast<int>(arguments.size());
  RunBenchmarks(&count, arguments.data());
}

void CMedianReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // The function name leaves out suffixes such as /real_time, so callers look up the plain name.
    // Variants of one function that differ only in arguments share an entry, and the last median
    // reported stays.
    const std::string& name = run.run_name.function_name;
    m_ran.insert(name);
    // Keeps the first error of a benchmark; later ones do not replace it.
    if (run.error_occurred && m_failures.count(name) == 0)
      m_failures[name] = run.error_message.empty() ? "an error" : run.error_message;
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
      m_medians[name] = run.GetAdjustedRealTime();
      m_counterMedians[name] = run.counters;
    }
  }
  ConsoleReporter::ReportRuns(runs);
}

double CMedianReporter::Median(const char* name) const {
  double median = 0.0;
  return GoodMedian(name, &median) ? median : 0.0;
}

std::string CMedianReporter::Failure(const char* name) const {
  const auto found = m_failures.find(name);
  return found == m_failures.end() ? std::string() : found->second;
}

// Leaves *median untouched on false, so a caller's initial value survives.
bool CMedianReporter::GoodMedian(const char* name, double* median) const {
  const auto found = m_medians.find(name);
  if (found == m_medians.end() || m_failures.count(name) != 0) return false;
  *median = found->second;
  return true;
}

bool CMedianReporter::CounterMedian(const char* name, const char* counter, double* median) const {
  const auto counters = m_counterMedians.find(name);
  if (counters == m_counterMedians.end() || m_failures.count(name) != 0) return false;
  const auto found = counters->second.find(counter);
  if (found == counters->second.end()) return false;
  *median = found->second.value;
  return true;
}

// A benchmark that was never reported, for instance one filtered out, counts as no failure. A
// recorded error is printed in preference to noMedian.
bool CMedianReporter::ReportFailure(const char* name, const char* noMedian) const {
  double median = 0.0;
  if (!Ran(name) || GoodMedian(name, &median)) return true;
  const std::string failure = Failure(name);
  fprintf(stderr, "FAILED %s: %s\n", name, failure.empty() ? noMedian : failure.c_str());
  return false;
}
