#include "import/core/text_import.h"

#include "numbers/numbers.h"
#include "platform/textfile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace importer {

char separatorChar(int separatorCode)
{
    switch (separatorCode) {
    case 1: return ';';
    case 2: return ' ';
    case 3: return '\t';
    default: return ',';
    }
}

std::string velocityText(std::string_view row, int timeColumn, int separatorCode)
{
    if (timeColumn != 1 && timeColumn != 2) return std::string(row);
    const std::size_t p = row.find(separatorChar(separatorCode));
    if (p == std::string_view::npos) return std::string(row);
    if (timeColumn == 1) return std::string(row.substr(p + 1));
    return std::string(row.substr(0, p));
}

double velocityNumber(std::string_view field)
{
    bool digits = false;
    std::size_t end = field.size();
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (digits && (c == ' ' || c == '\t')) {
            end = i;
            break;
        }
        if (c >= '0' && c <= '9') digits = true;
    }
    return numbers::leadingNumber(field.substr(0, end));
}

void applyDecimalComma(ImportLines& lines, std::int32_t lineCount, int headerRows)
{
    const std::size_t last = std::min<std::size_t>(lines.size(), lineCount < 0 ? 0 : static_cast<std::size_t>(lineCount));
    for (std::size_t i = headerRows < 0 ? 0 : static_cast<std::size_t>(headerRows); i < last; ++i) lines.replace(i, ',', '.');
}

std::int32_t lineIndexOf(std::int32_t point, int headerRows, int timeColumn)
{
    return timeColumn == 0 ? std::max(headerRows, 0) + point - 1 : point - 1;
}

namespace {

// The extremes found, as the statistics keep them.
void keepExtremes(const datafile::Extremes& e, ImportStatistics& s)
{
    s.minVelocity = e.minimum;
    s.maxVelocity = e.maximum;
    s.minVelocityRow = static_cast<std::int32_t>(e.minAt);
    s.maxVelocityRow = static_cast<std::int32_t>(e.maxAt);
}

}  // namespace

ImportStatistics importStatistics(const ImportLines& lines, std::int32_t lineCount,
                                  int headerRows, int timeColumn, int separatorCode)
{
    ImportStatistics s;
    const std::int32_t count = std::min<std::int32_t>(lineCount, static_cast<std::int32_t>(lines.size()));
    // A negative count reads no line before the first, as the other import steps keep it.
    const std::int32_t header = std::max(headerRows, 0);
    datafile::Extremes extremes;
    for (std::int32_t i = header + 1; i <= count; ++i) {
        const double v = velocityNumber(velocityText(lines[static_cast<std::size_t>(i - 1)], timeColumn, separatorCode));
        if (!std::isfinite(v)) s.allFinite = false;
        extremes.take(v, timeColumn == 0 ? i - header : i);  // the point number lineIndexOf reads back
        ++s.dataRows;
    }
    keepExtremes(extremes, s);
    return s;
}

void keepStatistics(const ImportStatistics& statistics, ImportState& state)
{
    state.minVelocity = statistics.minVelocity;
    state.maxVelocity = statistics.maxVelocity;
    state.minVelocityRow = statistics.minVelocityRow;
    state.maxVelocityRow = statistics.maxVelocityRow;
}

bool dataListPlausible(const ImportStatistics& s)
{
    return s.allFinite && s.minVelocity > 0.0 && s.minVelocityRow >= s.maxVelocityRow;
}

platform::Message dataListError(const std::string& reason)
{
    return platform::critical(reason.empty() ? "Error in data-list!" : "Error in data-list!\n" + reason, "Warning");
}

namespace {

// What a line holds, as a message quotes it: its first characters, or that it is blank.
std::string holding(std::string_view line)
{
    if (line.find_first_not_of(" \t") == std::string_view::npos) return "only blanks";
    return platform::quotedStart(line, 24);
}

// The separator two numbers of a data row are joined by where the structure chosen does not
// split them there (no time value, or another separator): a time and a velocity read as one.
std::optional<int> joinedBy(std::string_view row, int timeColumn, int separatorCode)
{
    for (const int code : {0, 1, 3, 2}) {  // a blank last: it may only pad another separator
        if (timeColumn != 0 && code == separatorCode) continue;
        const std::size_t p = row.find(separatorChar(code));
        if (p != std::string_view::npos && numbers::isNumeric(row.substr(0, p)) && numbers::isNumeric(row.substr(p + 1))) return code;
    }
    return std::nullopt;
}

}  // namespace

