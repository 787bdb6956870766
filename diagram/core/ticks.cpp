/*
 * Lays out the diagram's axes and their ticks from step tables. Each layout function places the
 * axes one margin inside the scale, asks a step function for the step, and hands a start and end
 * rounded to whole steps to addTicks. A step function scans its table of rows and, past the end,
 * continues with continuedTickStep. addTicks keeps only positions at or beyond the axis. The
 * overview variant uses coarser tables, quarter margins and its own rounding.
 */
#include "diagram/core/ticks.h"

#include "numbers/numbers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace diagram {
namespace {

struct Row {
    double bound;
    double step;
};

// Read in order: the first row whose bound the height reaches gives the step. A height of 150
// takes the 200 row and step 25, and so does exactly 200, as verticalStep compares inclusively.
constexpr std::array<Row, 14> kVertical = {{{8, 1},
                                            {20, 2},
                                            {40, 5},
                                            {80, 10},
                                            {200, 25},
                                            {400, 50},
                                            {800, 100},
                                            {2000, 250},
                                            {4000, 500},
                                            {8000, 1000},
                                            {20000, 2500},
                                            {50000, 5000},
                                            {80000, 10000},
                                            {100000, 15000}}};

// Compared strictly by horizontalStep, so a width of exactly 200 falls to the 400 row and step 50.
constexpr std::array<Row, 13> kHorizontal = {{{8, 1},
                                              {20, 2},
                                              {40, 5},
                                              {80, 10},
                                              {200, 25},
                                              {400, 50},
                                              {800, 100},
                                              {2000, 250},
                                              {4000, 500},
                                              {8000, 1000},
                                              {20000, 2500},
                                              {40000, 5000},
                                              {80000, 10000}}};

}  // namespace

// Continues the tables with 2.5, 5 and 10 times a power of ten from 10000, each step good up to
// eight steps. An extent of 300000 fails 25000 (bound 200000) and takes 50000 (bound 400000).
double continuedTickStep(double extent, bool boundIncluded)
{
    constexpr std::array<double, 3> mantissa = {2.5, 5.0, 10.0};
    double decade = 10000.0;
    for (int guard = 0; guard < 400; ++guard) {
        for (double m : mantissa) {
            const double step = m * decade;
            const double bound = 8.0 * step;
            if (boundIncluded ? extent <= bound : extent < bound) return step;
        }
        decade *= 10.0;
    }
    return 1e300;
}

namespace {

// Clamps to plus or minus 9e18 so the conversion to long long stays in range; NaN and infinities
// give 0.
long long nint(double v)
{
    if (!std::isfinite(v)) return 0;
    if (v > 9e18) v = 9e18;
    if (v < -9e18) v = -9e18;
    return numbers::roundHalfEven(v);
}

// Rounds the quotient toward minus infinity where C++ truncates: -7 / 2 gives -4, not -3.
long long floorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Compared in float precision, so a tick that differs from the axis only below float resolution
// counts as at it.
bool atOrBeyond(double axis, double p) { return static_cast<float>(axis) <= static_cast<float>(p); }

// A tick loop never runs longer than this, whatever the scale.
constexpr int kMaxTicks = 1000;

constexpr double kXUnitsPerSecond = 1000.0 * kXUnitsPerMs;

// The step of the first row whose bound `extent` is at most (`boundIncluded`) or below; beyond
// the table the progression goes on. An extent that is no finite number gets `fallback`.
template <std::size_t N>
double tableStep(const std::array<Row, N>& table, double extent, bool boundIncluded, bool finite, double fallback)
{
    for (const Row& r : table)
        if (boundIncluded ? extent <= r.bound : extent < r.bound) return r.step;
    // NaN and plus infinity pass every row and take the fallback; minus infinity already matches
    // the first row.
    if (!finite) return fallback;
    return continuedTickStep(extent, boundIncluded);
}

// Major ticks at from, from + step, ... up to `to` (at most kMaxTicks of them), minor ticks at
// every fifth of a step from each major to the next and one step past the last; only the
// positions `shown` accepts (at or beyond the axis) are kept.
template <class Shown>
void addTicks(AxisTicks& out, double from, double to, double step, Shown shown, std::string (*label)(double))
{
    // A zero or negative step, or a bound that is not finite, yields no ticks at all.
    if (!(std::isfinite(from) && std::isfinite(to) && step > 0)) return;
    // The slack keeps a quotient such as 3.9999999999 from losing its last major, and an end below
    // the start gives a negative count and no ticks. From 0 to 100 by 25: n = 4, majors at 0, 25,
    // 50, 75 and 100.
    const int n = static_cast<int>(std::min<double>(kMaxTicks, std::floor((to - from) / step + 1e-9)));
    for (int i = 0; i <= n; ++i) {
        const double p = from + i * step;
        if (shown(p)) out.major.push_back({p, label(p)});
        // Minors at k = 0..4 fill each step in fifths, k = 0 falling on the major itself. The last
        // major also gets k = 5, one step past it, so with step 25 the minors run 0, 5, ..., 125.
        const int kEnd = (i == n) ? 5 : 4;
        for (int k = 0; k <= kEnd; ++k) {
            const double q = p + k * (step / 5.0);
            if (shown(q)) out.minor.push_back(q);
        }
    }
}

}  // namespace

double verticalStep(double absHeight)
{
    // The height is rounded to float before the table; the bound is inclusive, and a height that
    // is not finite gets step 25.
    return tableStep(kVertical, static_cast<float>(absHeight), true, std::isfinite(absHeight), 25);
}

