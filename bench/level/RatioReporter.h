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
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration && !medians_.count(name)) {
                seconds_[name] = run.GetAdjustedRealTime();
                cpuSeconds_[name] = run.GetAdjustedCPUTime();
            }
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians_[name] = seconds_[name] = run.GetAdjustedRealTime();
                cpuSeconds_[name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints measured / baseline; returns false when either did not run. With `cpu`, of the
    // processor time the main thread used, which a busy machine stretches less than the clock.
    bool printRatio(const std::string& measured, const std::string& baseline, double target,
                    bool cpu = false) const {
        const std::map<std::string, double>& times = cpu ? cpuSeconds_ : seconds_;
        const auto m = times.find(measured), b = times.find(baseline);
        if (m == times.end() || b == times.end()) return false;
        const double ratio = m->second / b->second;
        std::printf("ratio %s / %s%s: %.3f (target <= %.2f)\n", measured.c_str(), baseline.c_str(),
                    cpu ? " in processor time" : "", ratio, target);
        return true;
    }

  private:
    std::map<std::string, double> seconds_, cpuSeconds_, medians_;
};

} // namespace rozo::bench
