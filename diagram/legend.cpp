/*
 * Implements the legend's controls and the colours they hold. The check box shortens its caption
 * from the left to fit the visible frame and reports right clicks; the colour box and colour label
 * act on Space, Return and keypad Enter as on a click. Colours convert between QColor and a number
 * with red in the low byte. Legend builds 61 entry pairs on a tall inner panel that scrupdown
 * moves inside the visible area, lays out two entries per data set, and sends every colour choice
 * through one dialog that starts at the colour last chosen. curveStyles reads ticks and colours
 * back for drawing.
 */
#include "diagram/legend.h"

#include "diagram/core/defaults.h"
#include "diagram/layout.h"
#include "numbers/numbers.h"
#include "platform/controls.h"
#include "platform/services.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace diagram {
namespace {

using platform::make;

// The legend frame's line and a pixel of space inside it.
constexpr int kLegendFrameInset = 3;

// Space, Return or the keypad's Enter, without Ctrl, Alt or Shift: the keys that press a control.
bool pressKey(const QKeyEvent* e)
{
    const int k = e->key();
    // The keypad flag is masked out so keypad Enter counts; auto-repeat is rejected so a held key
    // presses once.
    return (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter) && !e->isAutoRepeat() &&
           (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The caption is "Nr." followed by the entry number as numbers::integerToText writes it.
QString entryNumberCaption(int i) { return QStringLiteral("Nr.") + QString::fromStdString(numbers::integerToText(i)); }

QColor entryStartColour(int i)
{
    const std::string& text = settings().curveColours[static_cast<std::size_t>(i)];
    // An empty settings text falls back to curveColourNumber; otherwise the text's leading number
    // is used.
    const double n = text.empty() ? curveColourNumber(i) : numbers::leadingNumber(text);
    // Only the low 24 bits are kept, so sign and higher bits are dropped: -1 gives 0xFFFFFF,
    // white.
    return colourFromNumber(static_cast<int>(static_cast<long long>(n) & 0xFFFFFF));
}

}  // namespace

QColor colourFromNumber(int number)
{
    const unsigned n = static_cast<unsigned>(number);
    // The low byte is red, then green, then blue: 0x0000FF gives (255, 0, 0), 0xFF0000 gives (0,
    // 0, 255).
    return QColor(static_cast<int>(n & 0xFF), static_cast<int>((n >> 8) & 0xFF), static_cast<int>((n >> 16) & 0xFF));
}

// The inverse of colourFromNumber: (255, 0, 0) gives 255.
int colourToNumber(const QColor& c) { return c.blue() * 65536 + c.green() * 256 + c.red(); }

void LegendCheckBox::mousePressEvent(QMouseEvent* e)
{
    // A right click is accepted without reaching QCheckBox, so it does not change the tick.
    if (e->button() == Qt::RightButton) {
        emit rightPressed();
        e->accept();
        return;
    }
    QCheckBox::mousePressEvent(e);
}

void LegendCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The box is wider than the frame it lies in: the caption gets the part of it that shows,
    // and keeps its end, which tells the runs of a series apart.
    const QRect label = style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, this);
    // shown is the box's last column still inside its parent's contents minus the frame inset, in
    // the box's coordinates: parent contents right 110 with the box at x = 20 gives 87.
    const int shown = parentWidget() ? parentWidget()->contentsRect().right() - kLegendFrameInset - x() : width() - 1;
    // The caption may use the width from the label's left edge to whichever of its right edge and
    // shown comes first; with label left 18 and right 230, room is 87 - 18 + 1 = 70 pixels.
    const int room = std::min(label.right(), shown) - label.left() + 1;
    // A file name is shown as it is: an "&" in it is no access key.
    opt.text = opt.fontMetrics.elidedText(opt.text, Qt::ElideLeft, std::max(0, room)).replace(QLatin1Char('&'), QStringLiteral("&&"));
    p.drawControl(QStyle::CE_CheckBox, opt);
}

