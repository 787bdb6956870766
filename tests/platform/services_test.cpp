/*
 * Tests for the platform services. They cover classic filter strings becoming Qt filters, and
 * scripted fakes standing in for the message, settings, file dialog and clipboard services. They
 * also cover save-name completion and its replace prompt, image export under a failing disk,
 * result codes from opening a document through a scripted opener, and the paste guard on text
 * boxes. ScopedFakes and setDisk swap a service for a whole block. Fakes answer from queues in the
 * order the answers were pushed. Each test puts back the real disk, the opener and PATH before it
 * ends, because later tests use them.
 */
#include "platform/fakes.h"
#include "platform/plain_text_edit.h"
#include "platform/services.h"
#include "tests/support/qt_print.h"
#include "tests/support/scripted_opener.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

#include <unistd.h>

using namespace platform;

TEST(ClassicFilter, BecomesQtFilter)
{
    struct Case {
        const char* classic;
        const char* qt;
    };
    // A classic filter is description|pattern pairs with an optional trailing bar. Several
    // patterns joined by ";" become one space-separated group in parentheses after the
    // description. A description that already names its pattern keeps its text, trimmed.
    const Case cases[] = {
        {"Data files (*.ctd)|*.ctd|All files|*.*|", "Data files (*.ctd);;All files (*.*)"},
        {"Bitmap(*.bmp)|*.bmp|JPEG Image (*.jpg) |*.jpg|", "Bitmap(*.bmp);;JPEG Image (*.jpg)"},
        {"Textfile(*.txt)|*.txt|", "Textfile(*.txt)"},
        {"Text|*.txt;*.dat", "Text (*.txt *.dat)"},
        {"", ""},
    };
    // Streaming the classic string names the failing case in the report.
    for (const auto& c : cases) EXPECT_EQ(qtFilterFromClassic(QString::fromUtf8(c.classic)), QString::fromUtf8(c.qt)) << c.classic;
}

TEST(Fakes, ScopedFakesInstallAndRestore)
{
    {
        // For the life of this block, the global services return the members of fakes, as the next
        // two checks show.
        ScopedFakes fakes;
        EXPECT_EQ(&messages(), &fakes.messages);
        EXPECT_EQ(&settings(), &fakes.settings);
        fakes.messages.answers.push_back(Answer::No);
        EXPECT_EQ(showMessage(question("Reload?", "Editor-Error", Buttons::YesNo)), Answer::No);
        // With no queued answer, the fake returns the first button of the set: Yes for YesNo,
        // Retry for RetryCancel.
        EXPECT_EQ(showMessage(withButtons(plain("Again?"), Buttons::YesNo)), Answer::Yes);  // empty queue: first button
        EXPECT_EQ(showMessage(withButtons(plain("Retry?"), Buttons::RetryCancel)), Answer::Retry);
        // Every shown message is recorded, including those answered by default.
        ASSERT_EQ(fakes.messages.shown.size(), 3u);
        EXPECT_EQ(fakes.messages.shown[0].title, "Editor-Error");
        EXPECT_EQ(fakes.messages.shown[0].icon, Icon::Question);

        // Each queued path is what the next ask returns. The dialog name keys what is remembered:
        // "/data/run1.ctd" gives folder "/data" and name "run1.ctd".
        fakes.files.answer(QStringLiteral("/data/run1.ctd"));
        FileDialogRequest r;
        r.dialogName = QStringLiteral("cdlDataimport");
        const auto chosen = fileDialogs().ask(r);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->front(), QStringLiteral("/data/run1.ctd"));
        EXPECT_EQ(fileDialogs().lastFolder(QStringLiteral("cdlDataimport")), QStringLiteral("/data"));
        EXPECT_EQ(fileDialogs().lastFileName(QStringLiteral("cdlDataimport")), QStringLiteral("run1.ctd"));
        // The queue is empty now, so ask returns no value as a cancel would. The request is still
        // counted.
        EXPECT_FALSE(fileDialogs().ask(r).has_value());  // empty queue cancels
        EXPECT_EQ(fakes.files.requests.size(), 2u);

        // The chosen filter: the proposed one unless the script picks another.
        r.filterIndex = 1;
        // answer keeps the request's filterIndex of 1, while answerWithFilter reports index 2 as
        // the user's pick.
        fakes.files.answer(QStringLiteral("/out/Graph.bmp"));
        fakes.files.answerWithFilter(QStringLiteral("/out/Graph.jpg"), 2);
        fileDialogs().ask(r);
        EXPECT_EQ(fileDialogs().lastFilterIndex(QStringLiteral("cdlDataimport")), 1);
        fileDialogs().ask(r);
        EXPECT_EQ(fileDialogs().lastFilterIndex(QStringLiteral("cdlDataimport")), 2);
        // A dialog name this test never asked reports index 1.
        EXPECT_EQ(fileDialogs().lastFilterIndex(QStringLiteral("dlgCreatectd")), 1);

        // Setting an image after text leaves the fake clipboard without text.
        fakes.clipboard.setText(QStringLiteral("x"));
        fakes.clipboard.setImage(QImage(2, 2, QImage::Format_RGB32));
        EXPECT_FALSE(clipboard().hasText());
    }
    // Once the block ends, the services are no longer the fake types.
    EXPECT_EQ(dynamic_cast<ScriptedMessages*>(&messages()), nullptr);
    EXPECT_EQ(dynamic_cast<MemorySettings*>(&settings()), nullptr);
}

