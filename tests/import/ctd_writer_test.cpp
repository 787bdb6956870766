/*
 * Checks the .ctd text the import writer makes from an import state and a 30-entry header: a
 * golden fixture byte for byte, the conversion of each unit to m/s, how sample rows are rendered,
 * and that an mph run writes what its km/h twin writes. importOf fills only the import lines and
 * the structure codes. So a test that needs the extremes in the header calls importStatistics and
 * keepStatistics itself before collectTestParameters and ctdFileText. Output is split at CR LF:
 * thirty header lines come first, then one line per sample.
 */
#include "import/core/ctd_writer.h"
#include "import/core/series.h"
#include "import/core/parameters.h"
#include "import/core/text_import.h"
#include "numbers/numbers.h"
#include "platform/textfile.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace {

// The fixtures folder, fixed at build time through the TW_IMPORT_DATA macro.
const std::string kData = TW_IMPORT_DATA;

std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t b = 0;
    // For "a\r\nb\r\n" the loop finds CR LF at 1 and then at 4, pushes "a" and "b", and ends with
    // b = 6, the text's size. Any text after the last CR LF is not returned, and the expectation
    // below reports it.
    for (std::size_t e; (e = text.find("\r\n", b)) != std::string::npos; b = e + 2) lines.push_back(text.substr(b, e - b));
    EXPECT_EQ(b, text.size()) << "every line ends with CR LF";
    return lines;
}

// The statistics fields keep their defaults here. importLineCount follows the vector's size, and
// the narrowing casts hold for the small codes the tests pass.
importer::ImportState importOf(std::vector<std::string> lines, int headerRows, int timeColumn = 0, int separator = 0, int unit = 0)
{
    importer::ImportState s;
    s.importLines = std::move(lines);
    s.importLineCount = static_cast<std::int32_t>(s.importLines.size());
    s.headerRows = static_cast<std::int16_t>(headerRows);
    s.timeColumn = static_cast<std::int16_t>(timeColumn);
    s.separatorCode = static_cast<std::int16_t>(separator);
    s.velocityUnit = static_cast<std::int16_t>(unit);
    return s;
}

TEST(CtdWriter, GoldenFileByteForByte)
{
    std::string text, error;
    ASSERT_TRUE(platform::readText(kData + "/run_kmh.txt", text, error)) << error;
    // Two header rows, time column code 1, separator code 1 and unit code 1 (km/h), as the golden
    // file was made.
    auto s = importOf(importer::nonEmptyLines(text).strings(), 2, 1, 1, 1);
    s.decimalSeparator = 1;
    // The decimal comma is applied to the lines before the statistics are taken, so
    // importStatistics reads the converted figures.
    importer::applyDecimalComma(s.importLines, s.importLineCount, s.headerRows);
    const auto stats = importer::importStatistics(s.importLines, s.importLineCount, s.headerRows, s.timeColumn, s.separatorCode);
    // A list that fails the plausibility check would make the byte comparison meaningless, so the
    // test stops there.
    ASSERT_TRUE(importer::dataListPlausible(stats));
    // The writer takes the extremes and their positions from the state, so the statistics are
    // copied into it first.
    importer::keepStatistics(stats, s);

    importer::ParameterFields f;
    f.project = "A4 coast-down";
    f.day = 9;
    f.month = 3;
    f.year = 2005;
    f.time = "10:15";
    f.car = "A4 Avant";
    f.tester = "Kim Weber";
    f.delta = "0,1";
    f.mass = "1500";
    f.pressure = "1,013";
    f.temperature = "18,5";
    f.area = "2,2";
    f.configuration = "Roof box";
    f.weather = "dry, 3 m/s wind";
    f.road = "asphalt";
    auto header = importer::collectTestParameters(f, s);
    std::array<bool, 8> flags{};
    // The eight flags are filled by validation; the golden run must give no message at all.
    ASSERT_TRUE(importer::validateTestParameters(header, flags, f.time).messages.empty());
    // A copy is taken so that the last expectation can prove ctdFileText leaves the import lines
    // unchanged.
    const auto linesBefore = s.importLines;
    // The golden file is stored in Windows-1252, so the written text is encoded the same way
    // before the comparison.
    const std::string bytes = platform::encodeWindows1252(importer::ctdFileText(header, s));

    std::string golden;
    ASSERT_TRUE(platform::readFileBytes(kData + "/run_kmh.ctd", golden, error)) << error;
    EXPECT_EQ(bytes, golden);
    EXPECT_EQ(header[7], "10");
    EXPECT_EQ(header[8], "20");
    EXPECT_EQ(s.importLines, linesBefore) << "the writer only reads the import lines";
}

