// The New CTD flow through both dialogs, with scripted file dialogs and message boxes.
#include "import/core/import_state.h"
#include "import/core/parameters.h"
#include "import/frmdatainput.h"
#include "import/frmlistview.h"
#include "import/import_commands.h"
#include "modal_script.h"
#include "step_one.h"
#include "platform/fakes.h"
#include "platform/textfile.h"
#include "tests/support/scripted_opener.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using importer::FrmDataInput;
using importer::FrmListview;
using importer::state;

// The fixtures folder, fixed at build time through the TW_IMPORT_DATA macro.
const QString kData = QStringLiteral(TW_IMPORT_DATA);

std::string bytesOf(const QString& path)
{
    std::string bytes, error;
    // A read failure fails the calling test with the reader's error text.
    EXPECT_TRUE(platform::readFileBytes(path.toStdString(), bytes, error)) << error;
    return bytes;
}

// The lines of a written text file as the program reads them back.
std::vector<std::string> linesOf(const QString& path)
{
    std::string text, error;
    EXPECT_TRUE(platform::readText(path.toStdString(), text, error)) << error;
    return platform::splitLines(text);
}

void writeBytes(const QString& path, const std::string& bytes)
{
    // The ASSERT returns only from this helper; the calling test goes on, with the failure
    // recorded.
    ASSERT_TRUE(platform::writeFileAtomic(path.toStdString(), bytes).ok);
}

// Each test starts from unloaded dialogs and a fresh import state. fakes answers the file dialogs,
// message boxes, disk and shell and records what they were asked. dir is a temporary folder
// removed with the fixture.
class ImportFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        importer::unloadListview();
        importer::unloadDataInputForm();
        // The dialogs are unloaded before the state is reset, so nothing they do while unloading
        // lands in the fresh state.
        state = importer::ImportState();
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    platform::ScopedFakes fakes;
    QTemporaryDir dir;
};

// The structure of the golden fixture: 2 header rows, "t , v" with ";", decimal comma, km/h.
void confirmKmhStructure(FrmListview* lv)
{
    // The separator list is not set here: with the decimal comma chosen, the dialog itself picks
    // Semicolon, which the golden test checks.
    lv->txt1->setText(QStringLiteral("2"));
    lv->cmb3->setCurrentIndex(1);
    lv->cmb5->setCurrentIndex(1);
    lv->cmb6->setCurrentIndex(1);
    lv->cmdok->click();
}

void confirmKmhAndGoOn(QWidget* w)
{
    auto* lv = static_cast<FrmListview*>(w);
    confirmKmhStructure(lv);
    // Next is clicked after OK, since only a confirmed plausible structure enables it.
    lv->cmdnext->click();
}

// The same values as the golden parameter fields in the writer test, so the written file must
// equal run_kmh.ctd. The dynamic mass stays empty, as it is unset there.
void fillGoldenParameters(FrmDataInput* f)
{
    f->txtproject->setText(QStringLiteral("A4 coast-down"));
    f->DTPicker1->setDate(QDate(2005, 3, 9));
    f->txttime->setText(QStringLiteral("10:15"));
    f->txtcar->setText(QStringLiteral("A4 Avant"));
    f->txttester->setText(QStringLiteral("Kim Weber"));
    f->txtdelta->setText(QStringLiteral("0,1"));
    f->txtmass->setText(QStringLiteral("1500"));
    f->txtdynmass->clear();
    f->txtpressure->setText(QStringLiteral("1,013"));
    f->txttemperature->setText(QStringLiteral("18,5"));
    f->txtarea->setText(QStringLiteral("2,2"));
    f->txtconfiguration->setText(QStringLiteral("Roof box"));
    f->txtweather->setText(QStringLiteral("dry, 3 m/s wind"));
    f->txtroad->setText(QStringLiteral("asphalt"));
}

