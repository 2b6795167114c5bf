#pragma once
// A console reporter that keeps each benchmark's CPU time per iteration, by function name,
// for the ratios the benchmarks print (the median's, with --benchmark_repetitions): the machine is
// shared, and wall time would count other processes' turns.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Run with repetitions, a benchmark is kept by its median, which comes after the
            // single repetitions; the other aggregates (mean, deviation) are no times.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            times[run.run_name.function_name] = run.GetAdjustedCPUTime();
            manualTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    // What a benchmark run with UseManualTime measured itself (for work in child processes,
    // whose CPU time the thread's clock does not see).
    std::map<std::string, double> manualTimes;
};