// km/h are 1000 m per 3600 s, mph 1609.344 m per 3600 s: the shown values are those quotients.
TEST(CtdWriter, UnitsConvertExactly)
{
    // Each case is an input text, a unit code and the text expected after conversion. Code 0 keeps
    // the value, code 1 divides by 3.6, and any other code multiplies by 0.44704. For example, 60
    // mph gives 26.8224 and 27.504 km/h gives 7.64.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"36", 1, "10"},        {"27.504", 1, "7.64"}, {"72", 1, "20"},      {"120.96", 1, "33.6"},
        {"60", 2, "26.8224"},   {"20", 2, "8.9408"},   {"10", 2, "4.4704"},  {"1", 2, "0.44704"},
        {"12.5", 0, "12.5"},    {"60", 7, "26.8224"},  // any other code counts as mph
    };
    for (const auto& [text, unit, shown] : cases)
        EXPECT_EQ(numbers::numberToText(importer::toMetresPerSecond(numbers::leadingNumber(text), unit)), shown) << text << " unit " << unit;

    // Every velocity a logger writes with two decimals, against its exact quotient (n/100 km/h is
    // n/360 m/s, n/100 mph is n*44704/10^7 m/s, both correctly rounded as one division): within
    // the rounding of the text itself and one division.
    for (long n = 0; n <= 30000; ++n) {
        // Builds n/100 as text with two decimals: n = 1205 gives "12.05" and n = 7 gives "0" + "."
        // + "0" + "7", which is "0.07".
        const double v = numbers::leadingNumber(std::to_string(n / 100) + "." + (n % 100 < 10 ? "0" : "") + std::to_string(n % 100));
        // n * 44704 is at most 1,341,120,000, so it fits a long and is exact in a double. Each
        // reference is therefore one correctly rounded division.
        const double kmh = static_cast<double>(n) / 360.0, mph = static_cast<double>(n * 44704) / 1e7;
        // The tolerance is relative, so at n = 0 it is zero and 0 must convert to exactly 0.
        ASSERT_NEAR(importer::toMetresPerSecond(v, 1), kmh, 4.5e-16 * kmh) << n << " km/h hundredths";
        ASSERT_NEAR(importer::toMetresPerSecond(v, 2), mph, 4.5e-16 * mph) << n << " mph hundredths";
    }
}

TEST(CtdWriter, Rendering)
{
    struct Case {
        std::vector<std::string> rows;
        int timeColumn, separator, unit;
        std::vector<std::string> samples;
    };
    // A non-numeric row renders as 0, leading blanks are skipped and trailing zeros dropped. Time
    // column 1 takes the field after the separator (";" for code 1, a blank for code 2), and time
    // column 2 takes the one before it. A row with a single field gives that field.
    const Case cases[] = {
        {{"36"}, 0, 0, 1, {"10"}},
        {{"10"}, 0, 0, 2, {"4.4704"}},
        {{"12.50", "abc", "  7"}, 0, 0, 0, {"12.5", "0", "7"}},
        {{"0.5;12.25", "13"}, 1, 1, 0, {"12.25", "13"}},
        {{"0.1 25.3 7"}, 1, 2, 0, {"25.3"}},
        {{"25.3;0.1", "24"}, 2, 1, 0, {"25.3", "24"}},
    };
    for (const Case& c : cases) {
        auto rows = c.rows;
        // One header row is put in front to match headerRows 1, so each case's own rows are all
        // data.
        rows.insert(rows.begin(), "header");
        const auto s = importOf(rows, 1, c.timeColumn, c.separator, c.unit);
        std::array<std::string, 30> header;
        // The header content does not matter here; only the lines after the thirty header lines
        // are compared.
        header.fill("0");
        const auto lines = split(importer::ctdFileText(header, s));
        ASSERT_EQ(lines.size(), 30 + c.samples.size());
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 30, lines.end()), c.samples) << c.rows[0];
    }
}

