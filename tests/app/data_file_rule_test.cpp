// One reading of a data file: Open CTD, the series composition, Open CTS and the parameter
// editor take the same bytes as a data file or refuse them for the same reason.
#include "analysis/series/core/series_load.h"
#include "import/core/series.h"
#include "import/frmdatainput.h"
#include "tests/app/open_windows.h"
#include "tests/import/modal_script.h"
#include "tests/support/bad_input.h"

#include <QLabel>
#include <QPushButton>

#include <optional>
#include <string>

namespace {

// The reason a refusal of the file gives, after the command's own words; "" for a message that
// is no such refusal (the file was taken, and something else was wrong).
std::string reasonIn(const std::string& text, const std::string& before)
{
    const std::size_t at = text.rfind(before);
    return at == std::string::npos ? std::string() : text.substr(at + before.size());
}

class DataFileRule : public OpenWindows {
protected:
    // What each command says of `bytes` as data file x.ctd: "" where it takes them.
    struct Verdicts {
        std::string openCtd, composition, openCts, editor;
    };
    Verdicts judge(const std::string& bytes)
    {
        Verdicts v;
        const QString file = path(QStringLiteral("x.ctd"));
        const auto put = [&](const std::string& b) { ASSERT_TRUE(platform::writeFileAtomic(file.toStdString(), b).ok); };
        put(bytes);

        fakes.messages.clear();
        {
            analysis::FrmTabchild w;
            if (!w.ctdOpen(file)) v.openCtd = reasonIn(fakes.messages.last().text, "File reading ERROR!\n" + file.toStdString() + "\n");
        }
        const importer::SeriesPlan plan = importer::planSeries({"x.ctd", "x.ctd"}, importer::dataFilesIn(dir.path().toStdString()));
        if (plan.failure) v.composition = reasonIn(plan.failure->text, "x.ctd - file can not be opened!\n");

        EXPECT_TRUE(platform::writeFileAtomic(path(QStringLiteral("x.cts")).toStdString(), "2\r\n5\r\nx.ctd,31,36\r\nx.ctd,31,36\r\n").ok);
        const series::SeriesLoad load = series::loadSeries(path(QStringLiteral("x.cts")).toStdString());
        if (load.message) v.openCts = reasonIn(load.message->text, "The data file x.ctd can not be read. ");

        // The editor of a window that read a sound file before the bytes took its place.
        put(sound);
        if (open(file) == nullptr) {
            ADD_FAILURE() << "the sound file did not open";
            return v;
        }
        put(bytes);
        fakes.messages.clear();
        ModalScript script;
        bool formShown = false;
        if (v.openCtd.empty())
            script.on(QStringLiteral("frmdatainput"), [&](QWidget* w) {
                formShown = true;
                static_cast<importer::FrmDataInput*>(w)->cmdCancel->click();
            });
        browser->cmdEdit->click();
        if (!formShown) v.editor = fakes.messages.shown.empty() ? "(no form, no message)"
                                                                : reasonIn(fakes.messages.last().text, "x.ctd - file can not be opened!\n");
        EXPECT_TRUE(script.finished());
        for (frame::AnalysisWindowApi* w : main->analysisWindows()) main->subWindowOf(w)->close();
        return v;
    }
    void expectAll(const std::string& bytes, const std::string& reason)
    {
        const Verdicts v = judge(bytes);
        EXPECT_EQ(v.openCtd, reason) << "Open CTD";
        EXPECT_EQ(v.composition, reason) << "composition";
        EXPECT_EQ(v.openCts, reason) << "Open CTS";
        EXPECT_EQ(v.editor, reason) << "editor";
    }

    const std::string sound = testfiles::ctdText(testfiles::coastDown(150, 0.45, 30, 50));
};

}  // namespace

