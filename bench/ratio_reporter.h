#pragma once
// Console output of the benchmarks, keeping each run's time per iteration by name, so that
// main() can print the ratio of a measurement to its baseline measured in the same run. Every
// benchmark prints its ratios in the one form of printRatio, and main() returns exitCode():
// a ratio that could not be printed (a benchmark that failed, or never ran) fails the run.
//
// A brief run (TW_BENCH_BRIEF=1 in the environment, as the ctest of each benchmark sets it)
// runs every benchmark for one iteration on its full data: enough to show that it runs to its
// end and prints its ratios, though its times then mean nothing. The benchmarks take their
// timing through minTime, iterations and asFound, which give way to it.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace bench {

inline bool briefRun()
{
    const char* brief = std::getenv("TW_BENCH_BRIEF");
    return brief && *brief && std::string(brief) != "0";
}

// For ->Apply: iterations for at least `seconds`; one in a brief run.
template <double seconds>
void minTime(benchmark::internal::Benchmark* b)
{
    if (briefRun()) b->Iterations(1);
    else b->MinTime(seconds);
}
// For ->Apply: `n` iterations; one in a brief run.
template <int n>
void iterations(benchmark::internal::Benchmark* b)
{
    b->Iterations(briefRun() ? 1 : n);
}
// For ->Apply: as many iterations as the library finds it needs; one in a brief run.
inline void asFound(benchmark::internal::Benchmark* b)
{
    if (briefRun()) b->Iterations(1);
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Runs the benchmarks the command line names (all by default), keeping their times.
    void run(int& argc, char** argv)
    {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks(this);
        benchmark::Shutdown();
    }

    // A run is kept under its function name and arguments ("redraw/1000"), whatever timing it had.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !r.error_occurred) {
                benchmark::BenchmarkName name = r.run_name;
                name.min_time.clear();
                name.min_warmup_time.clear();
                name.iterations.clear();
                times_[name.str()] = {r.GetAdjustedRealTime(), r.time_unit};
            }
        ConsoleReporter::ReportRuns(runs);
    }

    // "<what>: <measured> against <baseline>, ratio <measured / baseline><note>", both times in
    // the measured benchmark's unit. Without both times, or a baseline that took none, it says
    // so on the error stream and the run fails.
    void printRatio(const std::string& what, const std::string& measured, const std::string& baseline,
                    const std::string& note = {})
    {
        const auto m = times_.find(measured);
        const auto b = times_.find(baseline);
        double base = 0;
        if (m != times_.end() && b != times_.end())
            base = b->second.value / benchmark::GetTimeUnitMultiplier(b->second.unit) *
                   benchmark::GetTimeUnitMultiplier(m->second.unit);
        if (!(base > 0)) {
            const std::string line = what + ": no ratio, " + measured + " or " + baseline + " did not run to its end\n";
            std::fputs(line.c_str(), stderr);
            failed_ = true;
            return;
        }
        const Time& t = m->second;
        const std::string unit = std::string(" ") + benchmark::GetTimeUnitString(t.unit);
        const std::string line = what + ": " + fixed(t.value) + unit + " against " + fixed(base) + unit + ", ratio " +
                                 fixed(t.value / base) + note + "\n";
        std::fputs(line.c_str(), stdout);
        std::fflush(stdout);
    }

    int exitCode() const { return failed_ ? 1 : 0; }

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
    bool failed_ = false;
};

}  // namespace bench
