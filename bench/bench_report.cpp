// The spreadsheet report of a series of 30 data files of 100,000 samples each, end to end (what
// the window shows, the sheets, the charts, the pictures, the .xlsx written atomically), beside
// the time to write the same cells' numbers and texts as plain text lines.
#include "bench/ratio_reporter.h"
#include "analysis/coastfit_loader.h"
#include "analysis/frm_tabchild.h"
#include "analysis/series/series_window.h"
#include "bench/series_files.h"
#include "diagram/diagram_panel.h"
#include "numbers/numbers.h"
#include "platform/fakes.h"
#include "platform/textfile.h"
#include "report/report_command.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

namespace {

constexpr int kFiles = 30;
constexpr int kSamples = 100000;

// The window of the series, calculated, in ten groups of three, every curve ticked.
struct Fixture {
    bench::ScratchFolder dir{"tw-bench-report"};
    platform::ScopedFakes fakes;
    analysis::FrmTabchild window;

    Fixture()
    {
        analysis::setCoastfitPath(QCoreApplication::applicationDirPath() + "/libCoastfit.so");
        analysis::setReportCommand(report::cmdExcel_Click);
        if (!dir.ok()) giveUp("no scratch folder");
        const std::string series = bench::writeSeries(dir.path(), kFiles, kSamples);
        window.resize(800, 646);
        window.show();
        if (!analysis::ctsOpen(window, QString::fromStdString(series))) giveUp("the series did not open");
        window.cmbLambda->setCurrentIndex(4);
        window.cmbLambda_Click();
        window.cmdDLLNEW_Click();
        for (int g = 0; g < kFiles / 3; ++g) {
            for (int i = 0; i < 3; ++i) window.lstAverageData->item(3 * g + i)->setCheckState(Qt::Checked);
            window.cmdAverageConnect->click();
        }
        for (int i = 0; i < 2 * kFiles; ++i) window.framedia->chk(i)->setChecked(true);
        QApplication::processEvents();
        if (!fakes.messages.shown.empty()) giveUp(fakes.messages.last().text);
    }
    [[noreturn]] void giveUp(const std::string& why)
    {
        std::fprintf(stderr, "bench window: %s\n", why.c_str());
        dir.remove();
        std::exit(1);
    }
};

// Made at the first benchmark and gone before the application is.
std::unique_ptr<Fixture> theFixture;
Fixture& fixture()
{
    if (!theFixture) theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

void BM_ReportEndToEnd(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString path = QString::fromStdString((f.dir.path() / "report.xlsx").string());
    for (auto _ : state) {
        f.fakes.files.answer(path);
        f.window.cmdExcel->click();
        if (!f.fakes.messages.shown.empty()) state.SkipWithError(f.fakes.messages.last().text.c_str());
    }
    std::error_code ec;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(f.dir.path() / "report.xlsx", ec));
}
BENCHMARK(BM_ReportEndToEnd)->Unit(benchmark::kMillisecond)->Apply(bench::minTime<2.0>);

// The cells of the same report, each as "cell<TAB>value" on a line of text, written as the
// program writes its text files.
void BM_SameCellsAsPlainText(benchmark::State& state)
{
    Fixture& f = fixture();
    const report::ReportBuild build = report::buildReport(report::reportInput(f.window));
    const std::string path = (f.dir.path() / "report.txt").string();
    for (auto _ : state) {
        std::string text;
        for (int s = 0; s < build.workbook.sheetCount(); ++s) {
            const platform::Worksheet& sheet = build.workbook.sheetAt(s);
            text += sheet.name() + "\r\n";
            for (const auto& [at, cell] : sheet.cells()) {
                const platform::CellValue v = cell.value();
                if (v.kind == platform::CellValue::Kind::Empty) continue;
                text += platform::columnName(at.col) + std::to_string(at.row + 1) + '\t' + (v.isNumber() ? numbers::numberToText(v.number) : v.text) + "\r\n";
            }
        }
        if (!platform::writeFileAtomic(path, platform::encodeForReaders(text)).ok) state.SkipWithError("text not written");
    }
}
BENCHMARK(BM_SameCellsAsPlainText)->Unit(benchmark::kMillisecond)->Apply(bench::asFound);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::RatioReporter reporter;
    reporter.run(argc, argv);
    reporter.printRatio("report against the plain text of its cells", "BM_ReportEndToEnd", "BM_SameCellsAsPlainText",
                        " (target: the report under 2000 ms)");
    theFixture.reset();
    analysis::setReportCommand({});
    return reporter.exitCode();
}
