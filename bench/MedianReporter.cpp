#include "bench/MedianReporter.h"

void CMedianReporter::RunBenchmarks(int* argc, char** argv) {
  benchmark::Initialize(argc, argv);
  benchmark::RunSpecifiedBenchmarks(this);
}

void CMedianReporter::RunInterleaved(int argc, char** argv) {
  // A drift of the machine then weighs on every benchmark alike; a later flag still decides.
  std::vector<char*> arguments(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + 1, interleave);
  int count = static_cast<int>(arguments.size());
  RunBenchmarks(&count, arguments.data());
}

void CMedianReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.error_occurred) m_failed.insert(run.run_name.function_name);
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
      m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
  }
  ConsoleReporter::ReportRuns(runs);
}

double CMedianReporter::Median(const char* name) const {
  if (m_failed.count(name) != 0) return 0.0;
  const auto found = m_medians.find(name);
  return found == m_medians.end() ? 0.0 : found->second;
}