// A logger writes mph with every digit a double holds (a km/h run's values divided by 1.609344,
// 17 digits). Where its samples come out as the km/h twin's (they do for these runs), so do lines 8
// and 9, each the sample at its location (lines 10 and 11), and a series of such runs composes as
// the twins do.
TEST(CtdWriter, AnMphRunWritesWhatItsKmhTwinWrites)
{
    // Runs falling by 1.5 km/h a sample, two decimals, each ending in its lowest value; 28.8 km/h is 8 m/s and 0.18 km/h 0.05 m/s,
    // where the mph text's 15 digits gave 7.99999999999999 and 0.0499999999999999.
    struct Run {
        const char* name;
        double high, low;
    };
    // Each run falls from high by 1.5 a step while above low, then ends with low: a is 28.8, 27.3,
    // …, 1.8, 0.3, 0.18.
    const Run runs[] = {{"a.ctd", 28.8, 0.18}, {"b.ctd", 30.03, 0.1}, {"c.ctd", 28.8, 1.01}};
    std::map<std::string, std::string> kmhFiles, mphFiles;
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        std::vector<std::string> kmh, mph;
        // Rounding each step to hundredths keeps repeated subtraction from drifting, so every
        // value keeps at most two decimals.
        for (double v = r.high; v > r.low; v = std::round((v - 1.5) * 100) / 100) kmh.push_back(numbers::numberToText(v));
        kmh.push_back(numbers::numberToText(r.low));
        for (const std::string& v : kmh) {
            char digits[40];
            // Seventeen significant digits in general format; 40 characters hold them with sign,
            // point and exponent.
            const auto end = std::to_chars(digits, digits + sizeof digits, numbers::leadingNumber(v) / 1.609344,
                                           std::chars_format::general, 17).ptr;
            mph.emplace_back(digits, end);
        }
        // No header rows, no time column. The statistics are kept in the state before
        // collectTestParameters takes it, so the header carries the run's extremes.
        const auto written = [](std::vector<std::string> rows, int unit) {
            auto s = importOf(std::move(rows), 0, 0, 0, unit);
            importer::keepStatistics(importer::importStatistics(s.importLines, s.importLineCount, 0, 0, 0), s);
            importer::ParameterFields f;
            f.project = "Twins";
            f.delta = "1";
            f.mass = "1200";
            f.pressure = "1";
            f.temperature = "20";
            f.area = "2";
            auto header = importer::collectTestParameters(f, s);
            return importer::ctdFileText(header, s);
        };
        kmhFiles[r.name] = written(kmh, 1);
        mphFiles[r.name] = written(mph, 2);
        EXPECT_EQ(mphFiles[r.name], kmhFiles[r.name]);
        const auto lines = split(mphFiles[r.name]);
        EXPECT_EQ(lines[7], lines[29 + std::stoul(lines[9])]) << "line 8, the sample at line 10";
        EXPECT_EQ(lines[8], lines[29 + std::stoul(lines[10])]) << "line 9, the sample at line 11";
    }
    const auto composed = [](const std::map<std::string, std::string>& files, std::vector<std::string> names) {
        const importer::SeriesPlan plan = importer::planSeries(names, [&](const std::string& name) {
            return datafile::DataFileBytes{true, files.at(name), {}};
        });
        // A planning failure's text is handed to seriesFileText; without one the empty text is
        // passed.
        return importer::seriesFileText(plan, plan.failure ? plan.failure->text : "");
    };
    for (const auto& names : {std::vector<std::string>{"a.ctd", "b.ctd"}, std::vector<std::string>{"c.ctd", "b.ctd"}}) {
        SCOPED_TRACE(names[0]);
        EXPECT_EQ(composed(mphFiles, names), composed(kmhFiles, names));
    }
    // Pinning the km/h series text keeps the equality above from passing with two equally wrong
    // texts.
    EXPECT_EQ(composed(kmhFiles, {"a.ctd", "b.ctd"}), "2\r\n18\r\na.ctd,31,49\r\nb.ctd,32,50\r\n");
    EXPECT_EQ(composed(kmhFiles, {"c.ctd", "b.ctd"}), "2\r\n18\r\nc.ctd,31,49\r\nb.ctd,32,50\r\n");
}

TEST(CtdWriter, HeaderRowsOnlyGiveThirtyLines)
{
    // All three lines are header rows, so no sample line follows the thirty header lines.
    const auto s = importOf({"a", "b", "c"}, 3);
    std::array<std::string, 30> header;
    header.fill("x");
    EXPECT_EQ(split(importer::ctdFileText(header, s)).size(), 30u);
}

}  // namespace