TEST_F(ImportFlow, NewDataFileThroughBothDialogsMatchesTheGoldenFile)
{
    const QString out = path(QStringLiteral("A4.ctd"));
    // Answers are used in order: the open dialog gets the text file and the save dialog gets the
    // output path.
    fakes.files.answer(kData + QStringLiteral("/run_kmh.txt"));
    fakes.files.answer(out);
    ModalScript script;
    script
        .on(QStringLiteral("frmlistview"),
            [&](QWidget* w) {
                auto* lv = static_cast<FrmListview*>(w);
                EXPECT_EQ(lv->lstview->model()->rowCount(), 10);  // the empty line is dropped
                EXPECT_TRUE(lv->lstview->model()->index(0, 0).data().toString().endsWith(QStringLiteral("\u00B0C 18")));  // Windows-1252 read
                EXPECT_EQ(lv->txtpath->text(), kData + QStringLiteral("/run_kmh.txt"));
                // Next waits for a confirmed structure, and the separator list waits for a time
                // column to be chosen.
                EXPECT_FALSE(lv->cmdnext->isEnabled());
                EXPECT_FALSE(lv->cmb4->isEnabled());
                confirmKmhStructure(lv);
                EXPECT_EQ(lv->cmb4->currentText(), QStringLiteral("Semicolon"));
                // Ten list rows less the two header rows.
                EXPECT_EQ(lv->lblCount->text(), QStringLiteral("8"));
                EXPECT_EQ(lv->lblMax->text(), QStringLiteral("72.000"));
                // Positions count list rows including the header rows: the first data row is 3 and
                // the last is 10. The extremes are shown in the file's unit, km/h, with three
                // decimals.
                EXPECT_EQ(lv->lblmaxwhere->text(), QStringLiteral("3"));
                EXPECT_EQ(lv->lblMin->text(), QStringLiteral("36.000"));
                EXPECT_EQ(lv->lblminwhere->text(), QStringLiteral("10"));
                EXPECT_TRUE(lv->cmdnext->isEnabled());
                lv->cmdnext->click();
            })
        .on(QStringLiteral("frmdatainput"), [&](QWidget* w) {
            auto* f = static_cast<FrmDataInput*>(w);
            fillGoldenParameters(f);
            f->cmdFinish->click();
        });
    // importAsciiData runs both dialogs modally; the script's callbacks run in order as each one
    // comes up.
    importAsciiData();
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.last().text;
    ASSERT_EQ(fakes.files.requests.size(), 2u);
    EXPECT_EQ(fakes.files.requests[0].dialogName, QStringLiteral("cdltxtinput"));
    EXPECT_EQ(fakes.files.requests[0].title, QStringLiteral("Open Ascii-file"));
    EXPECT_EQ(fakes.files.requests[1].dialogName, QStringLiteral("dlgCreatectd"));
    EXPECT_EQ(fakes.files.requests[1].title, QStringLiteral("Save CTD-file"));
    // The save dialog proposes the project name as the file name.
    EXPECT_EQ(fakes.files.requests[1].fileName, QStringLiteral("A4 coast-down"));
    EXPECT_EQ(bytesOf(out), bytesOf(kData + QStringLiteral("/run_kmh.ctd")));
    // After a successful write the import lines are cleared to a single empty string and both
    // dialogs are unloaded.
    EXPECT_EQ(state.importLineCount, 0);
    EXPECT_EQ(state.importLines, importer::ImportLines{""});
    expectStepOneUnloaded();
    EXPECT_FALSE(importer::dataInputFormLoaded());
}

// The dialog proposes the project name; saved as proposed it becomes a data file the open
// dialogs list, and a data file of that name is replaced only after the question.
TEST_F(ImportFlow, TheProposedNameIsSavedAsADataFile)
{
    const QString proposed = path(QStringLiteral("A4 coast-down"));
    // An existing data file under the proposed name, so saving must ask before replacing it.
    writeBytes(proposed + QStringLiteral(".ctd"), "an older run\r\n");
    fakes.files.answer(kData + QStringLiteral("/run_kmh.txt"));
    fakes.files.answer(proposed);  // replacing declined: the dialog asks again
    fakes.files.answer(proposed);
    fakes.messages.answers = {platform::Answer::No, platform::Answer::Yes};
    ModalScript script;
    script.on(QStringLiteral("frmlistview"), confirmKmhAndGoOn).on(QStringLiteral("frmdatainput"), [](QWidget* w) {
        auto* f = static_cast<FrmDataInput*>(w);
        fillGoldenParameters(f);
        f->cmdFinish->click();
    });
    importAsciiData();
    EXPECT_TRUE(script.finished());
    ASSERT_EQ(fakes.messages.shown.size(), 2u);
    for (const platform::Message& m : fakes.messages.shown) {
        // The question names the file with the .ctd extension added, and both askings show the
        // same text.
        EXPECT_EQ(m.text, "A4 coast-down.ctd already exists.\nDo you want to replace it?");
        EXPECT_EQ(m.title, "Save CTD-file");
        EXPECT_EQ(m.buttons, platform::Buttons::YesNo);
    }
    EXPECT_EQ(fakes.files.requests.back().fileName, QStringLiteral("A4 coast-down"));
    EXPECT_EQ(bytesOf(proposed + QStringLiteral(".ctd")), bytesOf(kData + QStringLiteral("/run_kmh.ctd")));
    // The answer had no extension; the file went to the .ctd name only, and no file was made under
    // the bare name.
    EXPECT_FALSE(QFileInfo::exists(proposed));
}

