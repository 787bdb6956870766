/*
 * Arranges the children of an MDI area. Cascade and tile both collect the visible, non-minimised
 * children, bring maximised ones back to normal and set each window's geometry. Both then clear
 * the window's pending-shift property, since an arranged window has its place. Cascade takes the
 * placements from cascadeGeometry, given the window sizes, the size of a new window, the viewport
 * and the title bar height as the step. shiftNormalSubWindows moves normal windows at once and
 * adds the shift to the property of minimised or maximised ones; moveRestoredSubWindow applies and
 * clears that amount once the window is normal again.
 */
#include "app/window_arrangement.h"

#include "app/core/cascade.h"
#include "platform/twips.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <algorithm>
#include <vector>

namespace app {

namespace {

using platform::px;

// The horizontal move a minimised or maximised child still owes its normal place.
constexpr char kMissedShift[] = "tarnwellMissedShift";

// The windows an arrangement moves: those shown and not minimised.
QList<QMdiSubWindow*> arrangeable(QMdiArea* area, QMdiArea::WindowOrder order)
{
    QList<QMdiSubWindow*> list;
    for (QMdiSubWindow* sub : area->subWindowList(order))
        if (sub->isVisible() && !sub->isMinimized()) list << sub;
    return list;
}

}  // namespace

QMdiSubWindow* cascadeSubWindows(QMdiArea* area)
{
    const QList<QMdiSubWindow*> subs = arrangeable(area, QMdiArea::StackingOrder);
    if (subs.isEmpty()) return nullptr;
    std::vector<Size> sizes;
    for (QMdiSubWindow* sub : subs) {
        // A maximised window is made normal first, so its normal size enters the sizes and the
        // geometry set below applies to that state.
        if (sub->isMaximized()) sub->showNormal();
        sizes.push_back({sub->width(), sub->height()});
    }
    QStyleOptionTitleBar titleBar;
    titleBar.initFrom(subs.front());
    // The step is the title bar height in the front window's style; the max below keeps it at
    // least 1, so the windows never all land on one spot.
    const int step = subs.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight, &titleBar, subs.front());
    const QSize space = area->viewport()->size();
    const std::vector<Rect> placed =
        cascadeGeometry(sizes, {px(kAnalysisWindowWidthTwips), px(kAnalysisWindowHeightTwips)},
                        {space.width(), space.height()}, std::max(step, 1));
    for (qsizetype i = 0; i < subs.size(); ++i) {
        const Rect& r = placed[static_cast<std::size_t>(i)];
        subs.at(i)->setGeometry(r.x, r.y, r.width, r.height);
        subs.at(i)->setProperty(kMissedShift, 0);  // placed for good
        // Raised from back to front, so the last raised, subs.back(), ends in front and is
        // returned.
        subs.at(i)->raise();
    }
    return subs.back();
}

QMdiSubWindow* tileSubWindows(QMdiArea* area, Qt::Orientation orientation)
{
    const QList<QMdiSubWindow*> subs = arrangeable(area, QMdiArea::CreationOrder);
    if (subs.isEmpty()) return nullptr;
    const QRect space = area->viewport()->rect();
    const int n = static_cast<int>(subs.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = subs.at(i);
        if (sub->isMaximized()) sub->showNormal();
        if (orientation == Qt::Horizontal) {
            // Integer division splits the width without gaps. For width 1000 and n = 3 the spans
            // are 0–333, 333–666 and 666–1000, so the last one reaches the edge.
            const int x0 = space.width() * i / n, x1 = space.width() * (i + 1) / n;
            sub->setGeometry(x0, 0, x1 - x0, space.height());
        } else {
            const int y0 = space.height() * i / n, y1 = space.height() * (i + 1) / n;
            sub->setGeometry(0, y0, space.width(), y1 - y0);
        }
        sub->setProperty(kMissedShift, 0);  // placed for good
    }
    // The uppermost window by stacking order is returned, not the last one tiled.
    return arrangeable(area, QMdiArea::StackingOrder).back();
}

void shiftNormalSubWindows(QMdiArea* area, const QMdiSubWindow* browser, int dx)
{
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
        // The browser itself is left out; only the others make way for it.
        if (sub == browser) continue;
        // Qt gives a minimised or maximised window back its old geometry when it is restored,
        // which would put it under the browser that was shown meanwhile.
        if (sub->isMinimized() || sub->isMaximized()) sub->setProperty(kMissedShift, sub->property(kMissedShift).toInt() + dx);
        else sub->move(sub->x() + dx, sub->y());
    }
}

void moveRestoredSubWindow(QMdiSubWindow* sub)
{
    const int dx = sub->property(kMissedShift).toInt();
    // If nothing is owed, or the window is still not normal, the amount is kept for a later
    // restore.
    if (dx == 0 || sub->isMinimized() || sub->isMaximized()) return;
    // Cleared before the move, so a second call adds nothing. Shifts of +200 and −200 made while
    // minimised add up to 0, and the window stays put.
    sub->setProperty(kMissedShift, 0);
    sub->move(sub->x() + dx, sub->y());
}

}  // namespace app