// Tab reaches the box; a click leaves the focus where it was, as before.
ColourBox::ColourBox(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::TabFocus); }

void ColourBox::setColour(const QColor& c)
{
    colour_ = c;
    // update schedules a repaint with the new colour.
    update();
}

void ColourBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), colour_);
    // Disabled boxes, such as fitted entries before a calculation, get a grey outline.
    p.setPen(isEnabled() ? QColor(0, 0, 0) : QColor(160, 160, 160));
    // The rectangle is shrunk by one so the outline falls inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The box is too small for a dotted focus frame: its edge takes the highlight instead.
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void ColourBox::keyPressEvent(QKeyEvent* e)
{
    // Other keys go to QWidget, so Tab and the like still work; a press key reports button 1, like
    // a left click.
    if (!pressKey(e)) return QWidget::keyPressEvent(e);
    e->accept();
    emit pressed(1);
}

void ColourBox::mousePressEvent(QMouseEvent* e)
{
    // Buttons are coded 1, 2 and 4; any other button gives 0, and every press is accepted and
    // reported.
    int b = 0;
    if (e->button() == Qt::LeftButton) b = 1;
    if (e->button() == Qt::RightButton) b = 2;
    if (e->button() == Qt::MiddleButton) b = 4;
    e->accept();
    emit pressed(b);
}

ColourLabel::ColourLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    // The label fills its background, so the Window colour set in setColour is what shows behind
    // the caption.
    setAutoFillBackground(true);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void ColourLabel::setColour(const QColor& c)
{
    colour_ = c;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, c);
    // Keep the caption readable on dark colours.
    pal.setColor(QPalette::WindowText, c.lightness() < 110 ? QColor(255, 255, 255) : QColor(0, 0, 0));
    setPalette(pal);
}

void ColourLabel::mouseReleaseEvent(QMouseEvent* e)
{
    // Only a release inside the label counts, so dragging off it before releasing chooses nothing.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(e);
}

void ColourLabel::keyPressEvent(QKeyEvent* e)
{
    if (!pressKey(e)) return QLabel::keyPressEvent(e);
    e->accept();
    emit clicked();
}

