/*
 * Builds the frameless splash window. A BlendPicture draws the plain banner and paints the
 * highlighted banner over it at an opacity taken from a hidden slider. The 10 ms timer lowers the
 * slider by 15 per tick, and each change raises the alpha by the same amount, so the fade from 0
 * to 255 takes 17 ticks. The 3.5 s single-shot timer, any key, a left click on the picture or a
 * close from outside all lead to finish. Finish works only once: it stops both timers, shows the
 * target window and closes the splash. The timers start on the first show only.
 */
#include "app/splash.h"

#include "platform/controls.h"
#include "resources/artwork.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QTimer>

namespace app {

using platform::make;

BlendPicture::BlendPicture(QWidget* parent) : QWidget(parent)
{
    // Qt does not erase the widget before a paint; paintEvent draws the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage BlendPicture::rendered() const
{
    // Composes what paintEvent draws into an image: a copy of the background in RGB32 with the
    // source over it at alpha / 255. For example, alpha 51 gives opacity 0.2.
    QImage out = background.convertToFormat(QImage::Format_RGB32);
    QPainter p(&out);
    p.setOpacity(alpha / 255.0);
    p.drawImage(QPoint(0, 0), source);
    // The painter is ended before out is returned, so no painter is still active on the image when
    // it leaves.
    p.end();
    return out;
}

void BlendPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(QPoint(0, 0), background);
    p.setOpacity(alpha / 255.0);
    p.drawImage(QPoint(0, 0), source);
}

void BlendPicture::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a release of the left button counts as the click that ends the splash.
    if (event->button() == Qt::LeftButton) emit clicked();
}

Frmstart::Frmstart(QWidget* target, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), target_(target)
{
    platform::fixedWindow(this, QStringLiteral("frmStart"), QStringLiteral("Tarnwell"), 8280, 3180);
    // Strong focus lets the window take the keyboard, so a key press reaches keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);

    picDest = make<BlendPicture>(this, "picDest", {0, 0, 8280, 3180});
    picDest->background = artwork::splashBanner(false);
    connect(picDest, &BlendPicture::clicked, this, &Frmstart::finish);

    picSrc = make<QLabel>(this, "picSrc", {0, 0, 8280, 3180});
    picSrc->setPixmap(QPixmap::fromImage(artwork::splashBanner(true)));
    picSrc->hide();
    // Picture B is taken from the hidden label's pixmap, so the label only holds it and is never
    // shown.
    picDest->source = picSrc->pixmap().toImage();

    sldBlend = make<QSlider>(this, "sldBlend", Qt::Horizontal);
    sldBlend->setRange(0, 255);
    // The value 255 gives alpha 0, so at first only picture A shows.
    sldBlend->setValue(255);
    sldBlend->hide();
    // The scroll event does what the change does.
    connect(sldBlend, &QSlider::valueChanged, this, &Frmstart::sldBlend_Change);

    lblVersion = make<QLabel>(this, "lblVersion", {7260, 60, 975, 225}, QStringLiteral("Version 1.1"));
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The name labels carry the team's roles.
    lblNames[0] = make<QLabel>(this, "lblName1", {120, 60, 3000, 225}, QStringLiteral("Coefficient solver"));
    lblNames[1] = make<QLabel>(this, "lblName2", {120, 300, 3000, 225}, QStringLiteral("Analysis and diagram"));
    lblNames[2] = make<QLabel>(this, "lblName3", {120, 540, 3000, 225}, QStringLiteral("Import and report"));
    QFont bold(QStringLiteral("Arial"), 9);
    bold.setBold(true);
    for (QLabel* l : {lblVersion, lblNames[0], lblNames[1], lblNames[2]}) {
        l->setFont(bold);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, l == lblVersion ? QColor(Qt::white) : QColor(128, 128, 128));
        l->setPalette(pal);
        // Clicks pass through the labels to picDest, so a click on a label also ends the splash.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    tmr1 = make<QTimer>(this, "tmr1");
    tmr1->setInterval(10);
    connect(tmr1, &QTimer::timeout, this, &Frmstart::tmr1_Timer);
    tmr2 = make<QTimer>(this, "tmr2");
    tmr2->setInterval(3500);
    tmr2->setSingleShot(true);
    connect(tmr2, &QTimer::timeout, this, &Frmstart::tmr2_Timer);

    // Centres the window on the primary screen's available area; with no screen it stays where it
    // is.
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void Frmstart::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A later show, or one after finish, does not restart the timers.
    if (started_ || finished_) return;
    started_ = true;
    tmr2->start();
    tmr1->start();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

void Frmstart::tmr1_Timer()
{
    // Values run 255, 240, … 15, 0; since 255 is 17 × 15 the last step lands on 0, and later ticks
    // change nothing.
    if (sldBlend->value() >= 15) sldBlend->setValue(sldBlend->value() - 15);
}

void Frmstart::sldBlend_Change()
{
    // Drawing only; the event loop that runs the timers also delivers keys and clicks.
    picDest->alpha = 255 - sldBlend->value();
    picDest->update();
}

void Frmstart::tmr2_Timer() { finish(); }

void Frmstart::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    finish();
}

void Frmstart::closeEvent(QCloseEvent* event)
{
    // A close from outside (the window manager) ends the splash like a key does; without it the
    // main window would never show and the program would run on without any window.
    QWidget::closeEvent(event);
    if (!finished_) finish();
}

void Frmstart::finish()
{
    // Finish is reached from the timer, a key, a click and closeEvent, and close() below calls
    // closeEvent again; the flag makes every call after the first return at once.
    if (finished_) return;
    finished_ = true;
    tmr1->stop();
    tmr2->stop();
    // The main window first, so the program never sees a moment without a visible window.
    if (target_) {
        target_->show();
        target_->raise();
        target_->activateWindow();
    }
    close();
}

}  // namespace app
