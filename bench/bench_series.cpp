// Opening a series of 30 data files of 100,000 samples each, and the coupled calculation over
// all 30 runs beside 30 single calculations of the same runs.
#include "analysis/series/core/series_load.h"
#include "bench/ratio_reporter.h"
#include "bench/series_files.h"
#include "solver/coastfit.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kFiles = 30;
constexpr int kSamples = 100000;

// 30 noise-free coast-downs, slightly different per run, written once into a scratch folder.
struct Fixture {
    // The folder's destructor removes it, but std::exit runs no destructor, so the failure path
    // below calls remove() itself.
    bench::ScratchFolder dir{"tw-bench-series"};
    std::string seriesPath;
    state::TabchildData data;

    // Writes the series, loads it and applies it into data. Every failure prints a line and ends
    // the process with exit code 1.
    Fixture()
    {
        if (!dir.ok()) {
            std::fprintf(stderr, "bench series: no scratch folder\n");
            std::exit(1);
        }
        seriesPath = bench::writeSeries(dir.path(), kFiles, kSamples);
        auto load = series::loadSeries(seriesPath);
        if (!load.content) {
            // A refusal may come without a message; an empty text is printed then.
            std::fprintf(stderr, "bench series refused: %s\n", load.message ? load.message->text.c_str() : "");
            dir.remove();
            std::exit(1);
        }
        series::applySeries(std::move(*load.content), data);
    }
};

// The static is built on the first call. Each benchmark calls this before its timed loop, or, in
// BM_OpenSeries, before the loop starts.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Kept across iterations. assign on the vectors keeps their capacity, so after the first iteration
// the timed loop does not grow them again.
struct Outputs {
    std::vector<double> coefficients, residuals;
    state::ColMatrix fitted;
};

// One ccoeff call over all n runs at once. With n = 30 that needs 4 * 30 + 1 = 121 coefficients,
// 31 residuals and an N x 30 fitted matrix.
void coupled(const state::TabchildData& d, Outputs& o)
{
    const int n = d.setCount, N = d.velocitySamples.rows();
    o.coefficients.assign(static_cast<std::size_t>(4 * n + 1), 0);
    o.residuals.assign(static_cast<std::size_t>(n + 1), 0);
    o.fitted.resize(N, n);
    ccoeff(d.velocitySamples.data(), N, n, d.testParameters.data(), d.sampleInterval, 1e15, 0,
           o.coefficients.data(), o.residuals.data(), o.fitted.data());
}

// The same work split into one ccoeff call per run. The outputs are sized for a single run (5
// coefficients, 2 residuals, an N x 1 fitted column), and each call overwrites what the previous
// one left.
void singles(const state::TabchildData& d, Outputs& o)
{
    const int n = d.setCount, N = d.velocitySamples.rows();
    o.coefficients.assign(5, 0);
    o.residuals.assign(2, 0);
    o.fitted.resize(N, 1);
    // Columns count from 1, run 1 to run n.
    for (int j = 1; j <= n; ++j)
        ccoeff(d.velocitySamples.column(j), N, 1, d.testParameters.column(j), d.sampleInterval, 0, 0,
               o.coefficients.data(), o.residuals.data(), o.fitted.data());
}

void BM_OpenSeries(benchmark::State& state)
{
    // The path is copied before the loop, so building the fixture is not timed.
    const std::string path = fixture().seriesPath;
    for (auto _ : state) {
        auto load = series::loadSeries(path);
        state::TabchildData d;
        series::applySeries(std::move(*load.content), d);
        series::runReferenceFit(d, &ccoeff);
        benchmark::DoNotOptimize(d.fitReference.data());
    }
}
// Three timed iterations, or one in a brief run, since each one reads all 30 files again.
BENCHMARK(BM_OpenSeries)->Unit(benchmark::kMillisecond)->Apply(bench::iterations<3>);

void BM_CoupledCalculation(benchmark::State& state)
{
    Outputs o;
    for (auto _ : state) {
        coupled(fixture().data, o);
        benchmark::DoNotOptimize(o.coefficients.data());
    }
}
BENCHMARK(BM_CoupledCalculation)->Unit(benchmark::kMillisecond)->Apply(bench::asFound);

void BM_ThirtySingleCalculations(benchmark::State& state)
{
    Outputs o;
    for (auto _ : state) {
        singles(fixture().data, o);
        benchmark::DoNotOptimize(o.coefficients.data());
    }
}
BENCHMARK(BM_ThirtySingleCalculations)->Unit(benchmark::kMillisecond)->Apply(bench::asFound);

}  // namespace

int main(int argc, char** argv)
{
    bench::RatioReporter reporter;
    reporter.run(argc, argv);
    reporter.printRatio("coupled calculation of " + std::to_string(kFiles) + " runs x " + std::to_string(kSamples) +
                            " samples against " + std::to_string(kFiles) + " single calculations",
                        "BM_CoupledCalculation", "BM_ThirtySingleCalculations");
    return reporter.exitCode();
}
