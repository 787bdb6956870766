// Redraw of a series diagram: 30 runs with measured and fitted curves, the default view, into an
// offscreen 1200 x 800 picture. The large record (100,000 samples per run) is measured against
// the small one (1,000) in the same run. A redraw of the view drawn last fills the pixels its
// curves covered again: its ratio shows whether the cost follows the width. A scroll step shows
// another view at every redraw, so its curves are reduced and drawn anew: once in one run per
// pixel column, once segment by segment as the baseline of the runs. A pan step with the mouse
// in a zoomed view, and the overview picture in the data browser, are measured the same way.
// A step that reduces its curves anew grows with the record, so it is judged by its time: it is
// drawn within a frame of the screen (16 ms). The search for each column's extremes is measured
// alone, through each of its paths, against the plain loop.
#include "bench/ratio_reporter.h"
#include "diagram/core/defaults.h"
#include "diagram/core/reduce.h"
#include "diagram/axes.h"
#include "diagram/core/ticks.h"
#include "diagram/core/view.h"
#include "diagram/diagram_panel.h"
#include "diagram/overview.h"

#include <QApplication>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

state::TabchildData makeSeries(int samples)
{
    state::TabchildData d;
    const int sets = 30;
    d.setCount = sets;
    d.sampleCount = samples;
    d.sampleInterval = 100.0 / samples;  // every record 100 s long
    d.velocitySamples.resize(samples, sets);
    d.fittedVelocities.resize(samples, sets);
    for (int s = 1; s <= sets; ++s) {
        d.dataFileNames[static_cast<std::size_t>(s)] = "run" + std::to_string(s) + ".ctd";
        for (int r = 1; r <= samples; ++r) {
            const double t = (r - 1.0) / samples;
            const double fit = 30.0 - 22.0 * t + 4.0 * t * t - 0.2 * s;
            d.fittedVelocities(r, s) = fit;
            d.velocitySamples(r, s) = fit + 0.15 * std::sin(r * 0.7 + s) + 0.05 * std::sin(r * 0.031);
        }
    }
    d.headerValues.resize(25, sets);
    d.headerValues(9, 1) = "30";
    d.headerValues(8, 1) = "8";
    return d;
}

// A panel whose picture is 1200 x 800 pixels, all curves ticked, at the default view.
diagram::DiagramPanel* seriesPanel(state::TabchildData& data)
{
    auto* panel = new diagram::DiagramPanel(data, nullptr);
    panel->setlegend();
    panel->enableFittedEntries();
    for (int i = 0; i < 60; ++i) panel->chk(i)->setChecked(true);
    panel->picdiagram()->resize(1200, 800);
    panel->Resize();
    return panel;
}