// A time column whose steps are not the sample rate entered is asked about before the file is
// written: No goes back to the form, Yes writes the file with the rate entered. The line named
// is the file's own (the fixture has an empty line among its rows).
TEST_F(ImportFlow, ATimeColumnThatDisagreesIsAskedAboutFirst)
{
    const QString out = path(QStringLiteral("A4.ctd"));
    fakes.files.answer(kData + QStringLiteral("/run_kmh.txt"));
    fakes.files.answer(out);
    // The first question gets No, the second Yes.
    fakes.messages.answers = {platform::Answer::No, platform::Answer::Yes};
    ModalScript script;
    script.on(QStringLiteral("frmlistview"), confirmKmhAndGoOn).on(QStringLiteral("frmdatainput"), [&](QWidget* w) {
        auto* f = static_cast<FrmDataInput*>(w);
        fillGoldenParameters(f);
        // A rate of 0.2 s against a fixture whose time column steps by 0.1 s.
        f->txtdelta->setText(QStringLiteral("0,2"));
        f->cmdFinish->click();
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_EQ(fakes.messages.last().text,
                  "The time column does not step by the sample rate entered, 0.2 s: 7 of 7 steps differ, the first at "
                  "line 4 of the file (a step of 0.1 s).\nThe time column is not read: the data file places every "
                  "sample 0.2 s after the one before.\nSave it with the sample rate of 0.2 s? No goes back to the form.");
        EXPECT_EQ(fakes.files.requests.size(), 1u);  // no save dialog after No
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(stepOneFile(), kData + QStringLiteral("/run_kmh.txt"));  // Back finds step 1 as it was
        // This second Finish asks again, takes Yes and only then opens the save dialog.
        f->cmdFinish->click();
    });
    importAsciiData();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(fakes.messages.shown.size(), 2u);
    ASSERT_EQ(fakes.files.requests.size(), 2u);
    const auto lines = linesOf(out);
    // Thirty header lines plus the eight samples.
    ASSERT_EQ(lines.size(), 38u);
    EXPECT_EQ(lines.at(12), "0.2");
}

