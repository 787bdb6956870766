// Every control within reach of the keyboard: Tab and Shift+Tab pass over the grids, Return on a
// node of the browser's tree, the browser's close box, Escape on the About box, the Tab order of
// the Calculation and Protocol pages and of import step 1, and the colour boxes. Keys and clicks
// go through the application to the real widgets, as the start-up sets the keys up.
#include "analysis/flex_grid.h"
#include "app/about_box.h"
#include "app/data_browser.h"
#include "diagram/diagram_panel.h"
#include "import/frmlistview.h"
#include "tests/app/open_windows.h"
#include "tests/import/modal_script.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

namespace {

class KeysReach : public OpenWindows {
protected:
    void SetUp() override
    {
        OpenWindows::SetUp();
        main->resize(1300, 950);
        QApplication::setActiveWindow(main);
    }

    analysis::FrmTabchild* openSeries()
    {
        for (const char* name : {"run1.ctd", "run2.ctd", "run3.ctd", "three.cts"})
            copy(QStringLiteral(TW_ANALYSIS_DATA "/../series/") + QLatin1String(name), QLatin1String(name));
        return open(path(QStringLiteral("three.cts")), 2);
    }
    // A series calculated with the first Lambda, so that Results, Summary and Report are on.
    analysis::FrmTabchild* calculatedSeries()
    {
        analysis::FrmTabchild* w = openSeries();
        if (!w) return nullptr;
        w->cmbLambda->setCurrentIndex(0);
        w->cmbLambda_Click();
        w->cmdDLLNEW->click();
        EXPECT_FALSE(w->mfgCTSres->textMatrix(16, 1).isEmpty());
        return w;
    }

    static void focus(QWidget* control)
    {
        QApplication::setActiveWindow(control->window());
        control->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(control->hasFocus()) << control->objectName().toStdString();
    }
    // The focused control by name: a page's tab strip by its page control's name, an indexed
    // control with its index, the analysis window's own frame as "(window)".
    static QString focusName()
    {
        const QWidget* f = QApplication::focusWidget();
        if (!f) return QStringLiteral("(none)");
        if (qobject_cast<const QTabBar*>(f) && f->parentWidget()) return f->parentWidget()->objectName() + QStringLiteral(" tabs");
        if (qobject_cast<const QMdiSubWindow*>(f)) return QStringLiteral("(window)");
        const QVariant index = f->property("index");
        return index.isValid() ? f->objectName() + QLatin1Char('(') + index.toString() + QLatin1Char(')') : f->objectName();
    }
    // Presses Tab (or Shift+Tab) on whatever has the focus, `presses` times; the controls reached.
    static QStringList walk(int presses, bool back = false)
    {
        QStringList reached;
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(QApplication::focusWidget(), back ? Qt::Key_Backtab : Qt::Key_Tab,
                            back ? Qt::ShiftModifier : Qt::NoModifier);
            reached << focusName();
        }
        return reached;
    }
    QTreeWidgetItem* node(const QString& key) const
    {
        for (QTreeWidgetItemIterator it(browser->TreeView1); *it; ++it)
            if ((*it)->data(0, app::kNodeKeyRole).toString() == key) return *it;
        return nullptr;
    }
};

std::string joined(const QStringList& names) { return names.join(QStringLiteral(" > ")).toStdString(); }

}  // namespace

