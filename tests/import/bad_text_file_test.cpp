// The damaged velocity text files a user meets: a file that cannot be read gives its message
// before any dialog, a list that makes no coast-down gives "Error in data-list!", nothing
// crashes and no file is left open.
#include "import/core/import_state.h"
#include "import/frmlistview.h"
#include "import/import_commands.h"
#include "modal_script.h"
#include "step_one.h"
#include "platform/fakes.h"
#include "platform/textfile.h"
#include "tests/support/bad_input.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>

namespace {

using importer::FrmListview;
using importer::state;

// Three header rows, then time and velocity separated by ";".
const std::string kSound = "Run 7\r\nA4 Avant\r\nt;v\r\n0.0;30.5\r\n0.1;28.25\r\n0.2;26\r\n0.3;24.0\r\n0.4;22.5\r\n";

class BadTextFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        importer::unloadListview();
        importer::unloadDataInputForm();
        state = importer::ImportState();
    }
    QString write(const std::string& bytes, const QString& name = QStringLiteral("run.txt"))
    {
        const QString p = dir.filePath(name);
        EXPECT_TRUE(platform::writeFileAtomic(QFile::encodeName(p).toStdString(), bytes).ok);
        return p;
    }
    // A file that cannot be read: its message, no dialog, nothing open.
    void expectUnreadable(const QString& path, const std::string& reason)
    {
        fakes.messages.clear();
        fakes.files.answer(path);
        const int before = bad_input::openFiles();
        importAsciiData();
        EXPECT_EQ(bad_input::openFiles(), before);
        expectStepOneUnloaded();
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_EQ(fakes.messages.last().title, "Warning");
        EXPECT_EQ(fakes.messages.last().icon, platform::Icon::Critical);
        EXPECT_EQ(fakes.messages.last().text, QFile::encodeName(path).toStdString() + " - file can not be opened!\n" + reason);
        EXPECT_EQ(state.importLineCount, 0);
    }
    // Reads the file through the structure dialog with three header rows, "t , v" and the
    // separator (1 ";", 0 ","), and returns the messages of its OK; `atMessage` runs on the
    // dialog right after it.
    std::vector<std::string> confirm(const QString& path, int separator = 1,
                                     const std::function<void(FrmListview*)>& atMessage = {})
    {
        fakes.messages.clear();
        fakes.files.answer(path);
        ModalScript script;
        script.on(QStringLiteral("frmlistview"), [&](QWidget* w) {
            EXPECT_FALSE(bad_input::heldOpen(QFile::encodeName(path).toStdString()));
            auto* lv = static_cast<FrmListview*>(w);
            lv->txt1->setText(QStringLiteral("3"));
            lv->cmb3->setCurrentIndex(1);
            lv->cmb4->setCurrentIndex(separator);
            lv->cmdok->click();
            if (atMessage) atMessage(lv);
            lv->cmdCancel->click();
        });
        importAsciiData();
        EXPECT_FALSE(bad_input::heldOpen(QFile::encodeName(path).toStdString()));
        std::vector<std::string> texts;
        for (const auto& m : fakes.messages.shown) texts.push_back(m.text);
        return texts;
    }

    // Reads the file with the structure given and presses Ok: the messages, and the maximum and
    // its point number as "Data information" shows them.
    struct Read {
        std::vector<std::string> messages;
        std::string max, maxWhere;
    };
    Read read(const QString& path, int headerRows, int timeValue, int separator)
    {
        Read r;
        fakes.messages.clear();
        fakes.files.answer(path);
        ModalScript script;
        script.on(QStringLiteral("frmlistview"), [&](QWidget* w) {
            auto* lv = static_cast<FrmListview*>(w);
            lv->txt1->setText(QString::number(headerRows));
            lv->cmb3->setCurrentIndex(timeValue);
            lv->cmb4->setCurrentIndex(separator);
            lv->cmdok->click();
            r.max = lv->lblMax->text().toStdString();
            r.maxWhere = lv->lblmaxwhere->text().toStdString();
            lv->cmdCancel->click();
        });
        importAsciiData();
        for (const auto& m : fakes.messages.shown) r.messages.push_back(m.text);
        return r;
    }

    platform::ScopedFakes fakes;
    QTemporaryDir dir;
};