// Blank-separated time column, m/s, point: back and forth between the dialogs, a cancelled
// save dialog, a failed write, then a good one; the samples stay the same throughout.
TEST_F(ImportFlow, BackNextCancelAndFailedWriteKeepTheImport)
{
    const QString txt = path(QStringLiteral("run.txt"));
    // One header row and blank-separated fields. A third field and a doubled blank must not
    // disturb the velocity, and "24.0" must be written as "24".
    writeBytes(txt, "t v\n0.0 30.5 x\n0.1 28.25\n0.2  26\n0.3 24.0\n");
    // An old file on a disk that is full for the first try: the write fails.
    const QString old = path(QStringLiteral("old.ctd"));
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old data\r\n");
    }
    const QString out = path(QStringLiteral("run.ctd"));
    fakes.files.answer(txt);
    fakes.files.cancel();
    fakes.files.answer(old);
    // Answers in order: the text file, a cancelled save, the old file (whose write fails), then
    // the output.
    fakes.files.answer(out);

    ModalScript script;
    auto confirm = [](QWidget* w) {
        auto* lv = static_cast<FrmListview*>(w);
        lv->txt1->setText(QStringLiteral("1"));
        lv->cmb3->setCurrentIndex(1);
        // Index 2 here is Space because the decimal point keeps Comma in the list.
        lv->cmb4->setCurrentIndex(2);  // Space
        lv->cmdok->click();
        EXPECT_EQ(lv->lblMax->text(), QStringLiteral("30.500"));
        EXPECT_EQ(lv->lblMin->text(), QStringLiteral("24.000"));
        lv->cmdnext->click();
    };
    script.on(QStringLiteral("frmlistview"), confirm)
        .on(QStringLiteral("frmdatainput"),
            [](QWidget* w) {
                auto* f = static_cast<FrmDataInput*>(w);
                f->txtproject->setText(QStringLiteral("Run"));
                // Back with the project typed, to check that it survives the way back and forth.
                f->cmdback->click();
            })
        .on(QStringLiteral("frmlistview"),
            [](QWidget* w) {
                auto* lv = static_cast<FrmListview*>(w);
                // Step one comes back still confirmed, with its four data rows.
                EXPECT_EQ(lv->lblCount->text(), QStringLiteral("4"));  // as it was left
                lv->cmdnext->click();
            })
        .on(QStringLiteral("frmdatainput"), [&](QWidget* w) {
            auto* f = static_cast<FrmDataInput*>(w);
            EXPECT_EQ(f->txtproject->text(), QStringLiteral("Run"));
            f->txtdelta->setText(QStringLiteral("0.1"));
            f->txtpressure->setText(QStringLiteral("1"));
            f->txttemperature->setText(QStringLiteral("20"));
            f->txtmass->setText(QStringLiteral("1400"));
            f->txtarea->setText(QStringLiteral("2"));
            f->txtdynmass->setText(QStringLiteral("1450"));
            f->cmdFinish->click();  // save dialog cancelled
            EXPECT_TRUE(f->isVisible());
            // Back stays disabled once Finish has been tried, even though that save was cancelled.
            EXPECT_FALSE(f->cmdback->isEnabled());
            EXPECT_TRUE(fakes.messages.shown.empty());
            // From here every write fails with a full disk until heal is called.
            fakes.disk.failWritesAfter(0, ENOSPC);
            f->cmdFinish->click();  // the write fails
            fakes.disk.heal();
            ASSERT_EQ(fakes.messages.shown.size(), 1u);
            EXPECT_EQ(fakes.messages.last().title, "CTD-Error");
            EXPECT_EQ(fakes.messages.last().icon, platform::Icon::Critical);
            // The error message names the file that could not be written.
            EXPECT_NE(fakes.messages.last().text.find(old.toStdString()), std::string::npos);
            EXPECT_TRUE(f->isVisible());
            // The import survives the failed write: five lines, the header row included.
            EXPECT_EQ(state.importLineCount, 5);
            f->cmdFinish->click();  // now it is written
        });
    importAsciiData();
    EXPECT_TRUE(script.finished());
    // The failed write left the old file's bytes as they were.
    EXPECT_EQ(bytesOf(old), "old data\r\n");
    const auto lines = linesOf(out);
    // Thirty header lines plus four samples.
    ASSERT_EQ(lines.size(), 34u);
    EXPECT_EQ(lines[6], "5");
    // Lowest then highest velocity; the highest is the first data row, which is row 2 with the
    // header row counted.
    EXPECT_EQ(lines[7], "24");
    EXPECT_EQ(lines[8], "30.5");
    EXPECT_EQ(lines[9], "5");   // point numbers count the header row with a time column
    EXPECT_EQ(lines[10], "2");
    EXPECT_EQ(lines[15], "1450");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 30, lines.end()),
              (std::vector<std::string>{"30.5", "28.25", "26", "24"}));
}

// The other structures a tester meets, each through both dialogs to the file on disk.
TEST_F(ImportFlow, SeparatorsLayoutsAndUnitsThroughBothDialogs)
{
    struct Case {
        const char* what;
        std::string text;
        const char* headerRows;
        int timeValue, decimal, separator, unit;  // list indexes as shown
        std::vector<std::string> extremes;       // lines 8 to 11
        std::vector<std::string> samples;
    };
    // mph samples are multiplied by 0.44704 (20 gives 8.9408) and km/h samples divided by 3.6
    // (36,0 gives 10). With the decimal comma, Comma leaves the separator list, so Tabulator is
    // index 2 there and index 3 with the point.
    const Case cases[] = {
        {"velocity alone, m/s", "v [m/s]\r\n30.5\r\n28\r\n25.25\r\n", "1", 0, 0, 0, 0,
         {"25.25", "30.5", "3", "1"}, {"30.5", "28", "25.25"}},
        {"t , v with comma, mph", "0,20\n0.1,15\n0.2,10\n", "0", 1, 0, 0, 2,
         {"4.4704", "8.9408", "3", "1"}, {"8.9408", "6.7056", "4.4704"}},
        {"v , t with tab, decimal comma, km/h", "v\tt\n36,0\t0,0\n18,0\t0,1\n", "1", 2, 1, 2, 1,
         {"5", "10", "3", "2"}, {"10", "5"}},
        {"t , v with tab and a third column, m/s", "0.0\t12.5\t9\n0.1\t11\t9\n", "0", 1, 0, 3, 0,
         {"11", "12.5", "2", "1"}, {"12.5", "11"}},
    };
    // Gives each case its own input and output files.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString txt = path(QStringLiteral("in%1.txt").arg(n));
        const QString out = path(QStringLiteral("out%1.ctd").arg(n++));
        writeBytes(txt, c.text);
        fakes.files.answer(txt);
        fakes.files.answer(out);
        ModalScript script;
        script
            .on(QStringLiteral("frmlistview"),
                [&](QWidget* w) {
                    auto* lv = static_cast<FrmListview*>(w);
                    lv->txt1->setText(QString::fromLatin1(c.headerRows));
                    lv->cmb3->setCurrentIndex(c.timeValue);
                    // The decimal sign is set before the separator because choosing it rebuilds
                    // the separator list; the separator index then refers to the rebuilt list.
                    lv->cmb6->setCurrentIndex(c.decimal);
                    lv->cmb4->setCurrentIndex(c.separator);
                    lv->cmb5->setCurrentIndex(c.unit);
                    lv->cmdok->click();
                    EXPECT_TRUE(lv->cmdnext->isEnabled());
                    lv->cmdnext->click();
                })
            .on(QStringLiteral("frmdatainput"), [&](QWidget* w) {
                auto* f = static_cast<FrmDataInput*>(w);
                f->txtproject->setText(QStringLiteral("Run"));
                f->txtdelta->setText(QStringLiteral("0.1"));
                f->txtpressure->setText(QStringLiteral("1"));
                f->txttemperature->setText(QStringLiteral("20"));
                f->txtmass->setText(QStringLiteral("1400"));
                f->txtarea->setText(QStringLiteral("2"));
                f->cmdFinish->click();
            });
        state.structureConfirmed = false;  // as the New command starts it
        importAsciiData();
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.last().text;
        const auto lines = linesOf(out);
        ASSERT_EQ(lines.size(), 30 + c.samples.size());
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.begin() + 11), c.extremes);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 30, lines.end()), c.samples);
    }
}

