#pragma once
// The diagram's picture at a given size, drawn as the program draws it, and the pictures it is
// held against: every segment between neighbouring samples drawn as a line of its own (the
// drawing that reducing the columns must not change), or the panel's own reduced points drawn
// segment by segment (the drawing that filling the columns in runs must not change).
#include "diagram/axes.h"
#include "diagram/core/defaults.h"
#include "diagram/core/reduce.h"
#include "diagram/core/ticks.h"
#include "diagram/core/view.h"
#include "diagram/diagram_panel.h"
#include "diagram/legend.h"

#include <QCheckBox>
#include <QImage>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace diagram::pictures {

// The picture at `size`: the picture resized and the view the scroll bars hold drawn again.
inline QImage pictureAt(DiagramPanel& p, QSize size)
{
    p.picdiagram()->resize(size);
    p.startscr();
    return p.picture();
}

// The polyline (internal units) of legend entry `index` for the panel's picture: the points that
// `points` gives for the curve's samples (row r at time (r - 1) * dt), the view's pixel columns
// being the plot area's.
using CurvePoints = std::function<std::vector<double>(const double* v, int rows, double dx, double left, double right,
                                                      int columns)>;

// The panel's picture at `size` with its ticked curves drawn by this test: the picture without
// curves, and over it, entry by entry in the panel's order (measured curves, then fitted), each
// pair of neighbouring points of `points` as a one-pixel line of its own in the entry's colour,
// inside the plot area.
inline QImage segmentBySegment(DiagramPanel& p, const state::TabchildData& d, QSize size, const CurvePoints& points)
{
    std::array<bool, 60> ticked{};
    for (int i = 0; i < 60; ++i) {
        ticked[static_cast<std::size_t>(i)] = p.chk(i)->isChecked();
        p.chk(i)->setChecked(false);
    }
    QImage picture = pictureAt(p, size);
    for (int i = 0; i < 60; ++i) p.chk(i)->setChecked(ticked[static_cast<std::size_t>(i)]);

    const QRgb none = qRgb(1, 2, 3);  // no curve has this colour
    DrawingSurface curves;
    curves.resize(size);
    curves.setScale(p.picdiagram()->scale());
    curves.setBackColor(QColor::fromRgb(none));
    curves.cls();
    const QRect plot = plotRect(*p.picdiagram(), layoutAxes(p.picdiagram()->scale(), settings().marginDivisor));
    curves.setClip(plot);
    const PixelMapping map{curves.scale(), {size.width(), size.height()}};
    const double left = map.scaleX(plot.left()), right = map.scaleX(plot.right() + 1);
    const double dx = d.sampleInterval * 1000.0 * kXUnitsPerMs;
    for (const bool fitted : {false, true}) {
        const state::ColMatrix& m = fitted ? d.fittedVelocities : d.velocitySamples;
        for (int set = 1; set <= d.setCount && set <= m.cols(); ++set) {
            const int index = 2 * (set - 1) + (fitted ? 1 : 0);
            if (!ticked[static_cast<std::size_t>(index)]) continue;
            curves.setForeColor(p.piclegend(index)->colour());
            const std::vector<double> xy = points(m.column(set) + 1, std::min(d.samples(), m.rows()), dx, left, right, plot.width());
            for (std::size_t k = 0; k + 3 < xy.size(); k += 2) curves.polyline(&xy[k], 2);
        }
    }
    const QImage drawn = curves.picture();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((drawn.pixel(x, y) & 0xFFFFFF) != (none & 0xFFFFFF)) picture.setPixel(x, y, drawn.pixel(x, y));
    return picture;
}

// Every sample.
inline std::vector<double> everySample(const double* v, int rows, double dx, double, double, int)
{
    std::vector<double> xy;
    for (int r = 0; r < rows; ++r) xy.insert(xy.end(), {r * dx, v[r] * kYUnitsPerMps});
    return xy;
}

// The points the panel keeps of each pixel column.
inline std::vector<double> reducedSamples(const double* v, int rows, double dx, double left, double right, int columns)
{
    CurveSummary summary;
    summary.build(v, static_cast<std::size_t>(rows));
    std::vector<double> xy;
    curvePolyline(summary, ColumnEdges(0.0, dx, left, right, columns), kYUnitsPerMps, xy);
    return xy;
}

}  // namespace diagram::pictures