TEST_F(DataFileRule, EveryCommandReadsADataFileAlike)
{
    std::string run1, run3, error;
    ASSERT_TRUE(platform::readFileBytes(TW_EXAMPLES "/run1.ctd", run1, error)) << error;
    ASSERT_TRUE(platform::readFileBytes(TW_EXAMPLES "/run3.ctd", run3, error)) << error;
    const struct {
        const char* what;
        std::string bytes;
        std::string reason;  // "" where every command takes the file
    } cases[] = {
        // run1 was imported with a time column: telling its header rows apart takes every sample
        // line and the three lines line 7 counts beyond them, so a NUL right after its samples
        // lies within what a reader reads.
        {"run1 and NUL bytes", run1 + std::string(64, '\0'), "Line 1570 holds a NUL byte: this is no text file."},
        // run3's minimum stands two lines before its end, and nothing after it is read.
        {"run3 and NUL bytes", run3 + std::string(64, '\0'), ""},
        {"locations apart from the samples", bad_input::replaceLine(sound, 11, "60"),
         "The location of the minimum (line 10) lies before the location of the maximum (line 11)."},
        // A sample that is no velocity, wherever the run goes after it.
        {"a 0 inside the run", bad_input::replaceLine(sound, 35, "0"),
         "Sample 5 (line 35) is 0, though the velocity after it is above 0 again (a gap in the record): a coast-down's velocity "
         "stays above 0. Correct line 35 with the velocity measured there, or import the run's text file again: the import "
         "names the lines to keep."},
        {"a run below 0 at its end", bad_input::replaceLine(bad_input::replaceLine(sound, 80, "-0.1"), 79, "0"),
         "Sample 49 (line 79) is 0, and so is every sample of the run after it: a coast-down's velocity stays above 0 up to "
         "its lowest sample. To end the run before it, import the run's text file again: the import names the lines to keep."},
        {"sound", sound, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectAll(c.bytes, c.reason);
    }
}

// A text editor may leave a line end or a line of blanks after the last sample: Open CTD, the
// composition and Open CTS give the same fit, the same series entry and the same messages as
// without it, and a count in a message counts samples only.
TEST_F(DataFileRule, BlankLinesAfterTheSamplesChangeNothing)
{
    std::string run[4], error;
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(platform::readFileBytes(TW_EXAMPLES "/run" + std::to_string(i) + ".ctd", run[i], error)) << error;
    const auto put = [&](const char* name, const std::string& bytes) {
        ASSERT_TRUE(platform::writeFileAtomic(path(QString::fromLatin1(name)).toStdString(), bytes).ok);
    };
    // What Open CTD shows of a file after Calculation: cd, fr0 and the end velocity, or its refusal.
    const auto shown = [&](const char* name) {
        fakes.messages.clear();
        analysis::FrmTabchild w;
        if (!w.ctdOpen(path(QString::fromLatin1(name)))) return fakes.messages.last().text;
        w.cmdDLLNEW_Click();
        return (w.mfgCTSres->textMatrix(16, 1) + " " + w.mfgCTSres->textMatrix(17, 1) + " " + w.lblCTDescrLabel[5]->text()).toStdString();
    };
    const auto entries = [&](const char* second) {
        const importer::SeriesPlan plan = importer::planSeries({"run1.ctd", second, "run3.ctd"}, importer::dataFilesIn(dir.path().toStdString()));
        std::string out = plan.failure ? plan.failure->text : std::string();
        for (const importer::SeriesEntry& e : plan.entries) out += " " + std::to_string(e.firstLine) + "," + std::to_string(e.lastLine);
        return out;
    };
    put("run1.ctd", run[1]);
    put("run2.ctd", run[2]);
    put("run3.ctd", run[3]);
    const std::string fit = shown("run2.ctd");
    ASSERT_NE(fit.find("End velocity: 5.6 m/s"), std::string::npos) << fit;
    EXPECT_EQ(entries("run2.ctd"), " 44,1557 31,1544 54,1567");
    // run1 was imported with a time column, so its header rows are told from line 7 and every
    // sample line; with line 10 one past its last sample it is refused.
    put("late.ctd", bad_input::replaceLine(run[1], 10, "1543"));
    const std::string refusal = shown("late.ctd");
    ASSERT_NE(refusal.find("The file holds 1539 sample lines"), std::string::npos) << refusal;

    for (const std::string blank : {"\r\n", "\n", "  \t\r\n\r\n"}) {
        SCOPED_TRACE(::testing::Message() << blank.size() << " bytes after the samples");
        put("blank.ctd", run[2] + blank);
        EXPECT_EQ(shown("blank.ctd"), fit);
        EXPECT_EQ(entries("blank.ctd"), " 44,1557 31,1544 54,1567");
        put("late.ctd", bad_input::replaceLine(run[1], 10, "1543") + blank);
        EXPECT_EQ(shown("late.ctd"), refusal);
        ASSERT_TRUE(platform::writeFileAtomic(path(QStringLiteral("s.cts")).toStdString(),
                                              "2\r\n1513\r\nrun1.ctd,31,1544\r\nblank.ctd,31,1544\r\n").ok);
        EXPECT_FALSE(series::loadSeries(path(QStringLiteral("s.cts")).toStdString()).message);
        expectAll(run[1] + blank, "");
    }
}