TEST(SaveDialog, ANameTypedWithoutExtensionGetsTheDefault)
{
    FileDialogRequest ctd;
    ctd.kind = FileDialogKind::Save;
    ctd.defaultSuffix = QStringLiteral("ctd");
    FileDialogRequest graph;
    graph.kind = FileDialogKind::Save;
    graph.filter = QStringLiteral("Bitmap(*.bmp)|*.bmp|JPEG Image (*.jpg) |*.jpg|");
    graph.suffixFromFilter = true;
    graph.typedSuffixes = {QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg")};
    FileDialogRequest open = ctd;
    open.kind = FileDialogKind::Open;
    struct Case {
        const FileDialogRequest* request;
        int filter;
        const char* typed;
        const char* saved;
    };
    // With no typedSuffixes, any extension counts except one that reads as a date or a version
    // ("12.03.2024", "1.4 TSI"). A trailing dot is filled with the default suffix, and a
    // leading-dot name counts as having none. With typedSuffixes set, only those count, in any
    // case. So "g.png" gets the suffix that filter index 1 picks, and index 2 picks jpg. An Open
    // request is never changed.
    const Case cases[] = {
        {&ctd, 1, "/d/Project", "/d/Project.ctd"},
        {&ctd, 1, "/d/run.CTD", "/d/run.CTD"},
        {&ctd, 1, "/d/run.txt", "/d/run.txt"},             // an extension of the user's own
        {&ctd, 1, "/d/run.v2", "/d/run.v2"},
        {&ctd, 1, "/d/Run 12.03.2024", "/d/Run 12.03.2024.ctd"},  // a date is no extension
        {&ctd, 1, "/d/Golf 1.4 TSI", "/d/Golf 1.4 TSI.ctd"},
        {&ctd, 1, "/d/notes.", "/d/notes.ctd"},
        {&ctd, 1, "/d/.hidden", "/d/.hidden.ctd"},
        {&ctd, 1, "/d.x/Project", "/d.x/Project.ctd"},      // a dot in the folder counts not
        {&open, 1, "/d/Project", "/d/Project"},
        {&graph, 2, "/d/g3.bmp", "/d/g3.bmp"},
        {&graph, 1, "/d/g4.JPG", "/d/g4.JPG"},
        {&graph, 1, "/d/g5.jpeg", "/d/g5.jpeg"},
        {&graph, 2, "/d/Graph", "/d/Graph.jpg"},
        {&graph, 1, "/d/Graph", "/d/Graph.bmp"},
        {&graph, 1, "/d/g.png", "/d/g.png.bmp"},  // the content must match the extension
    };
    for (const Case& c : cases)
        EXPECT_EQ(completedSaveName(*c.request, QString::fromUtf8(c.typed), c.filter), QString::fromUtf8(c.saved)) << c.typed;
}

// A suffix added after the dialog closed names a file the dialog did not ask about: it is
// asked here, and No brings the dialog back.
TEST(SaveDialog, AnExistingFileUnderTheCompletedNameIsReplacedOnlyOnYes)
{
    ScopedFakes fakes;
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("Project.ctd"));
    QFile(existing).open(QIODevice::WriteOnly);
    FileDialogRequest r;
    r.dialogName = QStringLiteral("dlgCreatectd");
    r.kind = FileDialogKind::Save;
    r.title = QStringLiteral("Save CTD-file");
    r.defaultSuffix = QStringLiteral("ctd");

    // "Project" completes to Project.ctd, which exists, so a question is shown. The queued No
    // brings the dialog back, and the second answer "Other" gives Other.ctd, which does not exist.
    fakes.files.answer(dir.filePath(QStringLiteral("Project")));
    fakes.files.answer(dir.filePath(QStringLiteral("Other")));
    fakes.messages.answers.push_back(Answer::No);
    EXPECT_EQ(fileDialogs().ask(r), QStringList{dir.filePath(QStringLiteral("Other.ctd"))});
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    Message asked;
    asked.icon = Icon::Exclamation;
    asked.buttons = Buttons::YesNo;
    // Button 2 (No) is the default, so a hasty Enter keeps the file.
    asked.defaultButton = 2;
    asked.title = "Save CTD-file";
    asked.text = "Project.ctd already exists.\nDo you want to replace it?";
    EXPECT_EQ(fakes.messages.last(), asked);
    // The remembered name is the completed one, not the one typed.
    EXPECT_EQ(fileDialogs().lastFileName(r.dialogName), QStringLiteral("Other.ctd"));

    fakes.messages.clear();
    fakes.files.answer(dir.filePath(QStringLiteral("Project")));
    fakes.messages.answers.push_back(Answer::No);
    // After No, the empty answer queue cancels the reopened dialog, so ask has no value.
    EXPECT_FALSE(fileDialogs().ask(r).has_value());  // declined, then cancelled

    fakes.messages.clear();
    fakes.files.answer(dir.filePath(QStringLiteral("Project")));
    fakes.messages.answers.push_back(Answer::Yes);
    EXPECT_EQ(fileDialogs().ask(r), QStringList{existing});

    // A name typed whole was the dialog's own question.
    fakes.messages.clear();
    // The full name was typed, so no suffix was added and no question is asked here.
    fakes.files.answer(existing);
    EXPECT_EQ(fileDialogs().ask(r), QStringList{existing});
    EXPECT_TRUE(fakes.messages.shown.empty());

    // A dangling link of that name is a file to be asked about too.
    const QString link = dir.filePath(QStringLiteral("Link.ctd"));
    // QFile::link makes a symbolic link to a name that does not exist.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere")), link));
    fakes.files.answer(dir.filePath(QStringLiteral("Link")));
    fakes.messages.answers.push_back(Answer::No);
    EXPECT_FALSE(fileDialogs().ask(r).has_value());
    // Only one message: after No, the empty queue cancels the dialog.
    EXPECT_EQ(fakes.messages.shown.size(), 1u);
}