TEST_F(ImportFlow, EscapeInTheParameterFormUnloadsBothAndWritesNothing)
{
    const QString txt = path(QStringLiteral("run.txt"));
    writeBytes(txt, "30\n20\n");
    fakes.files.answer(txt);
    ModalScript script;
    script
        .on(QStringLiteral("frmlistview"),
            [](QWidget* w) {
                auto* lv = static_cast<FrmListview*>(w);
                // OK with the dialog's default structure; two falling rows pass.
                lv->cmdok->click();
                lv->cmdnext->click();
            })
        .on(QStringLiteral("frmdatainput"), [](QWidget* w) {
            // Escape on the parameter form ends the whole import.
            QTest::keyClick(w, Qt::Key_Escape);
        });
    importAsciiData();
    EXPECT_TRUE(script.finished());
    expectStepOneUnloaded();
    EXPECT_FALSE(importer::dataInputFormLoaded());
    // Only the open dialog was asked; no save dialog came up.
    EXPECT_EQ(fakes.files.requests.size(), 1u);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.ctd")}, QDir::Files).size(), 0);
}

TEST_F(ImportFlow, StructureDialogStates)
{
    const QString txt = path(QStringLiteral("rise.txt"));
    writeBytes(txt, "10\r\n20\r\n30\r\n");
    const QString fall = path(QStringLiteral("fall.txt"));
    writeBytes(fall, "30\r\n20\r\n10\r\n");
    fakes.files.answer(txt);
    fakes.files.answer(fall);
    // The fake shell answers the first open with 31; the dialog reports it as a missing
    // association. The second Edit file below shows no message.
    fakes.shell.results.push_back(31);

    ModalScript script;
    script.on(QStringLiteral("frmlistview"), [&](QWidget* w) {
        auto* lv = static_cast<FrmListview*>(w);
        // Decimal comma drops "Comma" from the separators and picks "Semicolon"; Point brings
        // it back without changing the separator in force.
        lv->cmb3->setCurrentIndex(1);
        lv->cmb6->setCurrentIndex(1);
        EXPECT_EQ(lv->cmb4->count(), 3);
        EXPECT_EQ(lv->cmb4->currentText(), QStringLiteral("Semicolon"));
        EXPECT_EQ(state.separatorCode, 1);
        lv->cmb4->setCurrentIndex(2);  // Tabulator
        // The state holds a code, not the list index: Tabulator shown at index 2 is code 3.
        EXPECT_EQ(state.separatorCode, 3);
        lv->cmb6->setCurrentIndex(0);
        EXPECT_EQ(lv->cmb4->count(), 4);
        EXPECT_EQ(lv->cmb4->itemText(0), QStringLiteral("Comma"));
        EXPECT_EQ(lv->cmb4->currentText(), QStringLiteral("Tabulator"));
        EXPECT_EQ(state.separatorCode, 3);
        lv->cmb3->setCurrentIndex(0);
        // Without a time column there is no separator to choose.
        EXPECT_FALSE(lv->cmb4->isEnabled());

        // Header-row counts.
        lv->txt1->setText(QStringLiteral("ab"));
        lv->cmdok->click();
        EXPECT_EQ(fakes.messages.last().text, "Please insert numerical value!");
        EXPECT_FALSE(lv->cmb3->isEnabled());
        // A non-numeric count leaves the structure unconfirmed and the time list disabled.
        EXPECT_FALSE(state.structureConfirmed);
        lv->txt1->setText(QStringLiteral("31"));
        lv->cmdok->click();
        // Thirty header rows at most.
        EXPECT_EQ(fakes.messages.last().text, "Please insert value between 0 and 30 !");

        // A rising record is refused.
        lv->txt1->setText(QStringLiteral("0"));
        lv->cmdok->click();
        EXPECT_TRUE(lv->cmb3->isEnabled());
        EXPECT_EQ(fakes.messages.last().text, "Error in data-list!\nThe velocity rises from every data line to the next, up "
                                              "to the last (line 3): a coast-down runs from its highest velocity down to its lowest.");
        EXPECT_EQ(fakes.messages.last().title, "Warning");
        EXPECT_FALSE(lv->cmdnext->isEnabled());
        EXPECT_EQ(lv->lblMax->text(), QStringLiteral("30.000"));  // what was read stays shown
        EXPECT_TRUE(lv->lblMin->text().isEmpty());
        // The refused list still counts as confirmed, but Next stays disabled.
        EXPECT_TRUE(state.structureConfirmed);

        // Edit file that cannot open the file: the shell's error, naming the file, and the
        // dialog keeps the file and its choices.
        const std::size_t before = fakes.messages.shown.size();
        lv->cmdchange->click();
        ASSERT_EQ(fakes.messages.shown.size(), before + 1);
        EXPECT_EQ(fakes.messages.last().text, "No association for file extension \".txt\"\n" + txt.toStdString());
        EXPECT_EQ(fakes.messages.last().icon, platform::Icon::Critical);
        // The shell was asked to open the text file itself.
        EXPECT_EQ(fakes.shell.opened, QStringList{txt});
        EXPECT_EQ(lv->cmdReload->text(), QStringLiteral("&Different file"));
        EXPECT_TRUE(lv->cmdok->isEnabled());
        EXPECT_TRUE(lv->cmb5->isEnabled());
        EXPECT_EQ(lv->lstview->model()->rowCount(), 3);
        EXPECT_EQ(lv->txtpath->text(), txt);

        // The chosen file is shown, not typed: the field takes no keys.
        EXPECT_TRUE(lv->txtpath->isReadOnly());
        QTest::keyClicks(lv->txtpath, QStringLiteral("other.txt"));
        EXPECT_EQ(lv->txtpath->text(), txt);

        // Edit file that opens it: then only Reload file and Cancel remain.
        lv->cmdchange->click();
        EXPECT_EQ(fakes.messages.shown.size(), before + 1);
        // A successful open enters the editing state: the list and path are cleared until Reload.
        EXPECT_EQ(fakes.shell.opened, (QStringList{txt, txt}));
        EXPECT_EQ(lv->cmdReload->text(), QStringLiteral("&Reload file"));
        EXPECT_FALSE(lv->cmdok->isEnabled());
        EXPECT_FALSE(lv->cmb5->isEnabled());
        EXPECT_EQ(lv->lstview->model()->rowCount(), 0);
        EXPECT_TRUE(lv->txtpath->text().isEmpty());

        // Reload file picks another file; a plausible OK enables Next, any change disables it.
        lv->cmdReload->click();
        // Reload took the next queued answer, fall.txt, and left the editing state.
        EXPECT_EQ(lv->cmdReload->text(), QStringLiteral("&Different file"));
        EXPECT_EQ(lv->lstview->model()->rowCount(), 3);
        EXPECT_EQ(lv->txtpath->text(), fall);
        lv->cmdok->click();
        EXPECT_TRUE(lv->cmdnext->isEnabled());
        // With no header rows the lowest value, 10, is on row 3.
        EXPECT_EQ(lv->lblminwhere->text(), QStringLiteral("3"));
        lv->cmb5->setCurrentIndex(2);
        EXPECT_FALSE(lv->cmdnext->isEnabled());
        // Changing the unit clears the figures and disables Next until OK is clicked again.
        EXPECT_TRUE(lv->lblCount->text().isEmpty());
        lv->cmdok->click();
        EXPECT_TRUE(lv->cmdnext->isEnabled());
        lv->txt1->setText(QStringLiteral("1"));
        // Changing the header-row count also disables Next.
        EXPECT_FALSE(lv->cmdnext->isEnabled());
        lv->cmdCancel->click();
    });
    importAsciiData();
    EXPECT_TRUE(script.finished());
    // Cancel leaves the structure unconfirmed.
    EXPECT_FALSE(state.structureConfirmed);
    expectStepOneUnloaded();
}