void ColourLabel::paintEvent(QPaintEvent* e)
{
    QLabel::paintEvent(e);
    if (!hasFocus()) return;
    QPainter p(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // The focus frame is drawn over the label's own painting, one pixel inside its contents; the
    // background colour lets the style pick visible dots.
    focus.rect = contentsRect().adjusted(1, 1, -1, -1);
    focus.backgroundColor = colour_;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
}

Legend::Legend(QWidget* host) : QObject(host), host_(host)
{
    // Entries on a tall inner panel that moves inside the visible legend area.
    piclegmain_ = make<QWidget>(host, "piclegmain");
    // The inner panel moves inside piclegmain, the group box fills it, and the title bar is a
    // sibling of the panel, so it does not move with it.
    picshowlegend_ = make<QWidget>(piclegmain_, "picshowlegend");
    framelegend_ = make<QGroupBox>(picshowlegend_, "framelegend", QStringLiteral("Legend"));
    fralegendtitle_ = make<QWidget>(piclegmain_, "fralegendtitle");
    cmdlegendtitle_ = make<QPushButton>(fralegendtitle_, "cmdlegendtitle", QStringLiteral("Legend"));
    // Each colour box is made before its check box: Tab meets them as they lie, left to right.
    for (int i = 0; i < kLegendEntries; ++i) {
        auto* b = make<ColourBox>(framelegend_, "piclegend");
        b->setProperty("index", i);
        b->setColour(entryStartColour(i));
        b->hide();
        // The button code is ignored: any mouse button or press key on the box asks for its
        // colour.
        connect(b, &ColourBox::pressed, this, [this, i](int) { onColourRequest(i); });
        piclegend_[static_cast<std::size_t>(i)] = b;
        auto* c = make<LegendCheckBox>(framelegend_, "chk", entryNumberCaption(i));
        c->setProperty("index", i);
        c->hide();
        connect(c, &QCheckBox::toggled, this, [this] { emit ticksChanged(); });
        // A right click on the caption asks for the same colour as the box beside it.
        connect(c, &LegendCheckBox::rightPressed, this, [this, i] { onColourRequest(i); });
        chk_[static_cast<std::size_t>(i)] = c;
    }
    scrupdown_ = make<QScrollBar>(host, "scrupdown", Qt::Vertical);
    scrupdown_->setRange(0, 0);
    // The bar's values are twips: a step of 100 and a page of 1000 twips.
    scrupdown_->setSingleStep(100);
    scrupdown_->setPageStep(1000);
    scrupdown_->hide();
    connect(scrupdown_, &QScrollBar::valueChanged, this, [this](int v) {
        // The panel moves up by the bar's value in pixels, so the entries scroll while the visible
        // area stays put.
        picshowlegend_->move(0, -platform::px(v));
    });

    lblbackground_ = make<ColourLabel>(host, "lblbackground", QStringLiteral("Background colour"));
    lblbackground_->setColour(QColor(255, 255, 255));
    connect(lblbackground_, &ColourLabel::clicked, this, [this] { chooseDiagramColour(lblbackground_, true); });
    lblscale_ = make<ColourLabel>(host, "lblscale", QStringLiteral("Scale colour"));
    lblscale_->setColour(QColor(0, 0, 0));
    connect(lblscale_, &ColourLabel::clicked, this, [this] { chooseDiagramColour(lblscale_, false); });
}

void Legend::place(const PanelLayout& l)
{
    diagram::place(lblbackground_, l.lblbackground);
    diagram::place(lblscale_, l.lblscale);
    diagram::place(piclegmain_, l.piclegmain);
    diagram::place(scrupdown_, l.scrupdown);
    // Placing the panel puts it back at the top, so the bar's offset is applied again right after.
    diagram::place(picshowlegend_, {0, 0, 1700, 30000});
    picshowlegend_->move(0, -platform::px(scrupdown_->value()));
    framelegend_->setGeometry(picshowlegend_->rect());
    diagram::place(fralegendtitle_, {0, 0, 1700, 330});
    cmdlegendtitle_->setGeometry(fralegendtitle_->rect());
    // The title is raised so it stays above the scrolling panel.
    fralegendtitle_->raise();
    // Before the first setlegend lastEntry_ is -1 and the scroll bar is left alone.
    if (lastEntry_ >= 0) fitScroll();
}

int Legend::capacity() const
{
    // Counts the 433-twip rows the visible area holds, rounded down: a 6090-twip area holds 14.
    return piclegmain_->height() * platform::kTwipsPerPixel / 433;
}

void Legend::fitScroll()
{
    const int c = capacity();
    const int e = lastEntry_;
    // The bar appears only when the last entry index is more than two past the capacity; its range
    // is the extra rows in twips: e = 59, c = 14 and 325-twip rows give 45 * 325 = 14625.
    if (e > c + 1) {
        scrupdown_->setMaximum((e - c) * rowTwips_);
        scrupdown_->show();
    } else {
        // With a maximum of 0 the bar's value is clamped to 0, which brings the panel back to the
        // top.
        scrupdown_->setMaximum(0);
        scrupdown_->hide();
    }
}

void Legend::setlegend(const QStringList& names)
{
    const int sets = std::clamp(static_cast<int>(names.size()), 0, 30);
    // e is the last entry index: 3 sets give entries 0 to 5; no sets give -1 and no entry is laid
    // out.
    const int e = 2 * sets - 1;
    const int c = capacity();
    // Rows stay 433 twips high when the entries fit with room to spare and shrink to 325
    // otherwise: 3 sets with 14 rows give 5 < 12, so 433.
    const int h = e < c - 2 ? 433 : 325;
    rowTwips_ = h;
    lastEntry_ = e;
    // All 61 entries are hidden and reset to numbered captions and start colours; their tick
    // states are not touched.
    for (int i = 0; i < kLegendEntries; ++i) {
        chk(i)->hide();
        chk(i)->setText(entryNumberCaption(i));
        piclegend(i)->hide();
        piclegend(i)->setColour(entryStartColour(i));
    }
    diagram::place(picshowlegend_, {0, 0, 1700, 30000});
    framelegend_->setGeometry(picshowlegend_->rect());
    // The scroll range is fitted before the offset is applied, as fitScroll may clamp the bar's
    // value.
    fitScroll();
    picshowlegend_->move(0, -platform::px(scrupdown_->value()));
    for (int i = 0; i <= e; ++i) {
        // Measured entries sit 50 twips lower than fitted ones; with 433-twip rows entry 0 starts
        // at 483 and entry 1 at 866.
        const int d = (i % 2 == 0) ? 50 : 0;
        diagram::place(chk(i), {300, h * (i + 1) + d, 3500, 270});
        // The 100-twip colour box is centred on the 270-twip caption, 85 twips below its top.
        diagram::place(piclegend(i), {100, h * (i + 1) + 270 / 2 - 100 / 2 + d, 150, 100});
        piclegend(i)->show();
        // Entries 0 and 1 belong to set 1, entries 4 and 5 to set 3.
        const int set = i / 2 + 1;
        if (i % 2 == 0) {
            const QString& name = names[set - 1];
            chk(i)->setText(name);
            chk(i)->setShortcut(QKeySequence());  // nor makes it one
            chk(i)->setToolTip(name);
            chk(i)->show();
        } else {
            chk(i)->setText(QStringLiteral("Solution ") + QString::fromStdString(numbers::integerToText(set)));
            chk(i)->setToolTip(QStringLiteral("Solution of equation of motion"));
            chk(i)->show();
            // Fitted entries stay disabled until enableFittedEntries, and disabled entries ignore
            // colour requests.
            chk(i)->setEnabled(false);
            piclegend(i)->setEnabled(false);
        }
    }
}

void Legend::enableFittedEntries(int setCount)
{
    const int sets = std::clamp(setCount, 0, 30);
    // Only odd entries: 3 sets enable entries 1, 3 and 5.
    for (int k = 1; k <= 2 * sets - 1; k += 2) {
        chk(k)->setEnabled(true);
        piclegend(k)->setEnabled(true);
    }
}

std::optional<QColor> Legend::askColour(const QColor& current)
{
    // The first dialog opens at the current colour, every later one at the colour chosen last,
    // whichever entry or label asked.
    const QColor initial = lastDialogColour_ ? *lastDialogColour_ : current;
    const std::optional<QColor> chosen = platform::colorDialog().ask(initial, host_);
    if (chosen) lastDialogColour_ = *chosen;
    return chosen;
}

bool Legend::changelegendcolour(int index)
{
    // An index outside 0 to 60 returns false without opening the dialog.
    if (index < 0 || index >= kLegendEntries) return false;
    const std::optional<QColor> chosen = askColour(piclegend(index)->colour());
    if (!chosen) return false;
    piclegend(index)->setColour(*chosen);
    return true;
}

void Legend::onColourRequest(int index)
{
    // Clicks, keys and right clicks on a disabled entry are ignored.
    if (!piclegend(index)->isEnabled() || !chk(index)->isEnabled()) return;
    // Cancelling the dialog emits nothing, so nothing is redrawn.
    if (changelegendcolour(index)) emit entryColourChanged();
}

void Legend::chooseDiagramColour(ColourLabel* label, bool background)
{
    const std::optional<QColor> chosen = askColour(label->colour());
    if (!chosen) return;
    label->setColour(*chosen);
    emit diagramColourChanged(background);
}

CurveStyles Legend::curveStyles() const
{
    CurveStyles styles;
    // Only the first 60 entries get a style; a partly checked box counts as not shown.
    for (int i = 0; i < kCurveEntries; ++i) {
        styles[static_cast<std::size_t>(i)] = {chk(i)->checkState() == Qt::Checked, piclegend(i)->colour()};
    }
    return styles;
}

}  // namespace diagram