// From every grid, Tab and Shift+Tab reach the controls beside it; the arrow keys move between
// its cells, Ctrl with Page Down is left to the window, and Copy still takes the whole table.
TEST_F(KeysReach, TabAndShiftTabPassOverEveryGrid)
{
    analysis::FrmTabchild* w = calculatedSeries();
    ASSERT_NE(w, nullptr);
    w->lstAverageData->item(0)->setCheckState(Qt::Checked);
    w->cmdAverageSingle->click();  // a summary to walk through
    struct Case {
        const char* grid;
        analysis::FlexGrid* control;
        std::function<void()> show;
        std::string next, previous;
    };
    const Case cases[] = {
        {"result grid", w->mfgCTSres, [&] { w->selectPage(1); w->tabCalclist->setCurrentIndex(0); }, "cmbLambda", "tabCalclist tabs"},
        {"protocol grid", w->mfgCTSdat, [&] { w->selectPage(1); w->tabCalclist->setCurrentIndex(1); }, "SSTab2 tabs", "tabCalclist tabs"},
        {"summary grid", w->mfgAverageRes, [&] { w->selectPage(2); }, "cmdExcel", "trvAverageData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        c.show();
        focus(c.control);
        c.control->setCurrentIndex(c.control->model()->index(0, 0));
        QTest::keyClick(c.control, Qt::Key_Down);
        QTest::keyClick(c.control, Qt::Key_Right);
        EXPECT_EQ(c.control->currentIndex().row(), 1);
        EXPECT_EQ(c.control->currentIndex().column(), c.control->model()->columnCount() > 1 ? 1 : 0);
        const QModelIndex cell = c.control->currentIndex();
        QTest::keyClick(c.control, Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(c.control->currentIndex(), cell);

        fakes.clipboard.clear();
        QTest::keyClick(c.control, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(fakes.clipboard.image(), c.control->picture());

        EXPECT_EQ(joined(walk(1)), c.next);
        focus(c.control);
        EXPECT_EQ(joined(walk(1, true)), c.previous);
    }
}

// The arrow keys only choose a node; Return or the keypad's Enter on a page node shows that page
// of its window, as a click does.
TEST_F(KeysReach, ReturnOnAPageNodeOfTheTreeShowsThatPage)
{
    analysis::FrmTabchild* w = openSeries();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->SSTab2->currentIndex(), 0);
    QTreeWidget* tree = browser->TreeView1;
    focus(tree);
    tree->setCurrentItem(browser->datafilesNode);
    for (int i = 0; i < 4; ++i) QTest::keyClick(tree, Qt::Key_Down);  // window, info, Graph, Calculation
    ASSERT_EQ(tree->currentItem(), node(QStringLiteral("NR") + QString::number(w->windowNumber()) + QLatin1Char('1')));
    EXPECT_EQ(w->SSTab2->currentIndex(), 0);
    EXPECT_TRUE(tree->hasFocus());

    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(w->SSTab2->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w->cmbLambda);
    EXPECT_EQ(main->activeAnalysisWindow(), w);

    focus(tree);
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(w->SSTab2->currentIndex(), 2);

    // A node with children does nothing on Return, as on a click.
    focus(tree);
    tree->setCurrentItem(node(QStringLiteral("Series ") + QString::number(w->windowNumber())));
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(w->SSTab2->currentIndex(), 2);
    EXPECT_TRUE(tree->hasFocus());
}

// The browser's title bar has a close box and its window menu a Close: both hide the browser as
// View > Databrowser does, and View > Databrowser brings it back where it was.
TEST_F(KeysReach, TheBrowsersCloseBoxHidesItUntilViewDatabrowser)
{
    analysis::FrmTabchild* w = openSeries();
    ASSERT_NE(w, nullptr);
    QMdiSubWindow* frame = browserWindow(main);
    QAction* viewBrowser = action(main, "mnuViewDataBrowser");
    const QPoint browserAt = frame->pos();
    const QPoint windowAt = main->subWindowOf(w)->pos();

    QStyleOptionTitleBar bar;
    bar.initFrom(frame);
    bar.subControls = QStyle::SC_All;
    bar.titleBarFlags = frame->windowFlags();
    bar.titleBarState = frame->windowState();
    bar.rect = QRect(0, 0, frame->width(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, frame));
    const QRect closeBox = frame->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton, frame);
    ASSERT_FALSE(closeBox.isEmpty()) << "the title bar shows no close box";
    QTest::mouseMove(frame, closeBox.center());  // the title bar acts on the box under the mouse
    QTest::mouseClick(frame, Qt::LeftButton, {}, closeBox.center());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(viewBrowser->isChecked());
    EXPECT_EQ(main->subWindowOf(w)->pos(), windowAt - QPoint(frame->width(), 0));

    viewBrowser->trigger();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->pos(), browserAt);
    EXPECT_EQ(main->subWindowOf(w)->pos(), windowAt);

    QAction* close = nullptr;
    for (QAction* a : frame->systemMenu()->actions())
        if (a->text().remove(QLatin1Char('&')) == QStringLiteral("Close")) close = a;
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible()) << "the window menu offers no Close";
    close->trigger();
    EXPECT_FALSE(frame->isVisible());
    viewBrowser->trigger();
    EXPECT_EQ(frame->pos(), browserAt);
}