// The file as a tester leaves it who does word for word what the refusal's advice says after
// "and delete ": every line it names is deleted, as an editor numbers the lines.
std::string followed(const std::string& bytes, const std::string& message)
{
    const std::size_t at = message.rfind("and delete ");
    EXPECT_NE(at, std::string::npos) << message;
    std::string said = at == std::string::npos ? std::string() : message.substr(at + 11);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find('\n', start);
        lines.push_back(bytes.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start));
        start = end == std::string::npos ? bytes.size() : end + 1;
    }
    std::vector<bool> gone(lines.size() + 1, false);
    const auto drop = [&](std::size_t a, std::size_t b) {
        for (std::size_t k = a; k <= b && k < gone.size(); ++k) gone[k] = true;
    };
    std::smatch m;
    if (std::regex_search(said, m, std::regex("the lines from line (\\d+) on"))) {
        drop(std::stoul(m[1]), lines.size());
        said = m.prefix().str() + m.suffix().str();
    }
    const std::regex named("lines? (\\d+)(?: (?:to|and) (\\d+))?");
    for (std::sregex_iterator it(said.begin(), said.end(), named), end; it != end; ++it)
        drop(std::stoul((*it)[1]), (*it)[2].matched ? std::stoul((*it)[2]) : std::stoul((*it)[1]));
    std::string out;
    for (std::size_t k = 1; k <= lines.size(); ++k)
        if (!gone[k]) out += lines[k - 1];
    return out;
}

std::string commaSeparated(std::string text)
{
    std::replace(text.begin(), text.end(), ';', ',');
    return text;
}

std::vector<std::string> refused(const std::string& reason) { return {"Error in data-list!\n" + reason}; }

// Records, for each message, whether the dialog it is shown over has Next enabled then.
class NextAtMessage final : public platform::MessageService {
public:
    platform::Answer show(const platform::Message& message, QWidget* parent) override
    {
        const auto* next = parent ? parent->findChild<QPushButton*>(QStringLiteral("cmdnext")) : nullptr;
        nextEnabled.push_back(next && next->isEnabled());
        return inner->show(message, parent);
    }
    platform::MessageService* inner = nullptr;
    std::vector<bool> nextEnabled;
};

}  // namespace

TEST_F(BadTextFile, FilesThatCannotBeRead)
{
    expectUnreadable(write(bad_input::utf16(kSound)), "The file is UTF-16 text; only 8-bit text (ANSI or UTF-8) can be read.");
    expectUnreadable(write(bad_input::replaceLine(kSound, 5, std::string("0.1;2\0" "8", 7))),
                     "Line 5 holds a NUL byte: this is no text file.");
    expectUnreadable(write(bad_input::crOnly(kSound)), "The lines of the file end in CR alone; only CR LF and LF end a line.");
    const QString gone = write(kSound, QStringLiteral("gone.txt"));
    QFile::remove(gone);  // chosen in the dialog, deleted before the read
    expectUnreadable(gone, "No such file or directory");
    expectUnreadable(dir.path(), "Is a directory");
    const QString locked = write(kSound, QStringLiteral("locked.txt"));
    fakes.disk.unreadable[QFile::encodeName(locked).toStdString()] = EACCES;
    expectUnreadable(locked, "Permission denied");
}

TEST_F(BadTextFile, ListsThatMakeNoCoastDown)
{
    EXPECT_TRUE(confirm(write(kSound)).empty());  // the sound file passes
    // Cut within the header rows.
    EXPECT_EQ(confirm(write(bad_input::firstLines(kSound, 0))), refused("The file holds no line with text."));
    EXPECT_EQ(confirm(write(bad_input::firstLines(kSound, 1))),
              refused("The one line of the file that holds text is a header row: no data line follows it."));
    for (int lines = 2; lines <= 3; ++lines)
        EXPECT_EQ(confirm(write(bad_input::firstLines(kSound, lines))),
                  refused("All " + std::to_string(lines) + " lines of the file that hold text are header rows: no data line follows them."));
    // Text reads as 0, which is no lowest velocity; a 10 MB number lies outside the double range.
    EXPECT_EQ(confirm(write(bad_input::replaceLine(kSound, 8, "0.4;stopped"))),
              refused("Line 8 of the file holds \"0.4;stopped\", which reads as 0: the velocity must stay above 0 up to the "
                      "last line; keep the 3 header rows (lines 1 to 3) and lines 4 to 7, the run from its highest velocity to "
                      "the last line above 0 after it, and delete line 8."));
    EXPECT_EQ(confirm(write(bad_input::replaceLine(kSound, 6, "0.2;" + bad_input::hugeLine()))),
              refused("Line 6 of the file holds \"0.2;77777777777777777777...\", a number too large for a velocity; correct that line."));
}

