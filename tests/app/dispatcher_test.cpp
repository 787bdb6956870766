/*
 * Tests how the application's open dispatcher numbers analysis windows, adds their nodes to the
 * data browser's tree and places their MDI subwindows, and how it leaves all of this unchanged
 * when an open is cancelled or fails. The Dispatcher fixture, built on OpenWindows, feeds the
 * file-dialog fake an answer before each dispatcher call. It also counts subwindows and browser
 * nodes so that tests can compare state before and after an open. Further tests follow the
 * browser's overview, labels and edit commands as windows are activated, closed or switch
 * navigation off. They also cover copying a grid to the clipboard, the graph page, scroll-bar
 * sizing and the File menu commands.
 */
#include "analysis/coastfit_loader.h"
#include "analysis/flex_grid.h"
#include "diagram/diagram_panel.h"
#include "diagram/core/view.h"
#include "tests/app/open_windows.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

class Dispatcher : public OpenWindows {
protected:
    // The dispatcher's answer for a data file: the new window's number, 0 when it did not open.
    int openNumber(const QString& path)
    {
        // Queued first because the dispatcher asks the file-dialog fake for a path; without an
        // answer the dialog would count as cancelled.
        fakes.files.answer(path);
        // The argument selects the kind of window; kind 7 is refused elsewhere in this file as no
        // such kind.
        return app::openAnalysisWindow(1);
    }
    // The window of a data file that has to open; one that does not fails the test with the
    // message it gave, before anything uses the window.
    analysis::FrmTabchild* opened(const QString& path)
    {
        // The message count is taken before the open so that only a message raised by this open is
        // quoted in the failure.
        const std::size_t messages = fakes.messages.shown.size();
        if (analysis::FrmTabchild* w = open(path)) return w;
        std::string why = path.toStdString() + " did not open";
        if (fakes.messages.shown.size() > messages) why += ": \"" + fakes.messages.last().text + "\"";
        // Throwing ends the test at once, so no caller ever dereferences a null window.
        throw std::runtime_error(why);
    }
    // The count includes the data browser's own subwindow, so it is 1 when no analysis window is
    // open.
    int subWindows() const { return static_cast<int>(mdiArea(main)->subWindowList().size()); }
    QStringList windowNodes() const
    {
        QStringList keys;
        // The keys are collected in tree order, so comparing two snapshots catches added, removed
        // and reordered window nodes alike.
        for (int i = 0; i < browser->datafilesNode->childCount(); ++i)
            keys << browser->datafilesNode->child(i)->data(0, app::kNodeKeyRole).toString();
        return keys;
    }

    // Each fixture instance builds this path anew, and every test opens this same file, some of
    // them several times.
    const QString small = testfiles::dataPath("small.ctd");
};

}  // namespace