// Escape closes the About box; it opens centred over the main window, inside the screen.
TEST_F(KeysReach, EscapeClosesTheAboutBoxWhichOpensOverTheMainWindow)
{
    main->showAbout();
    QPointer<app::Frmabout> about = main->aboutBox();
    ASSERT_TRUE(about);
    ASSERT_TRUE(about->isVisible());
    QTest::keyClick(about, Qt::Key_Escape);
    EXPECT_FALSE(about->isVisible());

    // The test screen is smaller than the box: a box of a size the screen holds shows the rule.
    about->setFixedSize(200, 150);
    const QRect screen = main->screen()->availableGeometry();
    main->setGeometry(screen.x() + 40, screen.y() + 30, 400, 300);
    main->showAbout();
    EXPECT_EQ(about->frameGeometry().center(), main->frameGeometry().center());
    about->close();

    main->setGeometry(screen.right() - 300, screen.bottom() - 200, 400, 300);  // partly off the screen
    main->showAbout();
    EXPECT_TRUE(screen.contains(about->frameGeometry())) << about->frameGeometry().x() << "," << about->frameGeometry().y();
    EXPECT_EQ(about->frameGeometry().bottomRight(), screen.bottomRight());
    QTest::keyClick(about, Qt::Key_Escape);
    EXPECT_FALSE(about->isVisible());
}

// The Calculation page: Tab follows the layout, and the ticked option is the group's one stop,
// also after the other option had the focus (a press on it that ended off it ticks nothing).
TEST_F(KeysReach, CalculationPageTabOrderStopsAtTheTickedOption)
{
    analysis::FrmTabchild* w = calculatedSeries();
    ASSERT_NE(w, nullptr);
    w->selectPage(1);
    ASSERT_EQ(QApplication::focusWidget(), w->cmbLambda);
    EXPECT_EQ(joined(walk(7)),
              "optFixedCoeff_0 > cmdDLLNEW > txtCTComments > SSTab2 tabs > tabCalclist tabs > mfgCTSres > cmbLambda");
    EXPECT_EQ(joined(walk(7, true)),
              "mfgCTSres > tabCalclist tabs > SSTab2 tabs > txtCTComments > cmdDLLNEW > optFixedCoeff_0 > cmbLambda");

    QRadioButton* drag = w->optFixedCoeff[1];
    QTest::mousePress(drag, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(drag, Qt::LeftButton, {}, QPoint(-50, -50));
    ASSERT_TRUE(drag->hasFocus());
    ASSERT_FALSE(drag->isChecked());
    focus(w->cmbLambda);
    EXPECT_EQ(joined(walk(1)), "optFixedCoeff_0");
    focus(w->cmdDLLNEW);
    EXPECT_EQ(joined(walk(1, true)), "optFixedCoeff_0");

    // The arrow keys still move within the group; the option they tick is then the stop.
    focus(w->optFixedCoeff[0]);
    QTest::keyClick(w->optFixedCoeff[0], Qt::Key_Down);
    EXPECT_TRUE(drag->isChecked());
    focus(w->cmbLambda);
    EXPECT_EQ(joined(walk(1)), "optFixedCoeff_1");
}

// The Protocol page: the list, the buttons beside it, the tree, then the summary and the report.
TEST_F(KeysReach, ProtocolPageTabOrderFollowsTheLayout)
{
    analysis::FrmTabchild* w = calculatedSeries();
    ASSERT_NE(w, nullptr);
    w->selectPage(2);
    w->lstAverageData->item(0)->setCheckState(Qt::Checked);
    w->lstAverageData->item(1)->setCheckState(Qt::Checked);
    focus(w->lstAverageData);
    EXPECT_EQ(joined(walk(7)),
              "cmdAverageConnect > cmdAverageShow > trvAverageData > mfgAverageRes > cmdExcel > SSTab2 tabs > lstAverageData");
    EXPECT_EQ(joined(walk(5, true)), "SSTab2 tabs > cmdExcel > mfgAverageRes > trvAverageData > cmdAverageShow");

    QTest::keyClick(w->cmdAverageShow, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), w->cmdAverageConnect);
    QTest::keyClick(w->cmdAverageConnect, Qt::Key_Return);  // a group: Delete comes on
    ASSERT_TRUE(w->cmdAverageErase->isEnabled());
    focus(w->lstAverageData);
    EXPECT_EQ(joined(walk(3)), "cmdAverageErase > cmdAverageShow > trvAverageData");
}