// The lists measured files were refused for. The line named is the file's own, as an editor
// counts them: header rows and empty lines included.
TEST_F(BadTextFile, TheRefusalNamesTheLineAndWhatToDo)
{
    const auto keep = [](const char* lines, const char* gone) {
        return std::string("keep the 3 header rows (lines 1 to 3) and ") + lines +
               ", the run from its highest velocity to the last line above 0 after it, and delete " + gone + ".";
    };
    const std::string delete9 = "the velocity must stay above 0 up to the last line; " + keep("lines 4 to 8", "the lines from line 9 on");
    std::string separators;  // 16,000 lines holding only the separator, read as velocity 0
    for (int i = 0; i < 16000; ++i) separators += ",\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        int separator;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"a standstill 0 at the end", kSound + "0.5;0\r\n", 1,
         "Line 9 of the file holds \"0.5;0\", which reads as 0: the velocity must stay above 0 up to the last line; " +
             keep("lines 4 to 8", "line 9")},
        {"two standstill 0 lines at the end", kSound + "0.5;0\r\n0.6;0\r\n", 1,
         "Line 9 of the file holds \"0.5;0\", which reads as 0, and so does the line after it: " + delete9},
        {"a second 0 four lines before the end", kSound + "0.5;0\r\n0.6;21.5\r\n0.7;21\r\n0.8;20.5\r\n0.9;0\r\n", 1,
         "Line 9 of the file holds \"0.5;0\", which reads as 0, though the velocity after it is above 0 again (a gap "
         "in the record): correct that line, or " + keep("lines 4 to 8", "the lines from line 9 on")},
        {"a 0 inside the run", bad_input::replaceLine(kSound, 6, "0.2;0"), 1,
         "Line 6 of the file holds \"0.2;0\", which reads as 0, though the velocity after it is above 0 again (a gap "
         "in the record): correct that line, or " + keep("lines 4 and 5", "the lines from line 6 on")},
        {"lines of only separators", commaSeparated(kSound) + separators, 0,
         "Line 9 of the file holds \",\", which reads as 0, and so do the 15999 lines after it: " + delete9},
        // The empty line after line 5 is not read, but it is a line of the file.
        {"a line of blanks after an empty line", bad_input::replaceLine(kSound, 6, "\r\n   "), 1,
         "Line 7 of the file holds only blanks, which reads as 0, though the velocity after it is above 0 again (a gap "
         "in the record): correct that line, or " + keep("lines 4 and 5", "the lines from line 7 on")},
        {"a 0 before the highest velocity", bad_input::replaceLine(kSound, 4, "0.0;v in m/s"), 1,
         "Line 4 of the file holds \"0.0;v in m/s\", which reads as 0, before the highest velocity (line 5): if lines 1 "
         "to 4 are header rows, set \"Number of header rows\" to 4; otherwise " + keep("lines 5 to 8", "line 4")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(confirm(write(c.bytes), c.separator), refused(c.reason));
    }
}