TEST(ImageExport, WritesBmpAndJpegAndReportsFailure)
{
    QTemporaryDir dir;
    // Half-transparent ARGB, written to BMP and JPEG, shows that both formats accept an alpha
    // image.
    QImage img(40, 30, QImage::Format_ARGB32);
    img.fill(QColor(200, 30, 30, 128));
    for (const char* format : {"BMP", "JPEG"}) {
        const QString path = dir.filePath(QStringLiteral("graph.") + QLatin1String(format));
        QString error;
        ASSERT_TRUE(saveImage(img, path, format, &error)) << error.toStdString();
        QImageReader reader(path);
        // QImageReader may report the format in lower case, so it is compared upper-cased.
        EXPECT_EQ(reader.format().toUpper(), QByteArray(format == QByteArray("BMP") ? "BMP" : "JPEG"));
        EXPECT_EQ(reader.size(), QSize(40, 30));
    }
    QString error;
    // A missing folder fails with a reason; a null image fails as well.
    EXPECT_FALSE(saveImage(img, dir.filePath(QStringLiteral("missing/graph.bmp")), "BMP", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(saveImage(QImage(), dir.filePath(QStringLiteral("empty.bmp")), "BMP", &error));
}

TEST(ImageExport, AFailingDiskKeepsTheOldPictureAndSaysWhy)
{
    QTemporaryDir dir;
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(QColor(20, 90, 200));
    for (const char* format : {"BMP", "JPEG"}) {
        const QString path = dir.filePath(QStringLiteral("graph.") + QLatin1String(format));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old picture");
        old.close();
        // The encoded size gives the range of byte counts after which the faulty disk starts to
        // fail.
        QByteArray bytes;  // the picture as it would be written, for its size
        {
            QBuffer b(&bytes);
            b.open(QIODevice::WriteOnly);
            img.save(&b, format, qstrcmp(format, "JPEG") == 0 ? 95 : -1);
        }
        for (const int error : {EIO, ENOSPC}) {
            // The step is a seventh of the size plus one, so it is never zero. For 3600 bytes the
            // step is 515 and n runs 0, 515, … 3090: seven fault points.
            for (qsizetype n = 0; n < bytes.size(); n += bytes.size() / 7 + 1) {
                SCOPED_TRACE(std::string(format) + " " + std::strerror(error) + " after " + std::to_string(n));
                FaultyDisk disk;
                disk.failWritesAfter(static_cast<std::size_t>(n), error);
                setDisk(&disk);
                QString why;
                EXPECT_FALSE(saveImage(img, path, format, &why));
                // The real disk is restored before any ASSERT below can return early, so no later
                // test runs on the faulty one.
                setDisk(nullptr);
                // The reason given is exactly the system text of the injected error.
                EXPECT_EQ(why.toStdString(), std::strerror(error));
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_EQ(f.readAll(), QByteArray("old picture"));
                // Hidden entries are counted too, so a dot-named temporary left behind would fail
                // the check.
                EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
            }
        }
        QFile::remove(path);
    }
}

TEST(Shell, FailuresMapToResultCodes)
{
    QTemporaryDir dir;
    const auto open = [](const QString& path) { return shell().openDocument(path, {}); };
    // A missing folder gives 3 and a missing file in an existing folder gives 2, the path and file
    // codes that openDocumentErrorText words.
    EXPECT_EQ(open(dir.filePath(QStringLiteral("nofolder/readme.pdf"))), 3);
    EXPECT_EQ(open(dir.filePath(QStringLiteral("readme.pdf"))), 2);
}

TEST(Shell, AnUnreadableDocumentIsAccessDenied)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file, so no document here is unreadable";
    QTemporaryDir dir;
    QFile locked(dir.filePath(QStringLiteral("locked.pdf")));
    ASSERT_TRUE(locked.open(QIODevice::WriteOnly));
    locked.close();
    // Empty permissions make the file unreadable to anyone but root, who is skipped above.
    locked.setPermissions(QFileDevice::Permissions());
    EXPECT_EQ(shell().openDocument(locked.fileName(), {}), 5);
}

// What the opener reports decides; its start alone is no success.
TEST(Shell, TheOpenersExitStatusIsTheResult)
{
    QTemporaryDir dir;
    // The space and the non-ASCII letter check that the path reaches the opener as one argument in
    // the local 8-bit encoding.
    const QString doc = dir.filePath(QStringLiteral("read me \u00E4.pdf"));
    QFile(doc).open(QIODevice::WriteOnly);
    struct Case {
        int exit;
        int code;  // 0: no failure reported
    };
    // Exit statuses 0, 1 and 9 report nothing. 2 and 5 pass through, 3 becomes 31, and 4 becomes
    // kChosenProgramFailed.
    const Case cases[] = {{0, 0}, {2, 2}, {3, 31}, {4, kChosenProgramFailed}, {5, 5}, {1, 0}, {9, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exit);
        ScriptedOpener opener("sleep 0.1; exit " + std::to_string(c.exit));
        std::optional<int> late;
        // The call returns a value above 32 once the opener has started. A failure comes later
        // through the callback.
        EXPECT_GT(shell().openDocument(doc, [&late](int code) { late = code; }), 32);
        ASSERT_TRUE(opener.waitUntilDone());
        EXPECT_EQ(opener.args(), doc.toLocal8Bit() + "\n");  // the path, as one argument
        if (c.exit == 0) {
            EXPECT_FALSE(late.has_value());
        } else {
            ASSERT_TRUE(late.has_value());
            EXPECT_EQ(*late, c.code);
            // Late codes are failure codes, all 32 or less.
            EXPECT_LE(*late, 32);
        }
    }

    // Killed: no exit status to go by.
    {
        // The opener kills itself: with no exit status, the callback gets 0.
        ScriptedOpener opener("kill -9 $$");
        std::optional<int> late;
        shell().openDocument(doc, [&late](int code) { late = code; });
        ASSERT_TRUE(opener.waitUntilDone());
        EXPECT_EQ(late, 0);
    }
    // An opener still running after the verdict time serves the program it started; how that
    // one ends says nothing about the opening.
    {
        // The 0.5 s sleep keeps this opener running past the verdict time, so its later exit 4 is
        // not reported.
        ScriptedOpener opener("sleep 0.5; exit 4", 100);
        std::optional<int> late;
        shell().openDocument(doc, [&late](int code) { late = code; });
        ASSERT_TRUE(opener.waitUntilDone());
        EXPECT_FALSE(late.has_value());
    }
    // No opener at all.
    platform::setDocumentOpener(dir.filePath(QStringLiteral("no-such-opener")));
    EXPECT_EQ(shell().openDocument(doc, {}), kOpenerMissing);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.path().toLocal8Bit());
    // An empty opener falls back to xdg-open on PATH, which now holds only the temporary folder.
    platform::setDocumentOpener({});
    EXPECT_EQ(shell().openDocument(doc, {}), kOpenerMissing);  // no xdg-open on the PATH
    // PATH is restored so later tests find the real programs.
    qputenv("PATH", path);
}

