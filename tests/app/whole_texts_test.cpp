// Every window and dialog of the program, reached as the user reaches them and in the program's
// own fonts, shows each of its texts whole: no caption, list entry, row label or fixed field text
// is wider or taller than the room its control gives it, and none runs out of its frame.
#include "analysis/frm_tabchild.h"
#include "app/about_box.h"
#include "app/data_browser.h"
#include "app/splash.h"
#include "import/frmctsinput.h"
#include "import/frmdatainput.h"
#include "import/frmlistview.h"
#include "platform/controls.h"
#include "tests/app/open_windows.h"
#include "tests/import/modal_script.h"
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

class WholeTexts : public OpenWindows {
protected:
    void SetUp() override
    {
        font_ = QApplication::font();
        QApplication::setFont(platform::applicationFont());  // as the start-up sets it
        OpenWindows::SetUp();
    }
    void TearDown() override
    {
        OpenWindows::TearDown();
        QApplication::setFont(font_);
    }
    // The texts cut in one state of a window, under its name.
    void look(QWidget* window, const std::string& state)
    {
        ASSERT_NE(window, nullptr) << state;
        QCoreApplication::processEvents();
        cut[state] = whole_texts::cutTexts(window, kData);
    }
    std::map<std::string, std::vector<std::string>> cut;

private:
    QFont font_;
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

    // New CTD...: step 1 choosing (with and without a separator), confirmed, editing; step 2.
    {
        const QString text = path(QStringLiteral("falling.txt"));
        ASSERT_TRUE(platform::writeFileAtomic(text.toStdString(), "0,30\r\n0,28\r\n0,26\r\n0,24\r\n").ok);
        fakes.files.answer(text);
        ModalScript script;
        script
            .on(QStringLiteral("frmlistview"),
                [&](QWidget* w) {
                    auto* lv = static_cast<importer::FrmListview*>(w);
                    look(lv, "import step 1");
                    lv->cmb3->setCurrentIndex(1);  // a time column: the separator list shows
                    look(lv, "import step 1, separators");
                    lv->cmdok->click();
                    look(lv, "import step 1, confirmed");
                    lv->cmdnext->click();
                })
            .on(QStringLiteral("frmdatainput"),
                [&](QWidget* w) {
                    look(w, "import step 2");
                    static_cast<importer::FrmDataInput*>(w)->cmdback->click();
                })
            .on(QStringLiteral("frmlistview"), [&](QWidget* w) {
                auto* lv = static_cast<importer::FrmListview*>(w);
                lv->cmdchange->click();
                look(lv, "import step 1, editing");
                lv->cmdCancel->click();
            });
        QTest::keyClick(main, Qt::Key_F2);
        EXPECT_TRUE(script.finished());
    }
    // New CTS...: the series dialog.
    {
        fakes.files.answerMany({path(QStringLiteral("run1.ctd")), path(QStringLiteral("run2.ctd"))});
        ModalScript script;
        script.on(QStringLiteral("frmCTSinput"), [&](QWidget* w) {
            look(w, "series");
            static_cast<importer::FrmCTSinput*>(w)->cmdCancel->click();
        });
        QApplication::setActiveWindow(main);
        QTest::keyClick(main, Qt::Key_F3);
        EXPECT_TRUE(script.finished());
    }
    // The browser's Edit: the parameter editor of a series member.
    {
        mdiArea(main)->setActiveSubWindow(main->subWindowOf(series));
        ModalScript script;
        script.on(QStringLiteral("frmdatainput"), [&](QWidget* w) {
            look(w, "parameter editor");
            static_cast<importer::FrmDataInput*>(w)->cmdCancel->click();
        });
        browser->cmdEdit->click();
        EXPECT_TRUE(script.finished());
    }
    action(main, "mnuHelpAbout")->trigger();
    look(main->aboutBox(), "About");
    app::Frmstart splash;
    look(&splash, "splash");

    EXPECT_EQ(cut.size(), 21u);  // every state above was looked at
    for (const auto& [state, texts] : cut) {
        SCOPED_TRACE(state);
        EXPECT_EQ(texts, std::vector<std::string>{});
    }
}
