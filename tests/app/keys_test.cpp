// The program's dialogs and windows by keyboard, as the start-up sets the keys up: Enter presses
// the focused button in both import steps and the series dialog, Tab leaves the series comment,
// and Alt with a letter types into no text box. Keys go through the application as a user's do.
#include "import/frmctsinput.h"
#include "import/frmdatainput.h"
#include "import/frmlistview.h"
#include "platform/plain_text_edit.h"
#include "tests/app/open_windows.h"
#include "tests/import/modal_script.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using importer::FrmCTSinput;
using importer::FrmDataInput;
using importer::FrmListview;

class Keys : public OpenWindows {
protected:
    // Gives a control of a shown window the focus the way a user's click would.
    static void focus(QWidget* control)
    {
        QApplication::setActiveWindow(control->window());
        control->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(control->hasFocus()) << control->objectName().toStdString();
    }
    QString fallingRun()
    {
        const QString text = path(QStringLiteral("falling.txt"));
        EXPECT_TRUE(platform::writeFileAtomic(text.toStdString(), "30\r\n28\r\n26\r\n24\r\n").ok);
        return text;
    }
    static void fillParameters(FrmDataInput* f)
    {
        f->txtproject->setText(QStringLiteral("Keys"));
        f->txtdelta->setText(QStringLiteral("0.1"));
        f->txtpressure->setText(QStringLiteral("1.0"));
        f->txttemperature->setText(QStringLiteral("20"));
        f->txtmass->setText(QStringLiteral("1500"));
        f->txtarea->setText(QStringLiteral("2.2"));
    }
};

// Alt, Alt+Shift: a letter, a digit and a sign, over a selection.
void altKeysTypeNothing(QWidget* box, const std::function<QString()>& text, const std::function<void()>& selectAll)
{
    const QString before = text();
    for (const auto& [key, modifiers] : {std::pair<Qt::Key, Qt::KeyboardModifiers>{Qt::Key_E, Qt::AltModifier},
                                         {Qt::Key_X, Qt::AltModifier | Qt::ShiftModifier},
                                         {Qt::Key_7, Qt::AltModifier},
                                         {Qt::Key_Period, Qt::AltModifier}}) {
        selectAll();
        QTest::keyClick(box, key, modifiers);
        EXPECT_EQ(text(), before) << box->objectName().toStdString() << ": " << QKeySequence(modifiers | key).toString().toStdString();
    }
}

}  // namespace

// Step 1 and step 2 of a new data file, every button pressed with Return or the keypad's Enter
// while it has the focus; Return in the header-row count presses nothing.
TEST_F(Keys, EnterPressesTheFocusedButtonInBothImportSteps)
{
    fakes.files.answer(fallingRun());
    const QString written = path(QStringLiteral("keys.ctd"));
    fakes.files.answer(written);
    ModalScript script;
    script
        .on(QStringLiteral("frmlistview"),
            [&](QWidget* w) {
                auto* lv = static_cast<FrmListview*>(w);
                focus(lv->txt1);
                QTest::keyClick(lv->txt1, Qt::Key_Return);
                EXPECT_TRUE(lv->lblCount->text().isEmpty());
                focus(lv->cmdok);
                QTest::keyClick(lv->cmdok, Qt::Key_Return);
                EXPECT_EQ(lv->lblCount->text(), QStringLiteral("4"));
                ASSERT_TRUE(lv->cmdnext->isEnabled());
                focus(lv->cmdnext);
                QTest::keyClick(lv->cmdnext, Qt::Key_Enter, Qt::KeypadModifier);
            })
        .on(QStringLiteral("frmdatainput"),
            [&](QWidget* w) {
                auto* f = static_cast<FrmDataInput*>(w);
                fillParameters(f);
                focus(f->cmdback);
                QTest::keyClick(f->cmdback, Qt::Key_Return);
            })
        .on(QStringLiteral("frmlistview"),
            [&](QWidget* w) {
                auto* lv = static_cast<FrmListview*>(w);
                focus(lv->cmdnext);
                QTest::keyClick(lv->cmdnext, Qt::Key_Return);
            })
        .on(QStringLiteral("frmdatainput"), [&](QWidget* w) {
            auto* f = static_cast<FrmDataInput*>(w);
            EXPECT_EQ(f->txtproject->text(), QStringLiteral("Keys"));  // Back kept the form
            focus(f->cmdFinish);
            QTest::keyClick(f->cmdFinish, Qt::Key_Return);
        });
    QApplication::setActiveWindow(main);
    QTest::keyClick(main, Qt::Key_F2);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.last().text;
    EXPECT_TRUE(QFile::exists(written));
}

