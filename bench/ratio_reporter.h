#pragma once
// Console output of the benchmarks, keeping each run's time per iteration by name, so that
// main() can print the ratio of a measurement to its baseline measured in the same run. Every
// benchmark prints its ratios in the one form of printRatio.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Runs the benchmarks the command line names (all by default), keeping their times.
    void run(int& argc, char** argv)
    {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks(this);
        benchmark::Shutdown();
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                times_[r.benchmark_name()] = {r.GetAdjustedRealTime(), r.time_unit};
        ConsoleReporter::ReportRuns(runs);
    }

    // "<what>: <measured> against <baseline>, ratio <measured / baseline><note>", both times in
    // the measured benchmark's unit; nothing unless both ran and the baseline took time.
    void printRatio(const std::string& what, const std::string& measured, const std::string& baseline,
                    const std::string& note = {}) const
    {
        const auto m = times_.find(measured);
        const auto b = times_.find(baseline);
        if (m == times_.end() || b == times_.end()) return;
        const Time& t = m->second;
        const double base = b->second.value / benchmark::GetTimeUnitMultiplier(b->second.unit) *
                            benchmark::GetTimeUnitMultiplier(t.unit);
        if (!(base > 0)) return;
        const std::string unit = std::string(" ") + benchmark::GetTimeUnitString(t.unit);
        const std::string line = what + ": " + fixed(t.value) + unit + " against " + fixed(base) + unit + ", ratio " +
                                 fixed(t.value / base) + note + "\n";
        std::fputs(line.c_str(), stdout);
        std::fflush(stdout);
    }

private:
    struct Time {
        double value = 0;
        benchmark::TimeUnit unit = benchmark::kNanosecond;
    };

    // Two decimals and a decimal point whatever the locale (Qt sets the C locale from the
    // environment, which printf follows).
    static std::string fixed(double v)
    {
        char text[384];  // room for any double in fixed form
        const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 2).ptr;
        return std::string(text, end);
    }

    std::map<std::string, Time> times_;
};

}  // namespace bench