TEST_F(Dispatcher, NumbersPlacesAndRegistersWindows)
{
    // Numbers are checked relative to the current counter, because earlier opens in the same
    // process have already advanced it.
    const int base = app::windowCounter();
    const int n1 = openNumber(small);
    ASSERT_EQ(n1, base + 1);
    auto* w1 = dynamic_cast<analysis::FrmTabchild*>(main->findAnalysisWindow(n1));
    ASSERT_NE(w1, nullptr);
    EXPECT_EQ(w1->windowNumber(), n1);
    EXPECT_EQ(w1->windowTitle(), "CTData " + QString::number(n1));

    const QString n = QString::number(n1);
    struct Node {
        QString key, text, parent;
    };
    // Each entry gives a node key, its expected text and its parent key; an empty parent means the
    // node hangs directly under the datafiles node.
    for (const Node& node : {Node{"CTData " + n, "CTData " + n, ""}, Node{"Info" + n, "", "CTData " + n},
                             Node{"Filename" + n, "Filename: small.ctd", "Info" + n},
                             Node{"Project" + n, "Project: Coast A", "Info" + n},
                             Node{"NR" + n + "0", "Graph", "CTData " + n}, Node{"NR" + n + "1", "Calculation", "CTData " + n},
                             Node{"NR" + n + "2", "Protocol", "CTData " + n}}) {
        // The trace names the node whose check failed, since every node runs through the same
        // loop.
        SCOPED_TRACE(node.key.toStdString());
        QTreeWidgetItem* item = treeNode(browser, node.key);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(0), node.text);
        if (node.parent.isEmpty()) EXPECT_EQ(item->parent(), browser->datafilesNode);
        else EXPECT_EQ(item->parent()->data(0, app::kNodeKeyRole).toString(), node.parent);
    }
    EXPECT_TRUE(action(main, "mnuFileSaveGraph")->isEnabled());
    EXPECT_TRUE(browser->cmdEdit->isEnabled());
    EXPECT_TRUE(browser->cmbEditorFiles->isEnabled());

    // Activation handed the browser this window's file.
    EXPECT_EQ(browser->lbleditExtratagTag, n1);
    EXPECT_EQ(browser->cmdEditTag, "small.ctd");
    ASSERT_EQ(browser->cmbEditorFiles->count(), 1);
    EXPECT_EQ(browser->cmbEditorFiles->itemText(0), "small.ctd");

    // The first window sits right of the browser at the top; the second 250 twips (17 px) further.
    QMdiSubWindow* s1 = main->subWindowOf(w1);
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ(s1->size(), QSize(800, 646));
    EXPECT_EQ(s1->pos(), QPoint(browserWindow(main)->width(), 0));
    // A second open of the same file still gets the next number and its own subwindow.
    const int n2 = openNumber(small);
    ASSERT_EQ(n2, n1 + 1);
    QMdiSubWindow* s2 = main->subWindowOf(main->findAnalysisWindow(n2));
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(s2->pos(), s1->pos() + QPoint(17, 17));
    EXPECT_EQ(browser->lbleditExtratagTag, n2);

    // With the browser hidden the steps start at the left edge: the third 500 twips in.
    action(main, "mnuViewDataBrowser")->trigger();
    ASSERT_FALSE(browserWindow(main)->isVisible());
    analysis::FrmTabchild* w3 = opened(small);
    EXPECT_EQ(w3->windowNumber(), n2 + 1);
    // 500 twips at 15 twips per pixel is 33.3, truncated to 33 on both axes.
    EXPECT_EQ(main->subWindowOf(w3)->pos(), QPoint(33, 33));
}

TEST_F(Dispatcher, CancelledAndFailedOpensLeaveNoTrace)
{
    const int n1 = openNumber(small);
    const int n2 = openNumber(small);
    ASSERT_EQ(n2, n1 + 1);
    const QStringList nodes = windowNodes();
    const int subs = subWindows();

    // The next file dialog returns no path, which the dispatcher treats as a silent cancel.
    fakes.files.cancel();
    EXPECT_EQ(app::openAnalysisWindow(1), 0);
    EXPECT_TRUE(fakes.messages.shown.empty());

    // An empty data file gets past the dialog but fails to load, so it produces exactly one error
    // message.
    EXPECT_EQ(openNumber(testfiles::writeFile(dir, "empty.ctd", "")), 0);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.last().title, "CTD-Error");

    EXPECT_EQ(app::openAnalysisWindow(7), 0);  // no such kind

    // Neither failure consumed a number, which is why the next successful open below gets n2 + 1.
    EXPECT_EQ(app::windowCounter(), n2);
    EXPECT_EQ(windowNodes(), nodes);
    EXPECT_EQ(subWindows(), subs);
    // The browser still shows window n2, and Save graph stays as it was.
    EXPECT_EQ(browser->lbleditExtratagTag, n2);
    EXPECT_EQ(browser->picover->tag, n2);
    EXPECT_TRUE(browser->cmdEdit->isEnabled());
    EXPECT_TRUE(action(main, "mnuFileSaveGraph")->isEnabled());
    EXPECT_TRUE(main->isEnabled());

    EXPECT_EQ(openNumber(small), n2 + 1);
}

TEST_F(Dispatcher, ClosingClearsTheBrowserOnlyForTheWindowItShows)
{
    analysis::FrmTabchild* w1 = opened(small);
    const int n1 = w1->windowNumber();
    analysis::FrmTabchild* w2 = opened(small);
    const int n2 = w2->windowNumber();
    ASSERT_EQ(browser->lbleditExtratagTag, n2);

    // The window closed here is w1, which the browser is not showing, so its labels must stay on
    // n2.
    main->subWindowOf(w1)->close();
    // Closed subwindows are deleted later; flushing the deferred deletes lets the node removal
    // happen before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(treeNode(browser, "CTData " + QString::number(n1)), nullptr);
    EXPECT_NE(treeNode(browser, "CTData " + QString::number(n2)), nullptr);
    EXPECT_EQ(browser->lbleditExtratagTag, n2);
    EXPECT_EQ(browser->cmbEditorFiles->count(), 1);
    EXPECT_TRUE(action(main, "mnuViewGraph")->isEnabled());  // one window is still open

    main->subWindowOf(w2)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(windowNodes().isEmpty());
    EXPECT_EQ(browser->lbleditExtratagTag, 0);
    EXPECT_EQ(browser->picover->tag, 0);
    EXPECT_FALSE(browser->cmdEdit->isEnabled());
    EXPECT_FALSE(action(main, "mnuFileSaveGraph")->isEnabled());
    EXPECT_FALSE(action(main, "mnuViewGraph")->isEnabled());
    EXPECT_EQ(subWindows(), 1);  // the data browser
}

