// Parsing a data file of 1,000,000 samples into the window state, beside a baseline that only
// converts the same sample lines to doubles with std::from_chars; and opening that file in an
// offscreen analysis window end to end.
#include "bench/ratio_reporter.h"
#include "analysis/core/ctd_reader.h"
#include "analysis/frm_tabchild.h"
#include "numbers/numbers.h"
#include "platform/fakes.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The samples fill the lines after the 30 header lines.
constexpr int kSamples = 1000000;

const std::string& fileBytes()
{
    // Built once in a static and shared by all three benchmarks, so building it is not timed.
    static const std::string bytes = [] {
        std::string out;
        // Thirty fixed header lines, each ending in CRLF like the sample lines.
        const char* header[30] = {"Bench", "1.1.2020", "10:00", "Car", "Tester", "0", "1000030", "1.5", "40",
                                  "1000000", "1", "0", "0.001", "0", "1500", "1545", "1.013", "20", "2.1",
                                  "cfg", "wx", "road", "0", "0", "0", "0", "0", "0", "0", "0"};
        for (const char* h : header) {
            out += h;
            out += "\r\n";
        }
        for (int j = 0; j < kSamples; ++j) {
            // A decaying curve plus an offset repeating every seven samples, written through
            // numbers::numberToText so the text is in the program's number format.
            out += numbers::numberToText(40.0 * std::exp(-j * 1e-6) + 0.123456 * (j % 7));
            out += "\r\n";
        }
        return out;
    }();
    return bytes;
}

void BM_ParseDataFile(benchmark::State& state)
{
    const std::string& bytes = fileBytes();
    for (auto _ : state) {
        // A fresh state on each pass, so every parse starts from empty data.
        state::TabchildData data;
        const analysis::DataFileRead r = analysis::parseDataFile(bytes, data);
        // A refused file marks the run as skipped instead of timing a failed parse.
        if (!r.ok) state.SkipWithError("refused");
        benchmark::DoNotOptimize(data.velocitySamples.data());
    }
}
BENCHMARK(BM_ParseDataFile)->Unit(benchmark::kMillisecond)->Apply(bench::asFound);

void BM_FromCharsBaseline(benchmark::State& state)
{
    const std::string& bytes = fileBytes();
    for (auto _ : state) {
        // One slot more than the samples because k is raised before use, filling slots 1 to
        // kSamples and leaving slot 0 unused.
        std::vector<double> values(kSamples + 1);
        const char* p = bytes.data();
        const char* end = p + bytes.size();
        int line = 0, k = 0;
        while (p < end) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            const char* stop = nl ? nl : end;
            // A trailing CR is cut off, so from_chars sees only the number.
            const char* last = stop > p && stop[-1] == '\r' ? stop - 1 : stop;
            if (++line > 30 && k < kSamples) std::from_chars(p, last, values[static_cast<std::size_t>(++k)]);
            // After the last line without a newline, p jumps to the end and the loop stops.
            p = nl ? nl + 1 : end;
        }
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_FromCharsBaseline)->Unit(benchmark::kMillisecond)->Apply(bench::asFound);

void BM_OpenWindowEndToEnd(benchmark::State& state)
{
    // The directory and the file written into it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("million.ctd"));
    {
        QFile f(path);
        // Returning here ends the benchmark before its loop when the file cannot be written.
        if (!f.open(QIODevice::WriteOnly)) return state.SkipWithError("cannot write");
        f.write(fileBytes().data(), static_cast<qint64>(fileBytes().size()));
    }
    platform::ScopedFakes fakes;
    for (auto _ : state) {
        // A new window on each pass, destroyed at the end of the pass, so every open starts from a
        // fresh window.
        analysis::FrmTabchild window;
        window.resize(800, 646);
        window.show();
        if (!window.ctdOpen(path)) state.SkipWithError("open failed");
        QApplication::processEvents();  // the first paint of the grids and the diagram
        benchmark::DoNotOptimize(window.data.velocitySamples.data());
    }
}
BENCHMARK(BM_OpenWindowEndToEnd)->Unit(benchmark::kMillisecond)->Apply(bench::iterations<3>);

}  // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is the default, so the benchmarks run without a display; a value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::RatioReporter reporter;
    reporter.run(argc, argv);
    // Prints the parse time as a multiple of the bare conversion pass, with the target beside it.
    reporter.printRatio("parse against a from_chars pass", "BM_ParseDataFile", "BM_FromCharsBaseline", " (target within 1.5)");
    return reporter.exitCode();
}