// Lists the import refuses, with the advice as the refusal gives it: done word for word (the lines
// it names deleted, the count of header rows left as it was), it gives a list the import takes,
// whose maximum is the highest velocity of the file that stays (the run's first line), never a
// line that was a header row.
TEST_F(BadTextFile, TheAdviceFollowedWordForWordImportsTheRun)
{
    const std::string header = "Run 7\r\nA4 Avant\r\nt;v\r\n";
    const std::string run = "0.2;30.5\r\n0.3;28.25\r\n0.4;26\r\n0.5;24.0\r\n0.6;22.5\r\n";  // lines 6 to 10 below
    const std::string falling = "34.0\r\n30.0\r\n26.5\r\n23.0\r\n20.0\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        int headerRows, timeValue, separator;
        std::string reason;
        const char* max;  // what "Max-value:" shows after the advice is followed
    };
    const std::string through = ", the run from its highest velocity to the last line above 0 after it, and delete ";
    const std::vector<Case> cases = {
        {"a run ending below 0", kSound + "0.5;-0.05\r\n0.6;-0.1\r\n", 3, 1, 1,
         "Line 9 of the file holds \"0.5;-0.05\", which reads as -0.05, and the line after it is at or below 0 too: the "
         "velocity must stay above 0 up to the last line; keep the 3 header rows (lines 1 to 3) and lines 4 to 8" + through +
         "the lines from line 9 on.", "30.500"},
        {"jitter around 0 at the end", kSound + "0.5;-0.05\r\n0.6;0.02\r\n0.7;0\r\n0.8;-0.1\r\n", 3, 1, 1,
         "Line 9 of the file holds \"0.5;-0.05\", which reads as -0.05, though the velocity after it is above 0 again (a "
         "gap in the record): correct that line, or keep the 3 header rows (lines 1 to 3) and lines 4 to 8" + through +
         "the lines from line 9 on.", "30.500"},
        {"a logger started at standstill", header + "0.0;-0.02\r\n0.1;0.01\r\n" + run + "0.7;-0.153\r\n0.8;0.01\r\n", 3, 1, 1,
         "Line 4 of the file holds \"0.0;-0.02\", which reads as -0.02, before the highest velocity (line 6): keep the 3 "
         "header rows (lines 1 to 3) and lines 6 to 10" + through + "lines 4 and 5 and the lines from line 11 on.", "30.500"},
        // A header row, then lines before the highest velocity: "the others" would take the
        // header row along, and with the count still 1 the highest velocity became the header.
        {"a bad line before the highest after a header row", "v [m/s]\r\n2.0\r\n-0.08\r\n5.0\r\n" + falling, 1, 0, 0,
         "Line 3 of the file holds \"-0.08\", which reads as -0.08, before the highest velocity (line 5): keep the header "
         "row (line 1) and lines 5 to 9" + through + "lines 2 to 4.", "34.000"},
        // Keeping the lines up to the last above 0 would keep the 5 before the 30: a second refusal.
        {"a 0 at the end and a lowest before the highest", "v\r\n20\r\n5\r\n30\r\n25\r\n10\r\n0\r\n", 1, 0, 0,
         "Line 7 of the file holds \"0\", which reads as 0: the velocity must stay above 0 up to the last line; keep the "
         "header row (line 1) and lines 4 to 6" + through + "lines 2 and 3 and line 7.", "30.000"},
        {"a rise after the lowest velocity", kSound + "0.5;35\r\n", 3, 1, 1,
         "The lowest velocity (22.500, line 8) comes before the highest (35.000, line 9): a coast-down runs from its "
         "highest velocity down to its lowest; keep the 3 header rows (lines 1 to 3) and lines 4 to 8, the run up to its "
         "lowest velocity, and delete line 9.", "30.500"},
        {"a start below the lowest velocity", "v\r\n5\r\n3\r\n" + falling, 1, 0, 0,
         "The lowest velocity (3.000, line 3) comes before the highest (34.000, line 4): a coast-down runs from its highest "
         "velocity down to its lowest; keep the header row (line 1) and lines 4 to 8, the run from its highest velocity to "
         "its lowest after it, and delete lines 2 and 3.", "34.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Read refusal = read(write(c.bytes), c.headerRows, c.timeValue, c.separator);
        ASSERT_EQ(refusal.messages.size(), 1u);
        EXPECT_EQ(refusal.messages, refused(c.reason));
        // What the program said, followed.
        const Read done = read(write(followed(c.bytes, refusal.messages[0]), QStringLiteral("kept.txt")), c.headerRows, c.timeValue, c.separator);
        EXPECT_TRUE(done.messages.empty()) << done.messages.front();
        EXPECT_EQ(done.max, c.max);
        EXPECT_EQ(done.maxWhere, std::to_string(c.timeValue == 0 ? 1 : c.headerRows + 1));
    }
    // A line of text before the run may be a header row the count left out: the other way the
    // advice names.
    const std::string unit = "Run 7\r\nA4 Avant\r\nt;v\r\n0.0;v in m/s\r\n" + run;
    const Read refusal = read(write(unit), 3, 1, 1);
    ASSERT_EQ(refusal.messages.size(), 1u);
    EXPECT_NE(refusal.messages[0].find("if lines 1 to 4 are header rows, set \"Number of header rows\" to 4; otherwise keep"),
              std::string::npos) << refusal.messages[0];
    const Read counted = read(write(unit), 4, 1, 1);
    EXPECT_TRUE(counted.messages.empty());
    EXPECT_EQ(counted.max, "30.500");
}