TEST_F(Dispatcher, SwitchedOffNavigationReleasesTheOverviewOnlyForItsWindow)
{
    analysis::FrmTabchild* w1 = opened(small);
    analysis::FrmTabchild* w2 = opened(small);
    const int n2 = w2->windowNumber();
    ASSERT_EQ(browser->picover->tag, n2);

    // The signal is emitted directly, without any user action, to test only the overview's
    // ownership check.
    emit w1->framedia->navigationSwitchedOff();  // not the window the overview shows
    EXPECT_EQ(browser->picover->tag, n2);
    emit w2->framedia->navigationSwitchedOff();
    EXPECT_EQ(browser->picover->tag, 0);
    EXPECT_FALSE(browser->lblNaviballTop->isEnabled());  // the arrows would act on no window
}

// The red rectangle shown on the overview, in its pixels.
QRect overviewRectangle(app::OverviewPicture* picover)
{
    const QImage img = picover->grab().toImage();
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == 0xFF0000u) r |= QRect(x, y, 1, 1);
    return r;
}

// Where the overview should show a window's view.
QRect expectedRectangle(app::OverviewPicture* picover, const analysis::FrmTabchild* w)
{
    const QSize px = picover->pictureSize();
    const diagram::UnitView v = diagram::overviewRectangle(diagram::toUnits(w->framedia->drawnView()), picover->scale(),
                                                           {px.width(), px.height()});
    const QPointF tl = picover->toPixel(v.left, v.top);
    // The bottom edge is top minus height, so the unit coordinates grow upward while pixel y grows
    // downward.
    const QPointF br = picover->toPixel(v.left + v.width, v.top - v.height);
    // Both corners are truncated toward zero, so this rectangle can sit a pixel off the drawn one;
    // the test's near() allows for that.
    return QRect(QPoint(static_cast<int>(tl.x()), static_cast<int>(tl.y())),
                 QPoint(static_cast<int>(br.x()), static_cast<int>(br.y())));
}

TEST_F(Dispatcher, OverviewFollowsTheActiveWindow)
{
    analysis::FrmTabchild* w1 = opened(small);
    analysis::FrmTabchild* w2 = opened(small);
    app::OverviewPicture* picover = browser->picover;
    ASSERT_EQ(picover->owner(), w2->framedia);
    // A one-pixel tolerance on each edge absorbs rounding differences between drawing and
    // recomputing the rectangle.
    const auto near = [](const QRect& a, const QRect& b) {
        return std::abs(a.left() - b.left()) <= 1 && std::abs(a.top() - b.top()) <= 1 &&
               std::abs(a.right() - b.right()) <= 1 && std::abs(a.bottom() - b.bottom()) <= 1;
    };
    EXPECT_TRUE(near(overviewRectangle(picover), expectedRectangle(picover, w2)));

    // A window in the background zooms: the overview stays with the active one.
    w1->framedia->cmdallplus()->click();
    EXPECT_EQ(picover->owner(), w2->framedia);
    EXPECT_TRUE(near(overviewRectangle(picover), expectedRectangle(picover, w2)));

    main->activateAnalysisWindow(w1);
    EXPECT_EQ(picover->tag, w1->windowNumber());
    EXPECT_EQ(picover->owner(), w1->framedia);
    EXPECT_TRUE(near(overviewRectangle(picover), expectedRectangle(picover, w1)));
    // The browser's arrows move the view the overview shows.
    browser->naviballClick(app::Arrow::Right);
    EXPECT_TRUE(near(overviewRectangle(picover), expectedRectangle(picover, w1)));

    main->activateAnalysisWindow(w2);
    EXPECT_EQ(picover->owner(), w2->framedia);
    EXPECT_TRUE(near(overviewRectangle(picover), expectedRectangle(picover, w2)));

    // Every remaining analysis window is closed, so the overview is left with no owner and draws
    // no rectangle.
    for (frame::AnalysisWindowApi* w : main->analysisWindows()) main->subWindowOf(w)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(picover->owner(), nullptr);
    EXPECT_TRUE(overviewRectangle(picover).isEmpty());
}

