// The import of a 200,000-row velocity text file ("t;v", decimal comma, km/h): the decimal-comma
// rewrite, the statistics and the data-file text, beside a baseline that converts the same
// velocities with std::from_chars and writes them with std::to_chars. The ratio of the two is
// what to watch.
#include "bench/ratio_reporter.h"
#include "import/core/ctd_writer.h"
#include "import/core/text_import.h"
#include "numbers/numbers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Two header lines come before these rows, so rows() holds 200,002 lines.
constexpr int kRows = 200000;

// Built once, on the first call, by the static lambda; every later call returns that same vector.
// Each row reads "t;v". The time t is i * 0.001, formatted with three decimals. The velocity v
// falls from 120 along exp(-i * 5e-6), plus a ripple of 0.01 * (i % 5). In both, the formatted
// points become commas.
const std::vector<std::string>& rows()
{
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> out{"Bench run", "t [s];v [km/h]"};
        for (int i = 0; i < kRows; ++i) {
            std::string t = numbers::formatNumber(i * 0.001, "0.000");
            // Worked example: i = 0 gives 120. The last row, i = 199999, gives 120 *
            // exp(-0.999995), about 44.15, plus 0.04 since 199999 % 5 is 4.
            std::string v = numbers::formatNumber(120.0 * std::exp(-i * 5e-6) + 0.01 * (i % 5), "0.00");
            for (char& c : t) if (c == '.') c = ',';
            for (char& c : v) if (c == '.') c = ',';
            out.push_back(t + ";" + v);
        }
        return out;
    }();
    return lines;
}

void BM_ImportAndWrite(benchmark::State& state)
{
    for (auto _ : state) {
        importer::ImportState s;
        // The conversion from rows() runs once. The assignment below gives every iteration its own
        // copy, so each iteration starts from the rows as rows() built them.
        static const importer::ImportLines lines = rows();  // as the import holds them once read
        s.importLines = lines;
        s.importLineCount = static_cast<std::int32_t>(s.importLines.size());
        // Two header rows, matching the two header lines rows() puts first.
        s.headerRows = 2;
        s.timeColumn = 1;
        s.separatorCode = 1;
        s.velocityUnit = 1;
        importer::applyDecimalComma(s.importLines, s.importLineCount, s.headerRows);
        const auto stats = importer::importStatistics(s.importLines, s.importLineCount, s.headerRows, s.timeColumn, s.separatorCode);
        s.minVelocity = stats.minVelocity;
        s.maxVelocity = stats.maxVelocity;
        // The 30 header texts of the data file, all "0".
        std::array<std::string, 30> header;
        header.fill("0");
        const std::string text = importer::ctdFileText(header, s);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_ImportAndWrite)->Unit(benchmark::kMillisecond)->Apply(bench::asFound);

// Copies the rows every iteration, because the comma rewrite below changes them in place. It skips
// the two header lines, reads the velocity after the ';' and keeps its range. It then writes v /
// 3.6 with 15 significant digits and a CRLF line end.
void BM_FromCharsBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<std::string> lines = rows();
        std::string out;
        // Every velocity in rows() lies between 0 and 1e9, so the first row replaces both bounds.
        double lo = 1e9, hi = 0;
        for (std::size_t i = 2; i < lines.size(); ++i) {
            std::string& row = lines[i];
            for (char& c : row) if (c == ',') c = '.';
            const std::size_t p = row.find(';');
            double v = 0;
            std::from_chars(row.data() + p + 1, row.data() + row.size(), v);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            char buf[32];
            // Worked example: 120 km/h / 3.6 = 33.333... m/s, written as 33.3333333333333.
            auto r = std::to_chars(buf, buf + sizeof buf, v / 3.6, std::chars_format::general, 15);
            out.append(buf, r.ptr);
            out += "\r\n";
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(lo + hi);
    }
}
BENCHMARK(BM_FromCharsBaseline)->Unit(benchmark::kMillisecond)->Apply(bench::asFound);

}  // namespace

// The exit code is 1 when the ratio could not be printed.
int main(int argc, char** argv)
{
    bench::RatioReporter reporter;
    reporter.run(argc, argv);
    reporter.printRatio("import and write against from_chars and to_chars", "BM_ImportAndWrite", "BM_FromCharsBaseline");
    return reporter.exitCode();
}
