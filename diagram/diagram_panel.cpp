/*
 * Builds the diagram page of one window and routes every redraw through one path. The constructor
 * creates the drawing surface, the navigation, the legend, a hint picture laid over the surface
 * and a hidden text box, wires their signals and lays everything out in twips from the panel's
 * pixel size. diastandard turns a view into a scale, asks for a render, records any overflow,
 * writes the scroll bars and marks the view on the overview; the other view operations only choose
 * which view to hand it. render and drawMiniature draw axes and then measured and fitted curves,
 * through two curve layers that share one summary store.
 */
#include "diagram/diagram_panel.h"

#include "diagram/axes.h"
#include "diagram/core/defaults.h"
#include "diagram/core/layout.h"
#include "diagram/core/scroll_model.h"
#include "diagram/layout.h"
#include "platform/controls.h"
#include "platform/services.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>

namespace diagram {
namespace {

using platform::kTwipsPerPixel;
using platform::make;

// The hint over a diagram without curves: an empty frame of axes and the request to tick one.
class HintPicture : public QWidget {
public:
    explicit HintPicture(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(255, 255, 255));
        const double w = width();
        const double h = height();
        // The origin sits one ninth in from the left and one ninth up from the bottom: a 900 x 450
        // hint gives origin (100, 400).
        const QPointF origin(w / 9, h * 8 / 9);
        p.setPen(QColor(190, 190, 190));
        p.drawLine(origin, QPointF(w / 9, 0));
        p.drawLine(origin, QPointF(w, h * 8 / 9));
        for (int k = 1; k <= 5; ++k) {
            // Each axis gets five ticks spaced by its length over 5.5: with w = 900 the axis is
            // 800 long, ticks fall every 145.5 pixels and the last one ends about 73 pixels before
            // the axis does.
            const double x = w / 9 + k * (w * 8 / 9) / 5.5;
            const double y = h * 8 / 9 - k * (h * 8 / 9) / 5.5;
            p.drawLine(QPointF(x, origin.y()), QPointF(x, origin.y() + 5));
            p.drawLine(QPointF(origin.x() - 5, y), QPointF(origin.x(), y));
        }
        p.setPen(QColor(96, 96, 96));
        // The request is centred and wrapped inside the area above and to the right of the axes.
        p.drawText(QRectF(w / 9, 0, w * 8 / 9, h * 8 / 9), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("Tick a curve in the legend to show the graph"));
    }
};

}  // namespace

DiagramPanel::DiagramPanel(state::TabchildData& data, QWidget* parent) : QWidget(parent), data_(data)
{
    picdiagram_ = make<DrawingSurface>(this, "picdiagram");
    picdiagram_->setProperty("index", 0);
    picdiagram_->setProperty("tag", QStringLiteral("Picture"));
    // The surface draws through render, so what it shows depends on hasView_, the scale and the
    // legend.
    picdiagram_->setRenderer([this](DrawingSurface& s) { render(s); });

    // The panel is passed as the NavigationTarget, so the navigation reaches extent, startzoom and
    // scrbarsettings through the private overrides.
    nav_ = new Navigation(this, picdiagram_, *this);
    connect(nav_, &Navigation::barMoved, this, [this] { startscr(); });
    connect(nav_, &Navigation::gridToggled, this, [this] { redrawCurrent(); });
    connect(nav_, &Navigation::resetClicked, this, [this] { Resize(); });

    command2_ = make<QPushButton>(this, "Command2", QStringLiteral("Set Legend"));
    command2_->hide();
    connect(command2_, &QPushButton::clicked, this, [this] { setlegend(); });

    legend_ = new Legend(this);
    connect(legend_, &Legend::ticksChanged, this, [this] { onLegendToggled(); });
    connect(legend_, &Legend::entryColourChanged, this, [this] {
        // The miniature first, so the redraw puts the view's rectangle back on it.
        diaoverview();
        redrawCurrent();
    });
    connect(legend_, &Legend::diagramColourChanged, this, [this](bool background) {
        // Only a background change goes to the surface itself; the scale colour is read from
        // lblscale on each render.
        if (background) picdiagram_->setBackColor(legend_->lblbackground()->colour());
        redrawCurrent();
    });

    // The two colour labels lie under the grid box: Tab reaches them right after it.
    setTabOrder(nav_->chkgrid(), legend_->lblbackground());
    setTabOrder(legend_->lblbackground(), legend_->lblscale());

    pictest_ = make<HintPicture>(this, "pictest");
    // Clicks reach the picture below, so it can take the focus (and be copied) under the hint.
    pictest_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The surface starts with the label's white, so background and label agree before any colour
    // is chosen.
    picdiagram_->setBackColor(legend_->lblbackground()->colour());

    txtn_ = make<QLineEdit>(this, "txtn");
    txtn_->setProperty("tag", QString());
    txtn_->hide();

    setMinimumSize(400, 267);  // the smallest layout, 6000 x 4000 twips
    resize(800, 487);  // 12000 x 7305 twips: the legend area is 6090 twips high
    // The layout works in twips: 800 pixels at 15 twips per pixel give the 12000 twips named
    // above.
    layoutControls(width() * kTwipsPerPixel, height() * kTwipsPerPixel);
}

