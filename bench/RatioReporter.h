#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"

// The console report, plus the mean time of each benchmark for the program's closing ratios:
// wall-clock seconds, and the CPU seconds of the benchmark's thread.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                std::string name = run.benchmark_name();
                name = name.substr(0, name.find('/'));
                const auto iterations = static_cast<double>(run.iterations);
                seconds[name] = run.real_accumulated_time / iterations;
                cpuSeconds[name] = run.cpu_accumulated_time / iterations;
            }
        }
    }
    std::map<std::string, double> seconds;
    std::map<std::string, double> cpuSeconds;
};

// The mean seconds per iteration by benchmark name, wall-clock and CPU.
struct BenchmarkTimes {
    std::map<std::string, double> seconds;
    std::map<std::string, double> cpuSeconds;
};

// Runs the program's benchmarks with the game's log off; their times, or none when the command
// line was not understood.
inline std::optional<BenchmarkTimes> RunBenchmarkTimes(int& argc, char** argv) {
    platform::Log::SetEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return std::nullopt;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return BenchmarkTimes{reporter.seconds, reporter.cpuSeconds};
}

// The seconds of the named benchmark, 0 when it did not run.
inline double SecondsOf(const std::map<std::string, double>& seconds, const std::string& name) {
    const auto found = seconds.find(name);
    return found == seconds.end() ? 0.0 : found->second;
}

// As RunBenchmarkTimes, the wall-clock seconds only.
inline std::optional<std::map<std::string, double>> RunBenchmarks(int& argc, char** argv) {
    auto times = RunBenchmarkTimes(argc, argv);
    if (!times) {
        return std::nullopt;
    }
    return times->seconds;
}