// Edit file hands the text file to the desktop's opener. The dialog goes on to its editing
// state at once; when the opener then finds no program for the file, the user hears it.
TEST_F(ImportFlow, EditFileSaysWhenNothingOpensTheFile)
{
    const QString txt = path(QStringLiteral("fall.txt"));
    writeBytes(txt, "30\r\n20\r\n10\r\n");
    fakes.files.answer(txt);
    // A desktop opener that exits with status 3, standing for one that finds no program for the
    // file.
    ScriptedOpener opener("exit 3");
    ModalScript script;
    script.on(QStringLiteral("frmlistview"), [&](QWidget* w) {
        auto* lv = static_cast<FrmListview*>(w);
        lv->cmdchange->click();
        // The dialog enters its editing state before the opener has finished.
        EXPECT_EQ(lv->cmdReload->text(), QStringLiteral("&Reload file"));
        EXPECT_FALSE(lv->cmdok->isEnabled());
        ASSERT_TRUE(opener.waitUntilDone());
        // The opener got the file path in the local 8-bit encoding as its argument.
        EXPECT_EQ(opener.args(), txt.toLocal8Bit() + "\n");
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_EQ(fakes.messages.last(), platform::critical("No association for file extension \".txt\"\n" + txt.toStdString()));
        lv->cmdCancel->click();
    });
    importAsciiData();
    EXPECT_TRUE(script.finished());
}

