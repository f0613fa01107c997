#include "bench/MedianReporter.h"

void CMedianReporter::RunBenchmarks(int* argc, char** argv) {
  benchmark::Initialize(argc, argv);
  benchmark::RunSpecifiedBenchmarks(this);
}

void CMedianReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
      m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
  }
  ConsoleReporter::ReportRuns(runs);
}

double CMedianReporter::Median(const char* name) const {
  const auto found = m_medians.find(name);
  return found == m_medians.end() ? 0.0 : found->second;
}