// Import step 1: the structure choices top to bottom, then the tall Ok beside them, then the
// buttons below; with a time column the separator list comes before Ok.
TEST_F(KeysReach, ImportStepOneTabOrderEndsTheStructureWithOk)
{
    const QString text = path(QStringLiteral("falling.txt"));
    ASSERT_TRUE(platform::writeFileAtomic(text.toStdString(), "0,30\r\n0,28\r\n0,26\r\n0,24\r\n").ok);
    fakes.files.answer(text);
    ModalScript script;
    script.on(QStringLiteral("frmlistview"), [&](QWidget* dialog) {
        auto* lv = static_cast<importer::FrmListview*>(dialog);
        focus(lv->txtpath);
        EXPECT_EQ(joined(walk(11)),
                  "lstview > txt1 > cmb5 > cmb6 > cmb2 > cmb3 > cmdok > cmdchange > cmdReload > cmdCancel > txtpath");
        lv->cmb3->setCurrentIndex(1);  // "t , v": the separator list comes on
        focus(lv->cmb3);
        EXPECT_EQ(joined(walk(2)), "cmb4 > cmdok");
        EXPECT_EQ(joined(walk(3, true)), "cmb4 > cmb3 > cmb2");
        lv->cmdCancel->click();
    });
    QTest::keyClick(main, Qt::Key_F2);
    EXPECT_TRUE(script.finished());
}

// The colour boxes of the graph page take the focus in its Tab order, and Space or Enter opens
// their colour dialog as a click does.
TEST_F(KeysReach, TheColourBoxesAreReachedAndOpenedByKeys)
{
    analysis::FrmTabchild* w = open(copy(testfiles::dataPath("small.ctd"), QStringLiteral("small.ctd")));
    ASSERT_NE(w, nullptr);
    w->selectPage(0);
    diagram::DiagramPanel* panel = w->framedia;
    focus(panel->chkgrid());
    EXPECT_EQ(joined(walk(8)),
              "lblbackground > lblscale > cmdresize(0) > cmdallplus > cmdlegendtitle > piclegend(0) > chk(0) > SSTab2 tabs");
    EXPECT_EQ(joined(walk(3, true)), "chk(0) > piclegend(0) > cmdlegendtitle");

    const QColor green(0, 160, 0), grey(90, 90, 90), red(200, 0, 0);
    struct Case {
        const char* what;
        QWidget* box;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QColor answer;
        std::function<QColor()> colour;
    };
    const Case cases[] = {
        {"Space on Background colour", panel->lblbackground(), Qt::Key_Space, Qt::NoModifier, green,
         [&] { return panel->lblbackground()->colour(); }},
        {"keypad Enter on Scale colour", panel->lblscale(), Qt::Key_Enter, Qt::KeypadModifier, grey,
         [&] { return panel->lblscale()->colour(); }},
        {"Return on a legend's colour box", panel->piclegend(0), Qt::Key_Return, Qt::NoModifier, red,
         [&] { return panel->piclegend(0)->colour(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t asked = fakes.colors.requests.size();
        fakes.colors.answers.push_back(c.answer);
        focus(c.box);
        QTest::keyClick(c.box, c.key, c.modifiers);
        EXPECT_EQ(fakes.colors.requests.size(), asked + 1);
        EXPECT_EQ(c.colour(), c.answer);
    }
    EXPECT_EQ(panel->picdiagram()->backColor(), green);
}