TEST(Shell, ALateFailureIsShownAsItsMessageUnlessTheCallerTakesIt)
{
    ScopedFakes fakes;
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("readme.pdf"));
    QFile(doc).open(QIODevice::WriteOnly);
    // The one scripted opener serves both calls below.
    ScriptedOpener opener("exit 4");
    EXPECT_GT(openDocument(doc), 32);
    ASSERT_TRUE(opener.waitUntilDone());
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    // Without a callback, the late failure is shown as a critical message.
    EXPECT_EQ(fakes.messages.last(), critical("The program the desktop chose for " + doc.toStdString() + " failed to open it."));

    int taken = 0;
    openDocument(doc, [&taken](int code) { taken = code; });
    ASSERT_TRUE(opener.waitUntilDone());
    EXPECT_EQ(taken, kChosenProgramFailed);
    // With a callback, the code goes to the caller and no further message is shown.
    EXPECT_EQ(fakes.messages.shown.size(), 1u);
}

// The paste key and the middle button over each kind of multi-line text box, through the
// scripted clipboard: what it holds is pasted, nothing happens without text. The desktop's own
// clipboard holds other text, which Qt's own paste would insert.
TEST(PasteGuard, PastesTheClipboardOrTheSelectionOnlyWhenItHoldsText)
{
    installPasteGuard(qApp);
    ScopedFakes fakes;
    // The desktop clipboard holds "desktop", so any paste that bypassed the guard would insert
    // that word and fail the checks.
    QGuiApplication::clipboard()->setText(QStringLiteral("desktop"));
    QPlainTextEdit plain;
    QTextEdit rich;
    PlainTextEdit notepad;
    QPlainTextEdit readOnly;
    readOnly.setReadOnly(true);
    struct Box {
        QAbstractScrollArea* box;
        bool editable;
    };
    // The read-only box must stay unchanged even when the clipboard holds text.
    for (const Box& b : {Box{&plain, true}, Box{&rich, true}, Box{&notepad, true}, Box{&readOnly, false}}) {
        QAbstractScrollArea* box = b.box;
        SCOPED_TRACE(box->metaObject()->className() + std::string(b.editable ? "" : ", read-only"));
        box->resize(300, 200);
        box->show();
        // The two edit classes share no text API, so each helper tries QPlainTextEdit first and
        // otherwise treats the box as a QTextEdit.
        auto text = [box] {
            if (auto* p = qobject_cast<QPlainTextEdit*>(box)) return p->toPlainText();
            return static_cast<QTextEdit*>(box)->toPlainText();
        };
        auto cursor = [box] {
            if (auto* p = qobject_cast<QPlainTextEdit*>(box)) return p->textCursor();
            return static_cast<QTextEdit*>(box)->textCursor();
        };
        auto setCursor = [box](const QTextCursor& c) {
            if (auto* p = qobject_cast<QPlainTextEdit*>(box)) p->setTextCursor(c);
            else static_cast<QTextEdit*>(box)->setTextCursor(c);
        };
        auto reset = [&] {
            if (auto* p = qobject_cast<QPlainTextEdit*>(box)) p->setPlainText(QStringLiteral("keep this"));
            else static_cast<QTextEdit*>(box)->setPlainText(QStringLiteral("keep this"));
            QTextCursor c = cursor();
            c.setPosition(5);
            c.setPosition(9, QTextCursor::KeepAnchor);  // "this" selected
            setCursor(c);
        };
        // Where the middle button is pressed: just right of "keep", at position 4.
        auto clickPoint = [&] {
            QTextCursor c = cursor();
            c.setPosition(4);
            if (auto* p = qobject_cast<QPlainTextEdit*>(box)) return p->cursorRect(c).center() + QPoint(1, 0);
            return static_cast<QTextEdit*>(box)->cursorRect(c).center() + QPoint(1, 0);
        };
        auto pasteKey = [box] {
            QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            QApplication::sendEvent(box, &paste);
        };
        auto middleClick = [&] {
            const QPoint at = clickPoint();
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                // The press carries MiddleButton among its buttons and the release carries none,
                // as real events do. Both go to the viewport, where the text edits take mouse
                // input.
                QMouseEvent e(type, at, box->viewport()->mapToGlobal(at), Qt::MiddleButton,
                              type == QEvent::MouseButtonPress ? Qt::MiddleButton : Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(box->viewport(), &e);
            }
        };
        // Checking the selection too catches a cursor that moved even though the text stayed the
        // same.
        auto expectUntouched = [&](const char* what) {
            EXPECT_EQ(text(), QStringLiteral("keep this")) << what;
            EXPECT_EQ(cursor().selectedText(), QStringLiteral("this")) << what;
        };

        // Nothing on the clipboard, or text of no letters: the key does nothing.
        reset();
        fakes.clipboard.clear();
        pasteKey();
        expectUntouched("paste key, empty clipboard");
        fakes.clipboard.setText(QString());
        pasteKey();
        expectUntouched("paste key, empty text");
        // An empty selection: the middle button does nothing, not even move the cursor.
        fakes.clipboard.setText(QStringLiteral("copied"));
        middleClick();
        expectUntouched("middle button, empty selection");

        // Text: the key replaces the box's selection; the middle button inserts where it is pressed.
        pasteKey();
        // The key replaces the selected "this" with "copied".
        EXPECT_EQ(text(), b.editable ? QStringLiteral("keep copied") : QStringLiteral("keep this"));
        reset();
        fakes.clipboard.setSelectionText(QStringLiteral("ing"));
        middleClick();
        // The middle button inserts "ing" at position 4: "keep" + "ing" + " this".
        EXPECT_EQ(text(), b.editable ? QStringLiteral("keeping this") : QStringLiteral("keep this"));
        // The selection is emptied so the next box starts without one.
        fakes.clipboard.setSelectionText({});
    }
    // The desktop clipboard is cleared so its text does not reach other tests.
    QGuiApplication::clipboard()->clear();
}