double horizontalStep(double width)
{
    return tableStep(kHorizontal, static_cast<float>(width), false, std::isfinite(width), 50);
}

std::string velocityLabel(double y) { return numbers::formatNumber(y / kYUnitsPerMps, "0.00#"); }

std::string timeLabel(double x) { return numbers::formatNumber(x / kXUnitsPerSecond, "#0.00#"); }

// The bottom is top minus the absolute height. Both axes lie one margin (size over marginDivisor)
// in from the left and the bottom.
AxesLayout layoutAxes(const Scale& s, double marginDivisor)
{
    AxesLayout a;
    const double n = marginDivisor;
    const double absH = std::fabs(s.height);
    a.marginX = std::fabs(s.width / n);
    a.bottom = s.top - absH;
    a.marginY = std::fabs(s.height / n);
    a.axisX = s.left + a.marginX;
    a.axisY = a.bottom + a.marginY;

    // Velocity ticks: from one step below the time axis up to one margin above the upper edge.
    const double sy = verticalStep(absH);
    // The step is rounded to a whole number, at least 1, for integer division. With axis 130 and
    // height 600: step 100, start 100 * (130 / 100) - 100 = 0, end 100 * (730 / 100) = 700. Majors
    // below 130 are dropped, leaving 200 to 700.
    const long long isy = std::max(1LL, nint(sy));
    const double ys = sy * static_cast<double>(nint(a.axisY) / isy) - sy;
    const double ye = sy * static_cast<double>(nint(a.axisY + absH) / isy);
    addTicks(a.vertical, ys, ye, sy, [&](double p) { return atOrBeyond(a.axisY, p); }, velocityLabel);

    // Time ticks: from the step at or before the velocity axis across the whole width.
    const double sx = horizontalStep(s.width);
    const long long isx = std::max(1LL, nint(sx));
    // floorDiv keeps the start at or before the axis even left of zero. With left 0, width 1000
    // and divisor 10: axis 100, step 250, start 0, end 0 + 1000 + 250 = 1250, and majors 250 to
    // 1250 are kept.
    const double xs = sx * static_cast<double>(floorDiv(nint(std::floor(a.axisX)), isx));
    const double xe = sx * static_cast<double>(nint(a.axisX) / isx) + sx * static_cast<double>(nint(s.width) / isx) + sx;
    addTicks(a.horizontal, xs, xe, sx, [&](double p) { return atOrBeyond(a.axisX, p); }, timeLabel);
    return a;
}

// --- Overview -------------------------------------------------------------------------------

namespace {

constexpr std::array<Row, 14> kOverviewVertical = {{{8, 1},
                                                    {20, 2},
                                                    {40, 5},
                                                    {80, 10},
                                                    {200, 25},
                                                    {400, 50},
                                                    {800, 100},
                                                    {2000, 500},
                                                    {4000, 1000},
                                                    {8000, 2000},
                                                    {20000, 5000},
                                                    {50000, 10000},
                                                    {80000, 20000},
                                                    {160000, 40000}}};

constexpr std::array<Row, 13> kOverviewHorizontal = {{{8, 1},
                                                      {20, 10},
                                                      {40, 20},
                                                      {80, 25},
                                                      {200, 100},
                                                      {400, 40},
                                                      {800, 100},
                                                      {2000, 200},
                                                      {4000, 1000},
                                                      {8000, 2500},
                                                      {20000, 5000},
                                                      {40000, 10000},
                                                      {80000, 10000}}};

// a \ b with both rounded to whole numbers and the quotient truncated toward zero.
long long idiv(double a, double b)
{
    // The divisor is at least 1, even for a step that rounds to 0 or is not finite.
    const long long d = std::max(1LL, nint(b));
    return nint(a) / d;
}

}  // namespace

// Beyond the tables the steps grow on, so a tall or long record keeps a handful of ticks.
double overviewVerticalStep(double absHeight)
{
    return tableStep(kOverviewVertical, absHeight, true, std::isfinite(absHeight), 25);
}

double overviewHorizontalStep(double width)
{
    return tableStep(kOverviewHorizontal, width, false, std::isfinite(width), 50);
}

std::string overviewVelocityLabel(double y) { return numbers::formatNumber(y / kYUnitsPerMps, "0.0"); }

std::string overviewTimeLabel(double x) { return numbers::formatNumber(x / kXUnitsPerSecond, "#0.0"); }

// Margins are a quarter of the width and height. Ticks are kept at or above the axis by plain
// double comparison, and time majors end at the right edge. Height 400 from bottom 0: axis 100,
// step 50, majors 50 to 500 listed and 100 to 500 kept.
AxesLayout layoutOverviewAxes(const Scale& s)
{
    AxesLayout a;
    const double absH = std::fabs(s.height);
    a.marginX = std::fabs(s.width / 4);
    a.marginY = absH / 4;
    a.bottom = s.top - absH;
    a.axisX = s.left + a.marginX;
    a.axisY = a.bottom + a.marginY;

    const double sy = overviewVerticalStep(absH);
    addTicks(a.vertical, static_cast<double>(idiv(a.axisY, sy)) * sy - sy, static_cast<double>(idiv(absH + a.axisY, sy)) * sy,
             sy, [&](double p) { return p >= a.axisY; }, overviewVelocityLabel);
    const double sx = overviewHorizontalStep(s.width);
    addTicks(a.horizontal, static_cast<double>(idiv(std::floor(a.axisX), sx)) * sx, s.left + s.width, sx,
             [&](double p) { return p >= a.axisX; }, overviewTimeLabel);
    return a;
}

}  // namespace diagram
