#include "tests/app/frame_fixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QRect>
#include <gtest/gtest.h>

#include <vector>

// ---- window arrangement -----------------------------------------------------------------------

TEST_F(Frame, HidingTheBrowserShiftsNormalWindows)
{
    start();
    main->resize(1000, 800);
    FakeAnalysisWindow* w1 = open(1);
    FakeAnalysisWindow* w2 = open(2);
    sub(w1)->move(250, 10);
    sub(w2)->move(400, 40);
    sub(w2)->showMinimized();
    const QPoint minimisedAt = sub(w2)->pos();
    const int width = browserWindow(main)->width();

    action(main, "mnuViewDataBrowser")->trigger();
    EXPECT_FALSE(browserWindow(main)->isVisible());
    EXPECT_FALSE(action(main, "mnuViewDataBrowser")->isChecked());
    EXPECT_EQ(sub(w1)->pos(), QPoint(250 - width, 10));
    EXPECT_EQ(sub(w2)->pos(), minimisedAt);
    EXPECT_EQ(main->activeAnalysisWindow(), w1);  // the oldest analysis window
    EXPECT_FALSE(action(main, "mnuFileSaveNotepad")->isEnabled());
    EXPECT_FALSE(main->tbMenuEntry(3, 2)->isEnabled());

    action(main, "mnuViewDataBrowser")->trigger();
    EXPECT_TRUE(browserWindow(main)->isVisible());
    EXPECT_EQ(sub(w1)->pos(), QPoint(250, 10));
    EXPECT_EQ(mdiArea(main)->activeSubWindow(), sub(w1));  // showing the browser does not activate it
    EXPECT_TRUE(action(main, "mnuFileSaveNotepad")->isEnabled());
    EXPECT_TRUE(main->tbMenuEntry(3, 2)->isEnabled());

    // Its close box hides it the same way.
    browserWindow(main)->close();
    EXPECT_FALSE(browserWindow(main)->isVisible());
    EXPECT_FALSE(action(main, "mnuViewDataBrowser")->isChecked());
    EXPECT_EQ(sub(w1)->pos(), QPoint(250 - width, 10));
}

TEST_F(Frame, WindowsRestoredAfterTheBrowserWasShownOrHiddenLieBesideIt)
{
    start();
    main->resize(1000, 800);
    QAction* databrowser = action(main, "mnuViewDataBrowser");
    const int width = browserWindow(main)->width();
    const auto restore = [this](FakeAnalysisWindow* w) {
        sub(w)->showNormal();
        QCoreApplication::processEvents();
        return sub(w)->pos();
    };
    databrowser->trigger();  // hidden: windows open at the left edge
    FakeAnalysisWindow* w1 = open(1);
    FakeAnalysisWindow* w2 = open(2);
    sub(w1)->move(0, 0);
    sub(w2)->move(30, 30);

    // Minimised while the browser is shown.
    sub(w1)->showMinimized();
    databrowser->trigger();
    EXPECT_EQ(restore(w1), QPoint(width, 0));
    EXPECT_EQ(sub(w2)->pos(), QPoint(30 + width, 30));
    // Maximised and restored again, it stays there.
    sub(w1)->showMaximized();
    EXPECT_EQ(restore(w1), QPoint(width, 0));

    // Maximised while the browser is hidden: it comes back moved left with the others.
    sub(w1)->showMaximized();
    databrowser->trigger();
    ASSERT_TRUE(sub(w1)->isMaximized());
    EXPECT_EQ(restore(w1), QPoint(0, 0));
    EXPECT_EQ(sub(w2)->pos(), QPoint(30, 30));

    // Shown and hidden again while minimised: the moves cancel out.
    sub(w1)->showMinimized();
    databrowser->trigger();
    databrowser->trigger();
    EXPECT_EQ(restore(w1), QPoint(0, 0));

    // An arrangement places a window for good: the move it owed is dropped.
    for (const char* arrangement : {"mnuWindowTileVertical", "mnuWindowCascade"}) {
        SCOPED_TRACE(arrangement);
        databrowser->trigger();
        sub(w1)->showMaximized();
        databrowser->trigger();
        ASSERT_TRUE(sub(w1)->isMaximized());
        action(main, arrangement)->trigger();
        const QPoint placed = sub(w1)->pos();
        QCoreApplication::processEvents();
        EXPECT_EQ(sub(w1)->pos(), placed);
    }
}