// A time and a velocity in every line, read as one number (no time value chosen, or another
// separator): the refusal says so and names the two lists that split them.
TEST_F(BadTextFile, TwoColumnsReadAsOneNameTheTimeValueAndTheSeparator)
{
    const std::string measured = "0,27.27\r\n0.1,27.25\r\n0.2,27.2\r\n0.3,27.1\r\n0.4,26.9\r\n";
    const auto hint = [](int line, const char* holds, const char* joint, const char* entry) {
        return "Line " + std::to_string(line) + " of the file holds \"" + holds + "\": two numbers joined by " + joint +
               ", as a time and a velocity are. Under \"Time value\" choose which of them is the time, and under "
               "\"Time/velocity hyphen\" choose " + entry + "; then press Ok again.";
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* headerRows;
        int timeValue, separator;  // list indexes as shown
        std::string reason;
    };
    const Case cases[] = {
        {"time and velocity, no time value", measured, "0", 0, 0, hint(1, "0,27.27", "a comma", "Comma")},
        {"the same with a header row counted", "t,v\r\n" + measured, "1", 0, 0, hint(2, "0,27.27", "a comma", "Comma")},
        {"separated by blanks", "0.0 30.5\r\n0.1 28\r\n0.2 26\r\n", "0", 0, 0, hint(1, "0.0 30.5", "a blank", "Space")},
        {"a time value with another separator", kSound, "3", 1, 0, hint(4, "0.0;30.5", "a semicolon", "Semicolon")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.messages.clear();
        fakes.files.answer(write(c.bytes));
        ModalScript script;
        script.on(QStringLiteral("frmlistview"), [&](QWidget* w) {
            auto* lv = static_cast<FrmListview*>(w);
            lv->txt1->setText(QString::fromLatin1(c.headerRows));
            lv->cmb3->setCurrentIndex(c.timeValue);
            lv->cmb4->setCurrentIndex(c.separator);
            lv->cmdok->click();
            lv->cmdCancel->click();
        });
        importAsciiData();
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_EQ(fakes.messages.last().text, refused(c.reason).front());
    }
}

// With the refusal, "Data information" shows what was read, and Next is disabled before the
// message comes up.
TEST_F(BadTextFile, TheRefusalKeepsWhatWasReadAndNextIsDisabledFirst)
{
    NextAtMessage recorder;
    recorder.inner = &fakes.messages;
    platform::setMessageService(&recorder);
    const auto labels = [](FrmListview* lv) {
        return std::vector<QString>{lv->lblCount->text(), lv->lblMax->text(), lv->lblmaxwhere->text(), lv->lblMin->text(),
                                    lv->lblminwhere->text()};
    };
    std::vector<QString> shown;
    const auto read = [&](FrmListview* lv) {
        shown = labels(lv);
        EXPECT_FALSE(lv->cmdnext->isEnabled());
    };
    EXPECT_EQ(confirm(write(kSound + "0.5;0\r\n"), 1, read).size(), 1u);
    EXPECT_EQ(shown, (std::vector<QString>{"6", "30.500", "4", "0.000", "9"}));
    EXPECT_EQ(recorder.nextEnabled, std::vector<bool>{false});

    // The sound file enables Next, after the run.
    recorder.nextEnabled.clear();
    EXPECT_TRUE(confirm(write(kSound), 1, [](FrmListview* lv) { EXPECT_TRUE(lv->cmdnext->isEnabled()); }).empty());
    EXPECT_TRUE(recorder.nextEnabled.empty());
    platform::setMessageService(&fakes.messages);
}

TEST_F(BadTextFile, AHugeHeaderLineIsShownAsRead)
{
    EXPECT_TRUE(confirm(write(bad_input::replaceLine(kSound, 1, bad_input::hugeLine('h')))).empty());
    EXPECT_EQ(state.importLineCount, 8);
    EXPECT_EQ(state.importLines[0].size(), 10u << 20);
}