// The series dialog: Return deletes the selected entry from the focused Delete, Tab and
// Shift+Tab leave the comment box without typing into it, Return on Cancel ends the command.
TEST_F(Keys, InTheSeriesDialogEnterPressesTheFocusedButtonAndTabLeavesTheComment)
{
    for (const char* name : {"a.ctd", "b.ctd", "c.ctd"})
        ASSERT_TRUE(platform::writeFileAtomic(path(QLatin1String(name)).toStdString(), "0\r\n").ok);
    fakes.files.answerMany({path(QStringLiteral("a.ctd")), path(QStringLiteral("b.ctd")), path(QStringLiteral("c.ctd"))});
    bool shown = false;
    ModalScript script;
    script.on(QStringLiteral("frmCTSinput"), [&](QWidget* w) {
        shown = true;
        auto* d = static_cast<FrmCTSinput*>(w);
        d->lstCTDtoCTS->setCurrentRow(1);
        focus(d->cmdCTDDelList);
        QTest::keyClick(d->cmdCTDDelList, Qt::Key_Return);
        EXPECT_EQ(d->names(), (QStringList{"a.ctd", "c.ctd"}));

        d->txtCTSComments->setPlainText(QStringLiteral("dry"));
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
            focus(d->txtCTSComments);
            QTest::keyClick(d->txtCTSComments, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            EXPECT_FALSE(d->txtCTSComments->hasFocus());
            EXPECT_EQ(d->txtCTSComments->toPlainText(), QStringLiteral("dry"));
        }

        focus(d->cmdCancel);
        QTest::keyClick(d->cmdCancel, Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
    });
    QApplication::setActiveWindow(main);
    QTest::keyClick(main, Qt::Key_F3);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(fakes.files.requests.size(), 1u);  // no save dialog after Cancel
}

// Alt with a letter, a digit or a sign types nothing into the notepad, the comment boxes, the
// forms' fields or the header-row count; the menu's letter (Alt+D) still opens the Edit menu.
TEST_F(Keys, AltWithAKeyTypesIntoNoTextBox)
{
    analysis::FrmTabchild* window = open(copy(testfiles::dataPath("small.ctd"), QStringLiteral("small.ctd")));
    ASSERT_NE(window, nullptr);

    QPlainTextEdit* notes = browser->txtNotes;
    notes->setPlainText(QStringLiteral("tyre pressure 2.4 bar"));
    QApplication::setActiveWindow(main);
    focus(notes);
    altKeysTypeNothing(notes, [&] { return notes->toPlainText(); }, [&] { notes->selectAll(); });
    notes->selectAll();
    QTest::keyClick(notes, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), menu(main, "mnuEdit"));
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("tyre pressure 2.4 bar"));

    window->selectPage(1);
    QPlainTextEdit* comment = window->txtCTComments;
    focus(comment);
    altKeysTypeNothing(comment, [&] { return comment->toPlainText(); }, [&] { comment->selectAll(); });

    fakes.files.answer(fallingRun());
    ModalScript script;
    script
        .on(QStringLiteral("frmlistview"),
            [&](QWidget* w) {
                auto* lv = static_cast<FrmListview*>(w);
                focus(lv->txt1);
                altKeysTypeNothing(lv->txt1, [&] { return lv->txt1->text(); }, [&] { lv->txt1->selectAll(); });
                lv->cmdok->click();
                lv->cmdnext->click();
            })
        .on(QStringLiteral("frmdatainput"), [&](QWidget* w) {
            auto* f = static_cast<FrmDataInput*>(w);
            f->txtproject->setText(QStringLiteral("Coast A"));
            focus(f->txtproject);
            altKeysTypeNothing(f->txtproject, [&] { return f->txtproject->text(); }, [&] { f->txtproject->selectAll(); });
            f->cmdCancel->click();
        });
    QApplication::setActiveWindow(main);
    QTest::keyClick(main, Qt::Key_F2);
    EXPECT_TRUE(script.finished());

    for (const char* name : {"a.ctd", "b.ctd"})
        ASSERT_TRUE(platform::writeFileAtomic(path(QLatin1String(name)).toStdString(), "0\r\n").ok);
    fakes.files.answerMany({path(QStringLiteral("a.ctd")), path(QStringLiteral("b.ctd"))});
    ModalScript series;
    series.on(QStringLiteral("frmCTSinput"), [&](QWidget* w) {
        auto* d = static_cast<FrmCTSinput*>(w);
        d->txtCTSComments->setPlainText(QStringLiteral("dry"));
        focus(d->txtCTSComments);
        altKeysTypeNothing(d->txtCTSComments, [&] { return d->txtCTSComments->toPlainText(); }, [&] { d->txtCTSComments->selectAll(); });
        d->cmdCancel->click();
    });
    QApplication::setActiveWindow(main);
    QTest::keyClick(main, Qt::Key_F3);
    EXPECT_TRUE(series.finished());
}