DiagramPanel::~DiagramPanel() = default;

// --- Layout -------------------------------------------------------------------------------

void DiagramPanel::layoutControls(int w, int h)
{
    const PanelLayout l = panelLayout(w, h);
    picdiagram_->setLabelFont(labelFont(l.font));
    diagram::place(picdiagram_, l.picdiagram);
    // The hint gets the surface's rectangle and is raised last, so it covers the surface exactly
    // even after the navigation and legend are placed.
    diagram::place(pictest_, l.picdiagram);
    nav_->place(l);
    legend_->place(l);
    pictest_->raise();
}

void DiagramPanel::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The event's new size is used, converted to twips like in the constructor.
    layoutControls(e->size().width() * kTwipsPerPixel, e->size().height() * kTwipsPerPixel);
}

// --- Legend ---------------------------------------------------------------------------------

void DiagramPanel::setlegend()
{
    // The legend holds 30 sets; names are read from dataFileNames[1] to [sets], so element 0 is
    // not used here.
    const int sets = std::clamp(data_.setCount, 0, 30);
    QStringList names;
    for (int s = 1; s <= sets; ++s) names << QString::fromStdString(data_.dataFileNames[static_cast<std::size_t>(s)]);
    legend_->setlegend(names);
}

void DiagramPanel::enableFittedEntries() { legend_->enableFittedEntries(data_.setCount); }

void DiagramPanel::onLegendToggled()
{
    // Ticks change which curves the miniature shows, so it is rebuilt before the view's rectangle
    // is drawn on it; the first tick also removes the hint.
    diaoverview();
    pictest_->hide();
    redrawCurrent();
}

// --- View, scale and navigation -------------------------------------------------------------

QString DiagramPanel::txtnTag() const { return txtn_->property("tag").toString(); }

void DiagramPanel::setOverflow()
{
    overflowed_ = true;
    // The tag mirrors the flag for callers that read txtnTag; nothing here clears either.
    txtn_->setProperty("tag", QStringLiteral("1"));
}

void DiagramPanel::diastandard(double left, double width, double top, double height)
{
    const DiagramSettings& st = settings();
    // The view comes in ms and m/s; the scale, the overflow test and the overview work in internal
    // units, while drawnView_ keeps the caller's values.
    const UnitView u = toUnits({left, width, top, height});
    const ScaleResult r = diascale(u, overflowed_, st.marginDivisor, st.diagramStretch);
    // The scale is set before the render request so render lays out the axes for the new view.
    picdiagram_->setScale(r.scale);
    hasView_ = true;
    drawnView_ = {left, width, top, height};
    picdiagram_->requestRender();
    // Overflow is recorded before scrbarsettings, which then switches navigation off instead of
    // writing the bars.
    if (r.overflowNow) {
        setOverflow();
        if (r.message) platform::showMessage(*r.message, this);
    }
    scrbarsettings(left, width, top, height);
    drawinoverview(u.left, u.width, u.top, u.height);
}

void DiagramPanel::startzoom(double left, double width, double top, double height)
{
    diastandard(left, width, top, height);
}