TEST_F(Frame, TheBrowserKeepsItsFrameAndPlaceAfterAMaximisedWindow)
{
    start();
    main->resize(1000, 800);
    const QRect place = browserWindow(main)->geometry();
    const auto expectBrowserInPlace = [&] {
        EXPECT_FALSE(browserWindow(main)->isMaximized());
        EXPECT_FALSE(browserWindow(main)->isMinimized());
        EXPECT_EQ(browserWindow(main)->geometry(), place);
    };

    // The browser chosen from the Window menu while an analysis window is maximised.
    FakeAnalysisWindow* w1 = open(1);
    sub(w1)->showMaximized();
    emit menu(main, "mnuWindow")->aboutToShow();
    for (QAction* a : menu(main, "mnuWindow")->actions())
        if (a->text() == QStringLiteral("&1 Datafiles")) a->trigger();
    ASSERT_EQ(mdiArea(main)->activeSubWindow(), browserWindow(main));
    expectBrowserInPlace();

    // The maximised window closed while the browser is the one activated after it.
    sub(w1)->showMaximized();
    ASSERT_EQ(mdiArea(main)->activeSubWindow(), sub(w1));
    closeWindow(w1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(mdiArea(main)->activeSubWindow(), browserWindow(main));
    expectBrowserInPlace();
}

TEST_F(Frame, ArrangementsTileAsNamedAndHideTheBrowser)
{
    start();
    main->resize(1000, 800);
    std::vector<QMdiSubWindow*> subs;
    for (int n = 1; n <= 3; ++n) subs.push_back(sub(open(n)));
    const QRect area = mdiArea(main)->viewport()->rect();

    action(main, "mnuWindowTileVertical")->trigger();  // one above another
    EXPECT_FALSE(browserWindow(main)->isVisible());
    EXPECT_FALSE(action(main, "mnuViewDataBrowser")->isChecked());
    EXPECT_TRUE(action(main, "mnuFileSaveNotepad")->isEnabled());
    int y = 0;
    for (QMdiSubWindow* s : subs) {
        EXPECT_EQ(s->x(), 0);
        EXPECT_EQ(s->width(), area.width());
        EXPECT_EQ(s->y(), y);
        y += s->height();
    }
    EXPECT_EQ(y, area.height());

    action(main, "mnuWindowTileHorizontal")->trigger();  // side by side
    int x = 0;
    for (QMdiSubWindow* s : subs) {
        EXPECT_EQ(s->y(), 0);
        EXPECT_EQ(s->height(), area.height());
        EXPECT_EQ(s->x(), x);
        x += s->width();
    }
    EXPECT_EQ(x, area.width());

    // Cascade after the tiling: each window at least as large as a newly opened one (12000 x 9690
    // twips), fully inside the area, one equal diagonal step further than the one before.
    action(main, "mnuViewDataBrowser")->trigger();
    action(main, "mnuWindowCascade")->trigger();
    EXPECT_FALSE(browserWindow(main)->isVisible());
    const QPoint step = subs[1]->pos() - subs[0]->pos();
    EXPECT_GT(step.x(), 0);
    EXPECT_EQ(step.x(), step.y());
    for (int i = 0; i < 3; ++i) {
        const QMdiSubWindow* s = subs[static_cast<std::size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(s->pos(), QPoint(0, 0) + i * step);
        EXPECT_GE(s->width(), 800);
        EXPECT_GE(s->height(), 646);
        EXPECT_TRUE(area.contains(s->geometry()));
    }
}