// The view the scroll bars hold, drawn again as the data browser's page change asks for it.
void redraw(benchmark::State& state)
{
    state::TabchildData data = makeSeries(static_cast<int>(state.range(0)));
    std::unique_ptr<diagram::DiagramPanel> panel(seriesPanel(data));
    for (auto _ : state) {
        panel->startscr();
        QImage img = panel->picture();
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(redraw)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Apply(bench::minTime<1.0>);

// A scroll step: every redraw shows another view, so no curve can reuse its last points.
void scroll(benchmark::State& state)
{
    state::TabchildData data = makeSeries(static_cast<int>(state.range(0)));
    std::unique_ptr<diagram::DiagramPanel> panel(seriesPanel(data));
    const diagram::View v = panel->drawnView();
    int step = 0;
    for (auto _ : state) {
        panel->diastandard(v.left + (step++ % 2) * v.width / 500, v.width, v.top, v.height);
        QImage img = panel->picture();
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(scroll)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Apply(bench::minTime<1.0>);

// The same steps with the curves' points drawn segment by segment, one line per pair of
// neighbouring points: the baseline the column runs are measured against. The panel draws the
// frame of each view (its curves unticked), this the reduced curves over it.
void scroll_segments(benchmark::State& state)
{
    state::TabchildData data = makeSeries(static_cast<int>(state.range(0)));
    std::unique_ptr<diagram::DiagramPanel> panel(seriesPanel(data));
    diagram::DrawingSurface& s = *panel->picdiagram();
    const diagram::View v = panel->drawnView();
    std::vector<diagram::CurveSummary> summaries(60);
    std::vector<QColor> colours(60);
    for (int i = 0; i < 2 * data.setCount; ++i) {
        const state::ColMatrix& m = i % 2 ? data.fittedVelocities : data.velocitySamples;
        summaries[static_cast<std::size_t>(i)].build(m.column(i / 2 + 1) + 1, static_cast<std::size_t>(data.samples()));
        colours[static_cast<std::size_t>(i)] = panel->piclegend(i)->colour();
        panel->chk(i)->setChecked(false);
    }
    const double dx = data.sampleInterval * 1000.0 * diagram::kXUnitsPerMs;
    std::vector<double> xy;
    int step = 0;
    for (auto _ : state) {
        panel->diastandard(v.left + (step++ % 2) * v.width / 500, v.width, v.top, v.height);
        const QSize size = panel->picture().size();  // the frame drawn
        const QRect plot = diagram::plotRect(s, diagram::layoutAxes(s.scale(), diagram::settings().marginDivisor));
        const diagram::PixelMapping map{s.scale(), {size.width(), size.height()}};
        const diagram::ColumnEdges edges(0.0, dx, map.scaleX(plot.left()), map.scaleX(plot.right() + 1), plot.width());
        s.setClip(plot);
        for (const int fitted : {0, 1})
            for (int set = 0; set < data.setCount; ++set) {
                const auto i = static_cast<std::size_t>(2 * set + fitted);
                s.setForeColor(colours[i]);
                diagram::curvePolyline(summaries[i], edges, diagram::kYUnitsPerMps, xy);
                for (std::size_t k = 0; k + 3 < xy.size(); k += 2) s.polyline(&xy[k], 2);
            }
        s.clipOff();
        benchmark::DoNotOptimize(s.picture().constBits());
    }
}
BENCHMARK(scroll_segments)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Apply(bench::minTime<1.0>);

// A pan step: the right button held, the pointer moved, in the view after one "Zoom in"; each
// step shows another view, then the picture is drawn once, as the next paint does.
void pan(benchmark::State& state)
{
    state::TabchildData data = makeSeries(static_cast<int>(state.range(0)));
    std::unique_ptr<diagram::DiagramPanel> panel(seriesPanel(data));
    panel->cmdallplus()->click();
    diagram::Navigation& nav = panel->navigation();
    const diagram::View v = panel->drawnView();
    const double x = (v.left + v.width / 2) * diagram::kXUnitsPerMs;
    const double y = (v.top - v.height / 2) * diagram::kYUnitsPerMps;
    const double dx = v.width * diagram::kXUnitsPerMs / 300;
    const double dy = v.height * diagram::kYUnitsPerMps / 200;
    nav.mousedown(0, 2, 0, x, y);
    int step = 0;
    for (auto _ : state) {
        const double k = (step++ % 2) ? 1 : -1;
        nav.mousemove(0, 2, 0, x + k * dx, y + k * dy);
        QImage img = panel->picture();
        benchmark::DoNotOptimize(img.constBits());
    }
    nav.mouseup(0, 2, 0, x, y);
}
BENCHMARK(pan)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Apply(bench::minTime<1.0>);

// The overview picture (175 x 111 pixels) of the whole record with all 60 curves, as an
// activation draws it: the curves' summaries stand (the diagram drew first), their points are
// reduced anew (the picture's width changes by a pixel at every step).
void overview(benchmark::State& state)
{
    state::TabchildData data = makeSeries(static_cast<int>(state.range(0)));
    diagram::OverviewSurface picover;
    picover.resize(175, 111);
    std::unique_ptr<diagram::DiagramPanel> panel(seriesPanel(data));
    panel->setOverviewPicture([&picover] { return &picover; });
    int step = 0;
    for (auto _ : state) {
        picover.resize(175 - (step++ % 2), 111);
        panel->diaoverview();
        QImage img = picover.picture();
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(overview)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Apply(bench::minTime<1.0>);

// One measured curve of the large record cut into columns of the given width: 16 as the
// summary's blocks, 91 as about 1,100 pixel columns of the whole record, 2047 the longest
// column read sample by sample.
void extremes(benchmark::State& state)
{
    const auto path = static_cast<diagram::ExtremesPath>(state.range(0));
    const auto width = static_cast<std::size_t>(state.range(1));
    std::vector<double> v(100000);
    for (std::size_t r = 1; r <= v.size(); ++r) {
        const double t = (r - 1.0) / static_cast<double>(v.size());
        v[r - 1] = 30.0 - 22.0 * t + 4.0 * t * t + 0.15 * std::sin(r * 0.7) + 0.05 * std::sin(r * 0.031);
    }
    for (auto _ : state) {
        std::size_t sum = 0;
        for (std::size_t a = 0; a + width <= v.size(); a += width) {
            std::size_t iMin = 0;
            std::size_t iMax = 0;
            diagram::columnExtremes(path, v.data() + a, width, iMin, iMax);
            sum += iMin + iMax;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(extremes)
    ->ArgsProduct({{static_cast<int>(diagram::ExtremesPath::Plain), static_cast<int>(diagram::ExtremesPath::Sse2)},
                   {16, 91, 2047}})
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::minTime<0.5>);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    diagram::initDiagramDefaults();
    bench::RatioReporter reporter;
    reporter.run(argc, argv);
    const auto name = [](const char* bench, int samples) {
        return std::string(bench) + "/" + std::to_string(samples);
    };
    reporter.printRatio("redraw of 30 runs, 100,000 against 1,000 samples", name("redraw", 100000),
                        name("redraw", 1000), " (target below 2, and below 16 ms per redraw)");
    reporter.printRatio("scroll step segment by segment, 100,000 against 1,000 samples", name("scroll_segments", 100000),
                        name("scroll_segments", 1000));
    reporter.printRatio("scroll step, 100,000 against 1,000 samples", name("scroll", 100000),
                        name("scroll", 1000), " (target below 16 ms per step)");
    reporter.printRatio("pan step, 100,000 against 1,000 samples", name("pan", 100000), name("pan", 1000),
                        " (target below 16 ms per step)");
    reporter.printRatio("pan step of 100,000 samples against the redraw of 1,000", name("pan", 100000),
                        name("redraw", 1000), " (target below 16 ms per step)");
    reporter.printRatio("overview, 1,000,000 against 1,000 samples", name("overview", 1000000),
                        name("overview", 1000), " (target below 16 ms)");
    for (const int width : {16, 91, 2047}) {
        const auto path = [width](diagram::ExtremesPath p) {
            return "extremes/" + std::to_string(static_cast<int>(p)) + "/" + std::to_string(width);
        };
        reporter.printRatio("column extremes of 100,000 samples in columns of " + std::to_string(width) +
                                ", SSE2 blocks against the plain loop",
                            path(diagram::ExtremesPath::Sse2), path(diagram::ExtremesPath::Plain));
    }
    return reporter.exitCode();
}