void DiagramPanel::scrbarsettings(double left, double width, double top, double height)
{
    if (overflowed_) {
        nav_->switchOff();
        emit navigationSwitchedOff();
        return;
    }
    // The record's extent goes along so the bars can be set relative to the whole data.
    nav_->write({left, width, top, height}, recordExtent(data_));
}

void DiagramPanel::startscr()
{
    const View v = viewFromBars(nav_->bars());
    diastandard(v.left, v.width, v.top, v.height);
}

void DiagramPanel::Resize()
{
    const View v = defaultView(data_);
    diastandard(v.left, v.width, v.top, v.height);
    cmdallminus()->setEnabled(false);
    // From the default view there is always room to zoom in (unless navigation is off).
    if (!overflowed_) cmdallplus()->setEnabled(true);
}

void DiagramPanel::redrawCurrent()
{
    // Once navigation is off the bars no longer hold a valid view, so only the default view can be
    // drawn.
    if (overflowed_)
        Resize();
    else
        startscr();
}

void DiagramPanel::diaoverview()
{
    // Without an overview picture nothing happens; its scale comes from the whole record, not from
    // the current view.
    if (OverviewSurface* o = overview())
        o->showMiniature(this, overviewScale(recordExtent(data_)), [this](DrawingSurface& s) { drawMiniature(s); });
}

void DiagramPanel::drawinoverview(double left, double width, double top, double height)
{
    // Another window's miniature is in the picture: this view has no place on it.
    OverviewSurface* o = overview();
    if (!o || o->owner() != this) return;
    const QSize px = o->pictureSize();
    // The view is mapped to a pixel rectangle using the overview's own scale and picture size.
    o->showViewRectangle(overviewRectangle({left, width, top, height}, o->scale(), {px.width(), px.height()}));
}

void DiagramPanel::activate_drawinoverview()
{
    const DiagramSettings& st = settings();
    // The view is recovered from the surface's scale with the same margin divisor and stretch that
    // diascale used, so the rectangle matches what is drawn.
    const UnitView u = viewFromScale(picdiagram_->scale(), st.marginDivisor, st.diagramStretch);
    drawinoverview(u.left, u.width, u.top, u.height);
}

void DiagramPanel::clearDiagram()
{
    hasView_ = false;
    // A pending render is cancelled and hasView_ cleared, so a later render only clears the
    // surface.
    picdiagram_->cancelRender();
    const bool keep = picdiagram_->autoRedraw();
    // cls runs with autoRedraw on; the previous setting is restored right after.
    picdiagram_->setAutoRedraw(true);
    picdiagram_->cls();
    picdiagram_->setAutoRedraw(keep);
}

QImage DiagramPanel::picture() const { return picdiagram_->picture(); }

// --- Drawing ---------------------------------------------------------------------------------

void DiagramPanel::render(DrawingSurface& s)
{
    s.cls();
    // Without a view only the background is painted: no axes, no curves.
    if (!hasView_) return;
    const double n = settings().marginDivisor;
    const AxesLayout axes = layoutAxes(s.scale(), n);
    drawaxes(s, {legend_->lblscale()->colour(), nav_->gridOn(), n}, axes);
    const CurveStyles styles = legend_->curveStyles();
    const QRect plot = plotRect(s, axes);
    // Measured curves are drawn first and fitted ones second, so fitted curves lie on top; both
    // are limited to the plot rectangle inside the axes.
    curves_.draw(s, data_, false, styles, plot);
    curves_.draw(s, data_, true, styles, plot);
}

void DiagramPanel::drawMiniature(DrawingSurface& s)
{
    // The whole record, reduced per pixel column like the diagram, measured under fitted curves.
    const AxesLayout axes = layoutOverviewAxes(s.scale());
    const CurveStyles styles = legend_->curveStyles();
    const QRect plot = plotRect(s, axes);
    overviewCurves_.draw(s, data_, false, styles, plot);
    overviewCurves_.draw(s, data_, true, styles, plot);
    // The miniature frame is drawn after the curves, so it stays visible over them.
    drawOverviewFrame(s, axes);
}

}  // namespace diagram