std::string dataListRefusal(const ImportLines& lines, const ImportLines& asRead, std::int32_t lineCount,
                            int headerRows, int timeColumn, int separatorCode, const ImportStatistics& s)
{
    const std::int32_t count = std::min<std::int32_t>(lineCount, static_cast<std::int32_t>(lines.size()));
    const std::int32_t header = std::max(headerRows, 0);
    const auto lineOf = [&](std::int32_t i) { return std::to_string(lines.fileLine(static_cast<std::size_t>(i))); };
    const auto shown = [&](std::int32_t i) {
        const ImportLines& from = asRead.size() == lines.size() ? asRead : lines;
        return holding(from[static_cast<std::size_t>(i)]);
    };
    const auto value = [&](std::int32_t i) {
        return velocityNumber(velocityText(lines[static_cast<std::size_t>(i)], timeColumn, separatorCode));
    };
    const auto indexOf = [&](std::int32_t point) { return lineIndexOf(point, headerRows, timeColumn); };
    const auto velocity = [](double v) { return numbers::formatNumber(v, "#0.000"); };

    if (count <= header) {
        if (count <= 0) return "The file holds no line with text.";
        if (count == 1) return "The one line of the file that holds text is a header row: no data line follows it.";
        return "All " + std::to_string(count) + " lines of the file that hold text are header rows: no data line follows them.";
    }
    for (std::int32_t i = header; i < count; ++i)
        if (!std::isfinite(value(i)))
            return "Line " + lineOf(i) + " of the file holds " + shown(i) + ", a number too large for a velocity; correct that line.";
    // Two columns read as one explain every refusal that follows from it.
    for (std::int32_t i = header; i < count && i < header + 3; ++i) {
        if (const auto code = joinedBy(lines[static_cast<std::size_t>(i)], timeColumn, separatorCode)) {
            static const char* const kJoint[] = {"a comma", "a semicolon", "a blank", "a tab"};
            static const char* const kEntry[] = {"Comma", "Semicolon", "Space", "Tabulator"};
            return "Line " + lineOf(i) + " of the file holds " + shown(i) + ": two numbers joined by " + kJoint[*code] +
                   ", as a time and a velocity are. Under \"Time value\" choose which of them is the time, and under "
                   "\"Time/velocity hyphen\" choose " + kEntry[*code] + "; then press Ok again.";
        }
    }
    if (!(s.maxVelocity > 0))
        return "No data line of the file reads as a velocity above 0 (line " + lineOf(header) + " holds " + shown(header) +
               "): check the time value, the separator and the number of header rows.";
    const std::int32_t highest = indexOf(s.maxVelocityRow);
    const auto range = [&](std::int32_t a, std::int32_t b) {
        if (a == b) return "line " + lineOf(a);
        return "lines " + lineOf(a) + (b == a + 1 ? " and " : " to ") + lineOf(b);
    };
    // The statistics of the list once only data rows from..to are left, the header rows kept:
    // advice names lines to keep only where what stays passes the check.
    const auto plausibleKeeping = [&](std::int32_t from, std::int32_t to) {
        if (from > to) return false;
        datafile::Extremes e;
        for (std::int32_t i = from; i <= to; ++i) e.take(value(i), (timeColumn == 0 ? 0 : header) + i - from + 1);
        ImportStatistics kept;
        keepExtremes(e, kept);
        return dataListPlausible(kept);
    };
    // Of two stretches that may be the run, the longer one that passes (the first on a tie), as
    // "keep <the header rows and> lines A to B, <what they are>, and delete <the data lines before
    // them> and <the lines after them>". The header rows stay, so their count still holds and the
    // first kept line is the first data row.
    struct Stretch {
        std::int32_t from = 0, to = -1;
        std::string what;
    };
    const auto keeping = [&](const Stretch& a, const Stretch& b) -> std::optional<std::string> {
        const bool aHolds = plausibleKeeping(a.from, a.to), bHolds = plausibleKeeping(b.from, b.to);
        if (!aHolds && !bHolds) return std::nullopt;
        const Stretch& k = aHolds && (!bHolds || a.to - a.from >= b.to - b.from) ? a : b;
        std::string kept = range(k.from, k.to);
        if (header == 1) kept = "the header row (line " + lineOf(0) + ") and " + kept;
        else if (header > 1) kept = "the " + std::to_string(header) + " header rows (" + range(0, header - 1) + ") and " + kept;
        std::string gone;
        if (k.from > header) gone = range(header, k.from - 1);
        if (k.to + 1 < count) {
            if (!gone.empty()) gone += " and ";
            gone += k.to + 2 == count ? "line " + lineOf(k.to + 1) : "the lines from line " + lineOf(k.to + 1) + " on";
        }
        return "keep " + kept + ", " + k.what + ", and delete " + gone + ".";
    };
    const std::string noRun = "no stretch of the file falls from a highest to a lowest velocity above 0 and below 1000, so "
                              "there is no coast-down to keep: check the file, the velocity unit and the decimal mark.";
    if (s.minVelocity <= 0.0) {
        // The equation of motion has no resistance that turns round at standstill: a velocity at
        // or below 0 ends what can be fitted.
        std::int32_t first = header;
        while (first + 1 < count && value(first) > 0.0) ++first;
        // The run that stays: from the highest velocity to the last line above 0 after it, or the
        // lines above 0 before the first that is not.
        std::int32_t end = highest + 1;
        while (end < count && value(end) > 0.0) ++end;
        const std::string remedy = keeping({highest, end - 1, "the run from its highest velocity to the last line above 0 after it"},
                                           {header, first - 1, "the lines above 0 before line " + lineOf(first)})
                                       .value_or(noRun);
        const double at = value(first);
        const std::string start = "Line " + lineOf(first) + " of the file holds " + shown(first) + ", which reads as " +
                                  (at == 0.0 ? std::string("0") : numbers::numberToText(at));
        if (first < highest) {
            // A line of text in front of the run may be a header row the count left out: where
            // every data line up to it is no number, counting them as header rows is the other way.
            std::string headerRowsToo;
            bool text = true;
            for (std::int32_t i = header; i <= first && text; ++i)
                text = !numbers::isNumeric(velocityText(lines[static_cast<std::size_t>(i)], timeColumn, separatorCode));
            if (text && first + 1 <= kMaxHeaderRows && plausibleKeeping(first + 1, count - 1))
                headerRowsToo = "if " + range(0, first) + (first == 0 ? " is a header row" : " are header rows") +
                                ", set \"Number of header rows\" to " + std::to_string(first + 1) + "; otherwise ";
            return start + ", before the highest velocity (line " + lineOf(highest) + "): " + headerRowsToo + remedy;
        }
        std::int32_t alike = 0, atOrBelow = 0;
        for (std::int32_t i = first + 1; i < count; ++i) {
            const double v = value(i);
            if (v == at) ++alike;
            if (v <= 0.0) ++atOrBelow;
        }
        const std::int32_t after = count - 1 - first;
        if (atOrBelow == after) {
            const std::string lines = after == 1 ? "the line after it" : "the " + std::to_string(after) + " lines after it";
            return start +
                   (after == 0       ? std::string()
                    : alike == after ? (after == 1 ? ", and so does " : ", and so do ") + lines
                                     : ", and " + lines + (after == 1 ? " is" : " are") + " at or below 0 too") +
                   ": the velocity must stay above 0 up to the last line; " + remedy;
        }
        return start + ", though the velocity after it is above 0 again (a gap in the record): correct that line, or " + remedy;
    }
    if (s.minVelocityRow == 0) {
        if (count - header == 1)
            return "The file holds one data line (line " + lineOf(header) +
                   "): a coast-down needs its velocity falling from its highest to its lowest over several lines.";
        if (s.maxVelocity < datafile::Extremes{}.minimum)
            return "The velocity rises from every data line to the next, up to the last (line " + lineOf(count - 1) +
                   "): a coast-down runs from its highest velocity down to its lowest.";
        return "No velocity of the file lies below 1000 (the highest, " + velocity(s.maxVelocity) + ", stands on line " +
               lineOf(highest) + "): check the velocity unit and the decimal mark.";
    }
    const std::int32_t lowest = indexOf(s.minVelocityRow);
    // The run that stays: from the highest velocity to the first of the lowest after it, or from
    // the first data line to the lowest velocity.
    std::int32_t bottom = highest;
    for (std::int32_t i = highest + 1; i < count; ++i)
        if (value(i) < value(bottom)) bottom = i;
    return "The lowest velocity (" + velocity(s.minVelocity) + ", line " + lineOf(lowest) + ") comes before the highest (" +
           velocity(s.maxVelocity) + ", line " + lineOf(highest) + "): a coast-down runs from its highest velocity down to its lowest; " +
           keeping({highest, bottom, "the run from its highest velocity to its lowest after it"},
                   {header, lowest, "the run up to its lowest velocity"})
               .value_or(noRun);
}