TEST_F(ImportFlow, UnreadableFileEndsTheRunWithAMessage)
{
    // A path that is never created, so reading it fails before any dialog.
    const QString gone = path(QStringLiteral("gone.txt"));
    fakes.files.answer(gone);
    importAsciiData();  // no dialog comes up
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.last().title, "Warning");
    EXPECT_EQ(fakes.messages.last().icon, platform::Icon::Critical);
    // The warning names the file that could not be read.
    EXPECT_NE(fakes.messages.last().text.find(gone.toStdString()), std::string::npos);
    expectStepOneUnloaded();

    // Different file cancelled, then OK: the empty file name is reported, the dialog goes on.
    const QString txt = path(QStringLiteral("ok.txt"));
    writeBytes(txt, "30\n20\n");
    fakes.files.answer(txt);
    // A cancelled Different file leaves an empty file name for the OK that follows.
    fakes.files.cancel();
    fakes.messages.clear();
    ModalScript script;
    script.on(QStringLiteral("frmlistview"), [&](QWidget* w) {
        auto* lv = static_cast<FrmListview*>(w);
        lv->cmdReload->click();
        lv->cmdok->click();
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_EQ(fakes.messages.last().title, "Warning");
        EXPECT_FALSE(state.structureConfirmed);
        EXPECT_FALSE(lv->cmdnext->isEnabled());
        // OK stays available so another file can still be tried.
        EXPECT_TRUE(lv->cmdok->isEnabled());
        lv->cmdCancel->click();
    });
    importAsciiData();
}

