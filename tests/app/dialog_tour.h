#pragma once
// The program's dialogs as a user reaches them from the main window, each handed to a visitor
// under the name of its state: import step 1 as it opens, with a time column, confirmed; step 2;
// step 1 again (Back) in its editing state (Edit file); the series dialog; the parameter editor;
// About; the splash.
#include "analysis/frm_tabchild.h"
#include "app/about_box.h"
#include "app/splash.h"
#include "import/frmctsinput.h"
#include "import/frmdatainput.h"
#include "import/frmlistview.h"
#include "tests/app/open_windows.h"
#include "tests/import/modal_script.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QComboBox>
#include <QTest>

#include <functional>
#include <string>

class DialogTour : public OpenWindows {
protected:
    using Visit = std::function<void(QWidget* window, const std::string& state)>;
    // The series dialog is given run1.ctd and run2.ctd of the test's folder; the parameter editor
    // edits the data file of `edited`.
    void tourDialogs(analysis::FrmTabchild* edited, const Visit& visit)
    {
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
                        visit(lv, "import step 1");
                        lv->cmb3->setCurrentIndex(1);  // a time column: the separator list shows
                        visit(lv, "import step 1, separators");
                        lv->cmdok->click();
                        visit(lv, "import step 1, confirmed");
                        lv->cmdnext->click();
                    })
                .on(QStringLiteral("frmdatainput"),
                    [&](QWidget* w) {
                        visit(w, "import step 2");
                        static_cast<importer::FrmDataInput*>(w)->cmdback->click();
                    })
                .on(QStringLiteral("frmlistview"), [&](QWidget* w) {
                    auto* lv = static_cast<importer::FrmListview*>(w);
                    lv->cmdchange->click();
                    visit(lv, "import step 1, editing");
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
                visit(w, "series");
                static_cast<importer::FrmCTSinput*>(w)->cmdCancel->click();
            });
            QApplication::setActiveWindow(main);
            QTest::keyClick(main, Qt::Key_F3);
            EXPECT_TRUE(script.finished());
        }
        // The browser's Edit: the parameter editor of the window edited.
        {
            mdiArea(main)->setActiveSubWindow(main->subWindowOf(edited));
            ModalScript script;
            script.on(QStringLiteral("frmdatainput"), [&](QWidget* w) {
                visit(w, "parameter editor");
                static_cast<importer::FrmDataInput*>(w)->cmdCancel->click();
            });
            browser->cmdEdit->click();
            EXPECT_TRUE(script.finished());
        }
        action(main, "mnuHelpAbout")->trigger();
        visit(main->aboutBox(), "About");
        app::Frmstart splash;
        visit(&splash, "splash");
    }
};