TEST_F(Dispatcher, GridsDiagramAndCommentsOfferCopyOnly)
{
    analysis::FrmTabchild* w = opened(small);
    ASSERT_NE(w->picdiagram(), nullptr);
    for (QWidget* control : {static_cast<QWidget*>(w->mfgCTSdat), static_cast<QWidget*>(w->mfgCTSres),
                             static_cast<QWidget*>(w->mfgAverageRes), w->picdiagram(),
                             static_cast<QWidget*>(w->txtCTComments)}) {
        SCOPED_TRACE(control->objectName().toStdString());
        // Each control starts from a mixed state, so the focus events themselves must set all
        // three edit actions.
        main->setEditCommands(true, false, true);
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(control, &in);
        EXPECT_FALSE(action(main, "mnuEditCut")->isEnabled());
        EXPECT_TRUE(action(main, "mnuEditCopy")->isEnabled());
        EXPECT_FALSE(action(main, "mnuEditPaste")->isEnabled());
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(control, &out);
        EXPECT_FALSE(action(main, "mnuEditCut")->isEnabled());
        EXPECT_FALSE(action(main, "mnuEditCopy")->isEnabled());
        EXPECT_FALSE(action(main, "mnuEditPaste")->isEnabled());
    }
}

TEST_F(Dispatcher, CopyOfAGridPutsTheWholeGridOnTheClipboard)
{
    analysis::FrmTabchild* w = opened(small);
    // The window is shrunk so that the grid shows fewer rows than it holds, which separates a full
    // copy from a screenshot.
    main->subWindowOf(w)->resize(400, 300);
    w->selectPage(1);
    w->tabCalclist->setCurrentIndex(1);  // "Datamatrix"
    analysis::FlexGrid* grid = w->mfgCTSdat;
    ASSERT_TRUE(grid->isVisible());
    grid->setFocus();
    main->editCopy();
    const QImage copied = fakes.clipboard.image();
    EXPECT_EQ(copied, grid->picture());
    // All 37 rows of the small file, not the few the cut-down window shows.
    EXPECT_GT(copied.height(), 36 * grid->verticalHeader()->defaultSectionSize());
    // Being taller than the widget itself shows that the clipboard got the whole grid, not just
    // the part on screen.
    EXPECT_GT(copied.height(), grid->height());
}

TEST_F(Dispatcher, GraphPageShowsTheBrowsersGraphView)
{
    analysis::FrmTabchild* w = opened(small);
    EXPECT_EQ(browser->SSTab1->currentIndex(), 2);  // the load ends on page 0
    browser->SSTab1->setCurrentIndex(0);
    // Choosing a page from code does not move the browser's tab; only the tab change below does.
    w->selectPage(1);
    EXPECT_EQ(browser->SSTab1->currentIndex(), 0);
    w->SSTab2->setCurrentIndex(0);  // as a click on the tab does
    EXPECT_EQ(browser->SSTab1->currentIndex(), 2);
}

TEST_F(Dispatcher, PageScrollBarsFollowTheWindowSize)
{
    analysis::FrmTabchild* w = opened(small);
    QMdiSubWindow* sub = main->subWindowOf(w);
    // 10000 and 6800 twips are 666.7 and 453.3 pixels at 15 twips per pixel, so the bars should be
    // 667 and 453.
    sub->resize(700, 500);
    EXPECT_EQ(w->fscTabhorz->width(), 667);   // 10000 twips
    EXPECT_EQ(w->fscTabvert->height(), 453);  // 6800 twips
}

TEST_F(Dispatcher, FileCommandsReachTheirSubsystems)
{
    const int subs = subWindows();
    for (const char* entry : {"mnuFileNewCTD", "mnuFileNewCTS", "mnuFileOpenCTD", "mnuFileOpenCTS"})
        action(main, entry)->trigger();  // each file dialog is cancelled
    QStringList titles;
    for (const platform::FileDialogRequest& r : fakes.files.requests) titles << r.title;
    EXPECT_EQ(titles, QStringList({"Open Ascii-file", "Choose CTD-files for series", "Choose CTD-file to open...",
                                   "Choose CTS-file to open..."}));
    // Cancelled dialogs must leave the window count unchanged, so no file command opens anything
    // without a chosen file.
    EXPECT_EQ(subWindows(), subs);
}
