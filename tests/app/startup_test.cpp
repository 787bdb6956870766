// What the application's set-up gives the program's windows, as the start-up and these tests'
// fixture call it: the notepad and the comment boxes paste through the platform clipboard, the
// paste key its text and the middle button the X11 selection's, and do nothing without text.
// (The keys it sets up are what keys_test.cpp drives.) Mouse and keys go through the application
// as a user's do.
#include "app/data_browser.h"
#include "import/frmctsinput.h"
#include "platform/plain_text_edit.h"
#include "tests/app/open_windows.h"
#include "tests/import/modal_script.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>

namespace {

using StartUp = OpenWindows;

// One text box of a shown window, holding "keep this" with "this" selected.
class Box {
public:
    explicit Box(QPlainTextEdit* box) : box_(box)
    {
        QApplication::setActiveWindow(box->window());
        box->setFocus(Qt::OtherFocusReason);
        box->setPlainText(QStringLiteral("keep this"));
        QTextCursor c = box->textCursor();
        c.setPosition(5);
        c.setPosition(9, QTextCursor::KeepAnchor);
        box->setTextCursor(c);
    }
    void pasteKey() { QTest::keyClick(box_, Qt::Key_V, Qt::ControlModifier); }
    // The middle button just right of "keep".
    void middleClick()
    {
        QTextCursor c = box_->textCursor();
        c.setPosition(4);
        QTest::mouseClick(box_->viewport(), Qt::MiddleButton, {}, box_->cursorRect(c).center() + QPoint(1, 0));
    }
    QString text() const { return box_->toPlainText(); }
    QString selected() const { return box_->textCursor().selectedText(); }

private:
    QPlainTextEdit* box_;
};

// Every multi-line text box of the program: the desktop clipboard holds text of its own, which
// Qt's own paste would insert; the platform clipboard's text and selection are what arrives.
void expectPastesOnlyText(QPlainTextEdit* box, platform::MemoryClipboard& clipboard)
{
    SCOPED_TRACE(box->objectName().toStdString());
    ASSERT_TRUE(box->isVisible());
    QGuiApplication::clipboard()->setText(QStringLiteral("desktop"));
    {
        Box b(box);
        clipboard.clear();
        clipboard.setSelectionText({});
        b.pasteKey();
        b.middleClick();
        EXPECT_EQ(b.text(), QStringLiteral("keep this"));
        EXPECT_EQ(b.selected(), QStringLiteral("this"));  // not even the cursor moved
    }
    {
        Box b(box);
        clipboard.setText(QStringLiteral("copied"));
        b.pasteKey();
        EXPECT_EQ(b.text(), QStringLiteral("keep copied"));
    }
    {
        Box b(box);
        clipboard.setSelectionText(QStringLiteral("ing"));
        b.middleClick();
        EXPECT_EQ(b.text(), QStringLiteral("keeping this"));
    }
    clipboard.setSelectionText({});
    QGuiApplication::clipboard()->clear();
}

}  // namespace

TEST_F(StartUp, EveryTextBoxPastesTheClipboardAndTheSelectionOnlyWhenTheyHoldText)
{
    QApplication::setActiveWindow(main);
    analysis::FrmTabchild* window = open(copy(testfiles::dataPath("small.ctd"), QStringLiteral("small.ctd")));
    ASSERT_NE(window, nullptr);
    browser->SSTab1->setCurrentIndex(1);  // the notepad
    expectPastesOnlyText(browser->txtNotes, fakes.clipboard);
    window->selectPage(1);  // the calculation page
    expectPastesOnlyText(window->txtCTComments, fakes.clipboard);

    for (const char* name : {"a.ctd", "b.ctd"})
        ASSERT_TRUE(platform::writeFileAtomic(path(QLatin1String(name)).toStdString(), "0\r\n").ok);
    fakes.files.answerMany({path(QStringLiteral("a.ctd")), path(QStringLiteral("b.ctd"))});
    ModalScript series;
    series.on(QStringLiteral("frmCTSinput"), [&](QWidget* w) {
        auto* d = static_cast<importer::FrmCTSinput*>(w);
        expectPastesOnlyText(d->txtCTSComments, fakes.clipboard);
        d->cmdCancel->click();
    });
    QApplication::setActiveWindow(main);
    QTest::keyClick(main, Qt::Key_F3);
    EXPECT_TRUE(series.finished());
}
