// Every window and dialog of the program, reached as the user reaches them and in the program's
// own fonts, shows each of its texts whole: no caption, list entry, row label or fixed field text
// is wider or taller than the room its control gives it, and none runs out of its frame.
#include "analysis/frm_tabchild.h"
#include "app/data_browser.h"
#include "tests/app/dialog_tour.h"
#include "tests/support/whole_texts.h"

#include <QApplication>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <map>

namespace {

// Controls that hold the user's data rather than the program's texts: paths and file names.
const QStringList kData = {QStringLiteral("txtpath"), QStringLiteral("txtCTSdir"), QStringLiteral("cmbEditorFiles"),
                           QStringLiteral("chk")};

class WholeTexts : public DialogTour {
protected:
    // The texts cut in one state of a window, under its name.
    void look(QWidget* window, const std::string& state)
    {
        ASSERT_NE(window, nullptr) << state;
        QCoreApplication::processEvents();
        cut[state] = whole_texts::cutTexts(window, kData);
    }
    std::map<std::string, std::vector<std::string>> cut;
};

}  // namespace

TEST_F(WholeTexts, EveryWindowAndDialogShowsItsTextsWhole)
{
    main->resize(1300, 950);
    QApplication::setActiveWindow(main);
    analysis::FrmTabchild* file = open(copy(testfiles::dataPath("small.ctd"), QStringLiteral("small.ctd")));
    for (const char* name : {"run1.ctd", "run2.ctd", "run3.ctd", "three.cts"})
        copy(QStringLiteral(TW_ANALYSIS_DATA "/../series/") + QLatin1String(name), QLatin1String(name));
    analysis::FrmTabchild* series = open(path(QStringLiteral("three.cts")), 2);
    ASSERT_TRUE(file && series);

    // Each analysis window on each of its pages, after a calculation.
    for (auto [window, name] : {std::pair{file, std::string("data file")}, std::pair{series, std::string("series")}}) {
        mdiArea(main)->setActiveSubWindow(main->subWindowOf(window));
        if (window == series) window->cmbLambda->setCurrentIndex(3);
        window->cmdDLLNEW->click();
        for (int page = 0; page < 3; ++page) {
            window->selectPage(page);
            if (page != 1) {
                look(window, name + " page " + std::to_string(page));
                continue;
            }
            for (int inner = 0; inner < window->tabCalclist->count(); ++inner) {
                window->tabCalclist->setCurrentIndex(inner);
                look(window, name + " page 1." + std::to_string(inner));
            }
        }
    }
    // The data browser on each of its pages, and the main window's own bars.
    for (int page = 0; page < browser->SSTab1->count(); ++page) {
        browser->SSTab1->setCurrentIndex(page);
        look(browser, "data browser page " + std::to_string(page));
    }
    look(main->statusBar(), "status bar");

    tourDialogs(series, [&](QWidget* w, const std::string& state) { look(w, state); });

    EXPECT_EQ(cut.size(), 21u);  // every state above was looked at
    for (const auto& [state, texts] : cut) {
        SCOPED_TRACE(state);
        EXPECT_EQ(texts, std::vector<std::string>{});
    }
}