namespace {

// The time field of a data row, or nothing for a row without the separator.
std::optional<std::string_view> timeText(std::string_view row, int timeColumn, int separatorCode)
{
    const std::size_t p = row.find(separatorChar(separatorCode));
    if (p == std::string_view::npos) return std::nullopt;
    return timeColumn == 1 ? row.substr(0, p) : row.substr(p + 1);
}

// The decimals a time is written with: the digits after its point.
int decimalsOf(std::string_view time)
{
    const std::size_t point = time.find('.');
    if (point == std::string_view::npos) return 0;
    int n = 0;
    for (std::size_t i = point + 1; i < time.size() && time[i] >= '0' && time[i] <= '9'; ++i) ++n;
    return n;
}

}  // namespace

TimeSteps timeSteps(const ImportLines& lines, std::int32_t lineCount, int headerRows, int timeColumn,
                    int separatorCode, double interval)
{
    TimeSteps out;
    if (timeColumn != 1 && timeColumn != 2) return out;
    const std::int32_t count = std::min<std::int32_t>(lineCount, static_cast<std::int32_t>(lines.size()));
    const std::int32_t first = std::max(headerRows, 0);
    const auto time = [&](std::int32_t i) { return timeText(lines[static_cast<std::size_t>(i)], timeColumn, separatorCode); };
    int decimals = 0;
    for (std::int32_t i = first; i < count; ++i)
        if (const auto t = time(i)) decimals = std::max(decimals, decimalsOf(*t));
    // Loggers that print binary fractions write noise far below any clock's resolution.
    constexpr int kMostDecimals = 9;
    const double unit = std::pow(10.0, std::min(decimals, kMostDecimals));
    double before = std::numeric_limits<double>::quiet_NaN();  // the time of the row before, in units
    for (std::int32_t i = first; i < count; ++i) {
        const auto t = time(i);
        const double now = t ? std::nearbyint(numbers::leadingNumber(*t) * unit) : std::numeric_limits<double>::quiet_NaN();
        if (std::isfinite(before) && std::isfinite(now)) {
            ++out.steps;
            const double step = (now - before) / unit;
            if (!(std::fabs(step - interval) * unit < 1.0) && out.differing++ == 0) {
                out.firstLine = lines.fileLine(static_cast<std::size_t>(i));
                out.firstStep = step;
            }
        }
        before = now;
    }
    return out;
}

