#pragma once
// Prints the usual console report, then the ratio of one benchmark's time to another's.

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace rozo::bench {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With --benchmark_repetitions the median stands for the benchmark.
            if (run.run_type == Run::RT_Iteration && !medians_.count(run.run_name.function_name))
                seconds_[run.run_name.function_name] = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[run.run_name.function_name] = seconds_[run.run_name.function_name] =
                    run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints measured / baseline; returns false when either did not run.
    bool printRatio(const std::string& measured, const std::string& baseline, double target) const {
        const auto m = seconds_.find(measured), b = seconds_.find(baseline);
        if (m == seconds_.end() || b == seconds_.end()) return false;
        const double ratio = m->second / b->second;
        std::printf("ratio %s / %s: %.3f (target <= %.2f)\n", measured.c_str(), baseline.c_str(),
                    ratio, target);
        return true;
    }

  private:
    std::map<std::string, double> seconds_, medians_;
};

} // namespace rozo::bench