TEST_F(ImportFlow, AdoptCurrentSettingsKeepsTheFormForTheNextImport)
{
    const QString txt = path(QStringLiteral("run.txt"));
    writeBytes(txt, "30\n20\n");
    // Both imports' open and save answers are queued at the start.
    for (int i = 0; i < 2; ++i) {
        fakes.files.answer(txt);
        fakes.files.answer(path(QStringLiteral("r%1.ctd").arg(i)));
    }
    auto confirm = [](QWidget* w) {
        auto* lv = static_cast<FrmListview*>(w);
        lv->cmdok->click();
        lv->cmdnext->click();
    };
    {
        ModalScript script;
        script.on(QStringLiteral("frmlistview"), confirm).on(QStringLiteral("frmdatainput"), [](QWidget* w) {
            auto* f = static_cast<FrmDataInput*>(w);
            f->txtproject->setText(QStringLiteral("Pr\u00FCfung"));
            // An empty start time is accepted; the run shows no message.
            f->txttime->clear();
            f->txtdelta->setText(QStringLiteral("0.5"));
            f->txtpressure->setText(QStringLiteral("1"));
            f->txttemperature->setText(QStringLiteral("10"));
            f->txtmass->setText(QStringLiteral("1000"));
            f->txtarea->setText(QStringLiteral("2"));
            // Adopting the settings keeps the form loaded after the import ends.
            f->chbset->setChecked(true);
            f->cmdFinish->click();
        });
        importAsciiData();
    }
    EXPECT_TRUE(importer::dataInputFormLoaded());
    {
        ModalScript script;
        script.on(QStringLiteral("frmlistview"), confirm).on(QStringLiteral("frmdatainput"), [](QWidget* w) {
            auto* f = static_cast<FrmDataInput*>(w);
            EXPECT_EQ(f->txtmass->text(), QStringLiteral("1000"));
            // The second run finds the adopted values valid, so Finish writes at once.
            EXPECT_TRUE(importer::allFieldsValid(state.fieldValid));
            f->cmdFinish->click();
        });
        // Unconfirmed, as the New command starts an import.
        state.structureConfirmed = false;
        importAsciiData();
    }
    const auto second = linesOf(path(QStringLiteral("r1.ctd")));
    ASSERT_GE(second.size(), 16u);
    EXPECT_EQ(second[0], "Pr\u00FCfung");
    // The project name's ü is written as the single byte 0xFC.
    EXPECT_EQ(bytesOf(path(QStringLiteral("r1.ctd"))).substr(0, 9), "Pr\xFC" "fung\r\n");  // written in Windows-1252
    EXPECT_EQ(second[15], "1030");
    EXPECT_TRUE(fakes.messages.shown.empty());
}

TEST_F(ImportFlow, ParameterFormDefaultsAndClear)
{
    // Loads the form directly, without an import run.
    FrmDataInput* f = importer::dataInputForm();
    EXPECT_TRUE(QTime::fromString(f->txttime->text(), QStringLiteral("HH:mm")).isValid()) << f->txttime->text().toStdString();
    EXPECT_EQ(f->txttime->maxLength(), 5);
    EXPECT_EQ(f->txtdelta->maxLength(), 10);
    EXPECT_EQ(f->DTPicker1->date(), QDate::currentDate());
    EXPECT_EQ(f->Label1[5]->text(), QStringLiteral("Air temperature,\u00B0C"));
    f->txtproject->setText(QStringLiteral("x"));
    f->DTPicker1->setDate(QDate(2001, 2, 3));
    f->chbset->setChecked(true);
    // Clear empties the texts and the checkbox but keeps the date.
    f->cmdclear->click();
    EXPECT_TRUE(f->txtproject->text().isEmpty());
    EXPECT_TRUE(f->txttime->text().isEmpty());
    EXPECT_FALSE(f->chbset->isChecked());
    EXPECT_EQ(f->DTPicker1->date(), QDate(2001, 2, 3));

    // A wrong start time is replaced and selected; the message names the check.
    f->txtproject->setText(QStringLiteral("x"));
    // A single-digit hour is refused; the field is reset to 00:00 and selected for retyping.
    f->txttime->setText(QStringLiteral("9:05"));
    f->cmdFinish->click();
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.last().text, "Test start-time is not correct!");
    EXPECT_EQ(f->txttime->text(), QStringLiteral("00:00"));
    EXPECT_EQ(f->txttime->selectedText(), QStringLiteral("00:00"));

    // While a loaded file is edited, Save hands over to the editor and writes nothing itself.
    int handed = 0;
    importer::editSaveHook = [&] { ++handed; };
    // With a loaded file being edited, Finish calls the hook instead of opening a save dialog.
    state.editingLoadedFile = true;
    f->txtdelta->setText(QStringLiteral("0.1"));
    f->txtpressure->setText(QStringLiteral("1"));
    f->txttemperature->setText(QStringLiteral("10"));
    f->txtmass->setText(QStringLiteral("1000"));
    f->txtarea->setText(QStringLiteral("2"));
    f->cmdFinish->click();
    EXPECT_EQ(handed, 1);
    EXPECT_TRUE(fakes.files.requests.empty());
    f->cmdCancel->click();
    // Cancel ends the editing of the loaded file and unloads the form.
    EXPECT_FALSE(state.editingLoadedFile);
    EXPECT_FALSE(importer::dataInputFormLoaded());
    // Reset so that no later code calls a hook whose captured counter has gone out of scope.
    importer::editSaveHook = nullptr;
}

}  // namespace
