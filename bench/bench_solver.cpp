// ccoeff on 30 runs x 100,000 samples beside the least work any fit with fitted curves must do:
// read every sample once and evaluate one tan per sample. Prints the ratio of the two.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "solver/coastfit.h"

namespace {

constexpr int32_t kRuns = 30;
constexpr int32_t kSamples = 100000;
constexpr double kDt = 0.001;

// Each run occupies kSamples + 1 doubles, with samples at 1..kSamples and element 0 left at 0. The
// parameters take 6 per run, with element 0 unused. results holds 4 * 30 + 1 = 121 values and
// residuals holds 31.
struct Data {
    std::vector<double> velocities, parameters, results, residuals, fitted;
    Data()
        : velocities(static_cast<size_t>(kRuns) * (kSamples + 1)), parameters(kRuns * 6),
          results(4 * kRuns + 1), residuals(kRuns + 1), fitted(velocities.size()) {
        for (int i = 0; i < kRuns; ++i) {
            // Sample j follows sqrt(F0/k) * tan(atan(sqrt(k/F0) * v0) - sqrt(F0*k) * t / M), plus
            // a ripple of 0.005 * sin(0.37j + i). At j = 1, t is 0 and the tan term equals v0, so
            // run 0 starts at 30 + 0.005 * sin(0.37).
            const double F0 = 130 + 2 * i, k = 0.36 + 0.003 * i, M = 1500, v0 = 30;
            for (int j = 1; j <= kSamples; ++j)
                velocities[static_cast<size_t>(i) * (kSamples + 1) + j] =
                    std::sqrt(F0 / k) * std::tan(std::atan(std::sqrt(k / F0) * v0) - std::sqrt(F0 * k) * (j - 1) * kDt / M) +
                    0.005 * std::sin(0.37 * j + i);
            double* p = &parameters[static_cast<size_t>(i) * 6];
            // p[0] stays 0.
            p[1] = 1400, p[2] = M, p[3] = 1.0, p[4] = 20, p[5] = 2.2;
        }
    }
};

// Built on the first call. main() calls it before the run, so building it falls inside no
// measurement.
Data& data() {
    static Data d;
    return d;
}

void BM_ccoeff(benchmark::State& state) {
    Data& d = data();
    for (auto _ : state) {
        ccoeff(d.velocities.data(), kSamples, kRuns, d.parameters.data(), kDt, 1e3, 0, d.results.data(),
               d.residuals.data(), d.fitted.data());
        benchmark::DoNotOptimize(d.results.data());
        // The results must count as written in every iteration, so no call can be dropped as
        // unused.
        benchmark::ClobberMemory();
    }
}

void BM_baseline_read_and_tan(benchmark::State& state) {
    Data& d = data();
    for (auto _ : state) {
        double acc = 0;
        for (int i = 0; i < kRuns; ++i) {
            const double* v = &d.velocities[static_cast<size_t>(i) * (kSamples + 1)];
            // theta0 and rate are not fitted from the data. They only give each sample one tan to
            // evaluate, the fixed cost the ratio compares against.
            const double theta0 = 0.9 + 0.001 * i, rate = 0.004;
            for (int j = 1; j <= kSamples; ++j) acc += v[j] - std::tan(theta0 - rate * ((j - 1) * kDt));
        }
        benchmark::DoNotOptimize(acc);
    }
}

BENCHMARK(BM_ccoeff)->Unit(benchmark::kMillisecond)->Apply(bench::asFound);
BENCHMARK(BM_baseline_read_and_tan)->Unit(benchmark::kMillisecond)->Apply(bench::asFound);

}  // namespace

int main(int argc, char** argv) {
    // Builds the 30 x 100,000 samples before any timing starts.
    data();
    bench::RatioReporter reporter;
    reporter.run(argc, argv);
    reporter.printRatio("ccoeff against a read and one tan per sample", "BM_ccoeff", "BM_baseline_read_and_tan",
                        " (target <= 1.5)");
    return reporter.exitCode();
}