std::optional<platform::Message> timeColumnQuestion(const TimeSteps& steps, const std::string& intervalText)
{
    if (steps.differing == 0) return std::nullopt;
    const std::string rate = intervalText + " s";
    return platform::question(
        "The time column does not step by the sample rate entered, " + rate + ": " + std::to_string(steps.differing) +
            " of " + std::to_string(steps.steps) + " steps differ, the first at line " + std::to_string(steps.firstLine) +
            " of the file (a step of " + numbers::numberToText(steps.firstStep) + " s).\n"
            "The time column is not read: the data file places every sample " + rate + " after the one before.\n"
            "Save it with the sample rate of " + rate + "? No goes back to the form.",
        "Warning", platform::Buttons::YesNo);
}

HeaderRowCheck checkHeaderRows(std::string_view text)
{
    HeaderRowCheck c;
    if (!numbers::isNumeric(text)) {
        c.notNumeric = true;
        c.message = platform::critical("Please insert numerical value!", "Number of headerrows");
        return c;
    }
    const double v = numbers::leadingNumber(text);
    if (v < 0.0 || v > kMaxHeaderRows) {
        c.message = platform::information("Please insert value between 0 and 30 !", "Number of headerrows");
        return c;
    }
    c.accepted = true;
    c.headerRows = static_cast<std::int16_t>(numbers::roundHalfEven(v));
    return c;
}

std::string resultNumber(double value) { return numbers::formatNumber(value, "#0.000"); }

}  // namespace importer
