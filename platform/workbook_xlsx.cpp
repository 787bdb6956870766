// The .xlsx writer of the workbook model, over libxlsxwriter. Nothing else of the program knows
// that library.
#include "platform/workbook.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <locale.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t kMaxCellText = 32767;  // characters a cell can hold

// libxlsxwriter prints its numbers with the C library's printf, which follows the process's
// locale: under a locale with a decimal comma it would write "0,5" into the XML and the file
// could not be read. The writer's thread runs in the C locale while it writes.
class CNumericLocale {
public:
    // newlocale returns a null locale_t on failure; the thread then keeps its own locale and the
    // writer runs without the switch. uselocale hands back the locale the thread used before,
    // which the destructor puts back.
    CNumericLocale() : c_(newlocale(LC_ALL_MASK, "C", nullptr))
    {
        if (c_) previous_ = uselocale(c_);
    }
    ~CNumericLocale()
    {
        // When the C locale could not be made, nothing was switched, so there is nothing to
        // restore or free.
        if (!c_) return;
        // The thread's previous locale is put back before the C locale is freed, since POSIX does
        // not allow freeing a locale that is still in use.
        uselocale(previous_);
        freelocale(c_);
    }
    // A copy would restore and free the same locale a second time.
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t c_;
    // Only read when c_ was created, and by then the constructor has overwritten it with what
    // uselocale returned.
    locale_t previous_ = LC_GLOBAL_LOCALE;
};

// An rgb of 0 is passed as the library's own black constant instead of the bare value 0; every
// other value goes through unchanged.
lxw_color_t lxwColour(const Colour& c) { return c.rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : c.rgb; }

uint8_t lxwBorder(LineStyle s)
{
    switch (s) {
    case LineStyle::None: return LXW_BORDER_NONE;
    case LineStyle::Thin: return LXW_BORDER_THIN;
    case LineStyle::Medium: return LXW_BORDER_MEDIUM;
    case LineStyle::Double: return LXW_BORDER_DOUBLE;
    }
    // Reached only by a LineStyle value outside the four enumerators; it draws no border.
    return LXW_BORDER_NONE;
}

// A text cut to what a cell holds, at a character boundary.
std::string cellText(const std::string& t)
{
    // A character is counted at each byte that is not a UTF-8 continuation byte (10xxxxxx). The
    // loop stops on the lead byte of character 32768, so the cut falls just before it and never
    // splits a multi-byte character. A text of 32767 two-byte characters (65534 bytes) is kept
    // whole.
    std::size_t chars = 0, i = 0;
    for (; i < t.size(); ++i) {
        if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80 && ++chars > kMaxCellText) break;
    }
    return t.substr(0, i);
}

// Equal fonts give equal keys, which lets fontFormat and format share one library format among
// them. The unit separator keeps the name apart from the size. to_chars writes the size without
// regard to the locale, and each flag becomes one digit, '0' or '1'.
std::string fontKey(const Font& f)
{
    char size[32];
    const auto end = std::to_chars(size, size + sizeof size, f.size).ptr;
    return f.name + '\x1f' + std::string(size, end) + '\x1f' + char('0' + f.bold) + char('0' + f.strikethrough) +
           char('0' + f.superscript) + char('0' + f.subscript) + char('0' + f.underline) +
           (f.colour.automatic ? std::string("a") : std::to_string(f.colour.rgb));
}

std::string borderKey(const Border& b)
{
    // The style number and then either "a" for an automatic colour or the rgb in decimal.
    return std::to_string(static_cast<int>(b.style)) + (b.colour.automatic ? "a" : std::to_string(b.colour.rgb));
}

std::string styleKey(const CellStyle& s)
{
    // Groups are separated by the record separator; an absent fill is written as "-" so that it
    // differs from every rgb.
    return fontKey(s.font) + '\x1e' + (s.fill ? std::to_string(s.fill->rgb) : "-") + '\x1e' + borderKey(s.left) + ',' +
           borderKey(s.top) + ',' + borderKey(s.right) + ',' + borderKey(s.bottom) + '\x1e' +
           std::to_string(static_cast<int>(s.hAlign)) + std::to_string(static_cast<int>(s.vAlign)) +
           char('0' + s.wrap) + '\x1e' + s.numberFormat;
}

void applyFont(lxw_format* f, const Font& font)
{
    // Name, size and colour are always set. The flags are only switched on, because a new format
    // starts from the library's defaults.
    format_set_font_name(f, font.name.c_str());
    format_set_font_size(f, font.size);
    if (font.bold) format_set_bold(f);
    if (font.strikethrough) format_set_font_strikeout(f);
    if (font.superscript) format_set_font_script(f, LXW_FONT_SUPERSCRIPT);
    if (font.subscript) format_set_font_script(f, LXW_FONT_SUBSCRIPT);
    if (font.underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (!font.colour.automatic) format_set_font_color(f, lxwColour(font.colour));
}

class Writer {
public:
    explicit Writer(lxw_workbook* wb) : wb_(wb) {}

    lxw_format* format(const CellStyle& s)
    {
        // The default style gets no format at all, so plain cells cost nothing and an empty cell
        // in that style is not written (see writeCell).
        if (s == CellStyle()) return nullptr;
        // The null placeholder is inserted first. Any later style with the same key finds the
        // entry and reuses its format. The pointers are borrowed from the workbook and stay valid
        // until workbook_close.
        auto [it, added] = formats_.try_emplace(styleKey(s), nullptr);
        if (!added) return it->second;
        lxw_format* f = workbook_add_format(wb_);
        applyFont(f, s.font);
        if (s.fill) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxwColour(*s.fill));
        }
        // All four sides go through one path by passing the setters. A side styled None sets
        // nothing, and its colour is ignored.
        auto border = [&](const Border& b, void (*setStyle)(lxw_format*, uint8_t), void (*setColour)(lxw_format*, lxw_color_t)) {
            if (b.style == LineStyle::None) return;
            setStyle(f, lxwBorder(b.style));
            if (!b.colour.automatic) setColour(f, lxwColour(b.colour));
        };
        border(s.left, format_set_left, format_set_left_color);
        border(s.top, format_set_top, format_set_top_color);
        border(s.right, format_set_right, format_set_right_color);
        border(s.bottom, format_set_bottom, format_set_bottom_color);
        switch (s.hAlign) {
        case HAlign::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
        case HAlign::Centre: format_set_align(f, LXW_ALIGN_CENTER); break;
        // General makes no call and leaves the library's default alignment.
        case HAlign::General: break;
        }
        switch (s.vAlign) {
        case VAlign::Centre: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
        case VAlign::Bottom: break;  // the default
        }
        if (s.wrap) format_set_text_wrap(f);
        // An empty number format leaves the library's General format.
        if (!s.numberFormat.empty()) format_set_num_format(f, s.numberFormat.c_str());
        it->second = f;
        return f;
    }

    lxw_format* fontFormat(const Font& font)
    {
        // Run formats carry only a font, with no fill, borders or alignment, because the cell's
        // own format supplies those. Unlike format(), even the default font gets a format here.
        auto [it, added] = fontFormats_.try_emplace(fontKey(font), nullptr);
        if (added) {
            it->second = workbook_add_format(wb_);
            applyFont(it->second, font);
        }
        return it->second;
    }

    void writeCell(lxw_worksheet* ws, const CellRef& at, const Cell& c)
    {
        const auto row = static_cast<lxw_row_t>(at.row);
        const auto col = static_cast<lxw_col_t>(at.col);
        // The format is looked up before the kind is known because the Empty case also uses it, to
        // decide whether anything is written.
        lxw_format* f = format(c.style);
        switch (c.kind) {
        case Cell::Kind::Number:
            // A NaN or infinite value cannot be stored as a number, so the cell gets the text
            // #NUM! in the same format.
            if (std::isfinite(c.number)) worksheet_write_number(ws, row, col, c.number, f);
            else worksheet_write_string(ws, row, col, "#NUM!", f);
            return;
        case Cell::Kind::Text:
            // writeRich declines only when the cell has no per-character fonts; in every other
            // case it has written the cell itself.
            if (!writeRich(ws, row, col, c, f)) worksheet_write_string(ws, row, col, cellText(c.text).c_str(), f);
            return;
        case Cell::Kind::Formula: {
            const CellValue& r = c.result;
            // The result is written as the formula's cached value, so a reader that does not
            // recalculate shows it. A non-finite number shows as #NUM!, and any result that is not
            // a number passes its text.
            if (r.kind == CellValue::Kind::Number && std::isfinite(r.number)) {
                worksheet_write_formula_num(ws, row, col, c.text.c_str(), f, r.number);
            } else {
                const std::string shown = r.kind == CellValue::Kind::Number ? "#NUM!" : r.text;
                worksheet_write_formula_str(ws, row, col, c.text.c_str(), f, shown.c_str());
            }
            return;
        }
        case Cell::Kind::Empty:
            // A default-styled empty cell is left out of the sheet entirely; a styled one becomes
            // a blank so that its fill and borders still show.
            if (f) worksheet_write_blank(ws, row, col, f);
            return;
        }
    }

private:
    // A text whose characters carry fonts of their own, as runs of equal fonts. False when all
    // characters share one font (the cell is then written plainly, in the cell's style with
    // that font).
    bool writeRich(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const Cell& c, lxw_format* cellFormat)
    {
        if (c.chars.empty()) return false;
        // The text is cut before the runs are built, so the runs together never exceed what a cell
        // holds.
        const std::string text = cellText(c.text);
        std::vector<std::pair<std::string, Font>> runs;
        std::size_t ch = 0;
        for (std::size_t i = 0; i < text.size();) {
            // len covers one character: the lead byte plus its continuation bytes. ch counts
            // characters and indexes c.chars.
            std::size_t len = 1;
            while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80) ++len;
            // Characters beyond the end of c.chars fall back to the cell style's font.
            const Font& font = ch < c.chars.size() ? c.chars[ch] : c.style.font;
            // A run starts only when the font changes. For example, bold "ab" followed by plain
            // "c" gives two runs, "ab" and "c".
            if (runs.empty() || !(runs.back().second == font)) runs.emplace_back(std::string(), font);
            runs.back().first.append(text, i, len);
            i += len;
            ++ch;
        }
        // A single run, or none when the text is empty, is written as a plain string. The cell's
        // style takes the run's font, and format() may still return null if the result equals the
        // default style.
        if (runs.size() < 2) {
            CellStyle s = c.style;
            if (!runs.empty()) s.font = runs.front().second;
            worksheet_write_string(ws, row, col, text.c_str(), format(s));
            return true;
        }
        // tuples is sized once, so the pointers taken into it stay valid. The run strings live
        // until the call returns.
        std::vector<lxw_rich_string_tuple> tuples(runs.size());
        std::vector<lxw_rich_string_tuple*> list;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            tuples[i].format = fontFormat(runs[i].second);
            tuples[i].string = runs[i].first.data();
            list.push_back(&tuples[i]);
        }
        // The library reads the list up to a null entry.
        list.push_back(nullptr);
        // The cell's own format supplies everything the runs do not carry, such as fill, borders
        // and alignment; it is null for the default style.
        worksheet_write_rich_string(ws, row, col, list.data(), cellFormat);
        return true;
    }

    lxw_workbook* wb_;
    std::map<std::string, lxw_format*> formats_;
    std::map<std::string, lxw_format*> fontFormats_;
};

lxw_chart_line lxwLine(const ChartLine& l)
{
    // Fields left at zero ask for the library's defaults; the colour is set only when it is not
    // automatic.
    lxw_chart_line line{};
    line.none = l.none ? 1 : 0;
    if (!l.colour.automatic) line.color = lxwColour(l.colour);
    line.width = static_cast<float>(l.width);
    if (l.dotted) line.dash_type = LXW_CHART_LINE_DASH_ROUND_DOT;
    return line;
}

// Strings handed to the C interface must stay alive until the workbook is closed.
class Strings {
public:
    char* keep(const std::string& s)
    {
        // Each string lives in its own heap block, so a short string kept inside a std::string
        // object does not move when the vector grows and the returned pointer stays valid.
        kept_.push_back(std::make_unique<std::string>(s));
        return kept_.back()->data();
    }

private:
    std::vector<std::unique_ptr<std::string>> kept_;
};

lxw_chart_font lxwFont(const ChartFont& f, Strings& strings)
{
    lxw_chart_font font{};
    // An empty name leaves the pointer null and the library's default font in place.
    if (!f.name.empty()) font.name = strings.keep(f.name);
    font.size = f.size;
    font.bold = f.bold ? 1 : 0;
    return font;
}

void setAxis(lxw_chart_axis* axis, const ChartAxis& a, Strings& strings)
{
    if (a.title) {
        chart_axis_set_name(axis, a.title->text.c_str());
        if (a.title->font) {
            lxw_chart_font font = lxwFont(*a.title->font, strings);
            chart_axis_set_name_font(axis, &font);
        }
    }
    if (a.majorGridlines) {
        chart_axis_major_gridlines_set_visible(axis, LXW_TRUE);
        lxw_chart_line line = lxwLine(*a.majorGridlines);
        chart_axis_major_gridlines_set_line(axis, &line);
    }
    // The axis is switched off after any title and gridlines have been set.
    if (!a.visible) chart_axis_off(axis);
}

// The numbers of the cells a series reference ("=Results!$G$5:$G$7") points at, as the
// workbook holds them; nothing unless every cell holds a finite number.
std::optional<std::vector<double>> referencedNumbers(const Workbook& book, std::string_view ref)
{
    // The split is made at the last '!', so a sheet name that contains '!' stays whole.
    // Surrounding quotes are then dropped, and the '$' signs are removed so that "$G$5:$G$7"
    // reaches parseRange as "G5:G7".
    if (!ref.empty() && ref.front() == '=') ref.remove_prefix(1);
    const auto bang = ref.rfind('!');
    if (bang == std::string_view::npos) return std::nullopt;
    std::string_view name = ref.substr(0, bang);
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') name = name.substr(1, name.size() - 2);
    std::string cells;
    for (char ch : ref.substr(bang + 1))
        if (ch != '$') cells += ch;
    const auto range = parseRange(cells);
    // The cell count is held to at most 65535 so that it fits the 16-bit point count set in
    // cacheValues. The check divides instead of multiplying, so it cannot overflow. With 2
    // columns, up to 32767 rows pass; with 1 column, 65535 rows pass and 65536 fail.
    if (!range || range->row2 - range->row1 + 1 > 65535 / (range->col2 - range->col1 + 1)) return std::nullopt;
    // The first sheet whose name matches is used; when no sheet matches, there is no cache.
    for (int i = 0; i < book.sheetCount(); ++i) {
        const Worksheet& sheet = book.sheetAt(i);
        if (sheet.name() != name) continue;
        std::vector<double> numbers;
        for (int row = range->row1; row <= range->row2; ++row) {
            for (int col = range->col1; col <= range->col2; ++col) {
                const CellValue v = sheet.value(row, col);
                // A single cell that is not a finite number drops the whole cache, so a partial
                // cache is never written.
                if (!v.isNumber() || !std::isfinite(v.number)) return std::nullopt;
                numbers.push_back(v.number);
            }
        }
        return numbers;
    }
    return std::nullopt;
}

// The library caches the value of a formula cell as 0. A chart's copy of its values gets the
// results the cells hold instead, so that a reader drawing the chart from that copy without
// recalculating draws the right points.
void cacheValues(lxw_series_range* range, const std::vector<double>& numbers)
{
    // Only an existing cache that is still empty is filled; one the library has already filled is
    // left as it is.
    if (!range || !range->data_cache || !STAILQ_EMPTY(range->data_cache)) return;
    std::vector<lxw_series_data_point*> points;
    // All points are allocated before any is linked in, so a failed allocation frees them and
    // leaves the cache empty rather than partly filled.
    for (double v : numbers) {
        auto* p = static_cast<lxw_series_data_point*>(std::calloc(1, sizeof(lxw_series_data_point)));
        if (!p) {
            for (lxw_series_data_point* q : points) std::free(q);
            return;
        }
        p->number = v;
        points.push_back(p);
    }
    for (lxw_series_data_point* p : points) STAILQ_INSERT_TAIL(range->data_cache, p, list_pointers);
    // The count fits in 16 bits because referencedNumbers refuses ranges of more than 65535 cells.
    range->num_data_points = static_cast<uint16_t>(points.size());
    range->ignore_cache = LXW_TRUE;  // the library keeps this cache and adds none of its own
}

void addChart(lxw_workbook* wb, lxw_worksheet* ws, const Workbook& book, const Chart& c, Strings& strings)
{
    lxw_chart* chart = workbook_add_chart(wb, c.type == Chart::Type::Column ? LXW_CHART_COLUMN : LXW_CHART_SCATTER);
    // A chart the library could not create is skipped, and the sheet is still written.
    if (!chart) return;
    for (const ChartSeries& s : c.series) {
        lxw_chart_series* series = chart_add_series(chart, s.categories.empty() ? nullptr : s.categories.c_str(),
                                                    s.values.empty() ? nullptr : s.values.c_str());
        if (!series) continue;
        // Only the values get the workbook's numbers; categories keep whatever the library caches
        // for them.
        if (const auto numbers = referencedNumbers(book, s.values)) cacheValues(series->values, *numbers);
        // A name reference takes precedence over a literal name.
        if (!s.nameRef.empty()) chart_series_set_name(series, s.nameRef.c_str());
        else if (!s.name.empty()) chart_series_set_name(series, s.name.c_str());
        if (s.marker == ChartSeries::Marker::Square) chart_series_set_marker_type(series, LXW_CHART_MARKER_SQUARE);
        if (s.markerSize > 0) chart_series_set_marker_size(series, static_cast<uint8_t>(s.markerSize));
        // The one marker colour is used for both the marker's fill and its outline.
        if (s.markerColour) {
            lxw_chart_fill fill{};
            fill.color = lxwColour(*s.markerColour);
            lxw_chart_line line{};
            line.color = lxwColour(*s.markerColour);
            chart_series_set_marker_fill(series, &fill);
            chart_series_set_marker_line(series, &line);
        }
        lxw_chart_line line = lxwLine(s.line);
        // The line is set only when it differs from automatic, so an untouched series keeps the
        // library's own line.
        if (s.line.none || !s.line.colour.automatic || s.line.width > 0) chart_series_set_line(series, &line);
        if (s.fill) {
            lxw_chart_fill fill{};
            fill.color = lxwColour(*s.fill);
            chart_series_set_fill(series, &fill);
        }
        if (s.categoryLabels) {
            chart_series_set_labels(series);
            // The arguments are series name, category and value: only the category is shown.
            chart_series_set_labels_options(series, LXW_FALSE, LXW_TRUE, LXW_FALSE);
        }
        // Error bars are added only for a finite amount, as a fixed amount drawn both up and down.
        if (s.yErrorBars && std::isfinite(s.yErrorBars->amount)) {
            lxw_series_error_bars* bars = chart_series_get_error_bars(series, LXW_CHART_ERROR_BAR_AXIS_Y);
            chart_series_set_error_bars(bars, LXW_CHART_ERROR_BAR_TYPE_FIXED, s.yErrorBars->amount);
            chart_series_set_error_bars_direction(bars, LXW_CHART_ERROR_BAR_DIR_BOTH);
            chart_series_set_error_bars_endcap(bars, s.yErrorBars->cap ? LXW_CHART_ERROR_BAR_END_CAP : LXW_CHART_ERROR_BAR_NO_CAP);
            const ChartLine& l = s.yErrorBars->line;
            if (!l.colour.automatic || l.width > 0) {
                lxw_chart_line barLine = lxwLine(l);
                chart_series_set_error_bars_line(bars, &barLine);
            }
        }
    }
    if (c.title) {
        chart_title_set_name(chart, c.title->text.c_str());
        if (c.title->font) {
            lxw_chart_font font = lxwFont(*c.title->font, strings);
            chart_title_set_name_font(chart, &font);
        }
    }
    setAxis(chart->x_axis, c.xAxis, strings);
    setAxis(chart->y_axis, c.yAxis, strings);
    // The legend is hidden when the chart has none; otherwise the library places it by default.
    if (!c.legend) chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
    if (c.dataTable) {
        chart_set_table(chart);
        // Horizontal lines, vertical lines and outline are always on; the legend keys follow the
        // chart.
        chart_set_table_grid(chart, LXW_TRUE, LXW_TRUE, LXW_TRUE, c.dataTableLegendKeys ? LXW_TRUE : LXW_FALSE);
    }
    if (c.plotBorder) {
        lxw_chart_line line = lxwLine(*c.plotBorder);
        chart_plotarea_set_line(chart, &line);
    }
    if (c.plotFill) {
        lxw_chart_fill fill{};
        fill.color = lxwColour(*c.plotFill);
        chart_plotarea_set_fill(chart, &fill);
    }
    lxw_chart_options options{};
    // The offsets are rounded to whole units.
    options.x_offset = static_cast<int32_t>(std::lround(c.xOffset));
    options.y_offset = static_cast<int32_t>(std::lround(c.yOffset));
    // The size is expressed as a scale of the library's default chart size: a chart twice the
    // default width gets x_scale 2.
    options.x_scale = c.width / Chart::kDefaultWidth;
    options.y_scale = c.height / Chart::kDefaultHeight;
    options.object_position = LXW_OBJECT_MOVE_AND_SIZE;
    worksheet_insert_chart_opt(ws, static_cast<lxw_row_t>(c.anchor.row), static_cast<lxw_col_t>(c.anchor.col), chart, &options);
}

void writeSheet(lxw_workbook* wb, lxw_worksheet* ws, const Workbook& book, const Worksheet& sheet, Writer& writer,
                Strings& strings)
{
    for (const auto& [col, width] : sheet.columnWidths())
        worksheet_set_column(ws, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), width, nullptr);
    for (const auto& [row, height] : sheet.rowHeights()) worksheet_set_row(ws, static_cast<lxw_row_t>(row), height, nullptr);
    for (const auto& [at, cell] : sheet.cells()) writer.writeCell(ws, at, cell);
    if (sheet.hideGridlines) worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
    if (sheet.centreHorizontally) worksheet_center_horizontally(ws);
    const auto sr = static_cast<lxw_row_t>(sheet.selection.row);
    const auto sc = static_cast<lxw_col_t>(sheet.selection.col);
    // The selection is a single cell.
    worksheet_set_selection(ws, sr, sc, sr, sc);
    for (const Picture& p : sheet.pictures) {
        // Pictures with no bytes or no natural size are skipped; the natural size is the divisor
        // of the scale below.
        if (p.bytes.empty() || p.naturalWidth <= 0 || p.naturalHeight <= 0) continue;
        lxw_image_options options{};
        options.x_offset = static_cast<int32_t>(std::lround(p.xOffset));
        options.y_offset = static_cast<int32_t>(std::lround(p.yOffset));
        // The scale is the wanted size over the natural size: 200 wanted over 100 natural gives 2.
        options.x_scale = p.width / p.naturalWidth;
        options.y_scale = p.height / p.naturalHeight;
        options.object_position = LXW_OBJECT_MOVE_AND_SIZE;
        // The description has to survive until workbook_close. p.bytes belongs to the book, which
        // outlives that close.
        options.description = strings.keep(p.description);
        worksheet_insert_image_buffer_opt(ws, static_cast<lxw_row_t>(p.anchor.row), static_cast<lxw_col_t>(p.anchor.col),
                                          reinterpret_cast<const unsigned char*>(p.bytes.data()), p.bytes.size(), &options);
    }
    for (const Chart& c : sheet.charts) addChart(wb, ws, book, c, strings);
}

std::string errnoText(int err) { return std::strerror(err); }

}  // namespace

WriteResult writeXlsx(const Workbook& book, const std::string& path)
{
    WriteResult result;
    if (book.sheetCount() == 0) {
        result.error = "The workbook has no sheet.";
        return result;
    }
    // The library writes into a private temporary file; the finished bytes then replace the
    // target in one atomic step, so a failure anywhere leaves the old file as it was. Its own
    // working files go into the same folder, so a failure there is a failure of that one folder,
    // and the message names it rather than the target.
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    // If the system's temporary folder cannot be found, "/tmp" is used.
    if (ec) folder = "/tmp";
    std::string tmpFolder = folder.string();
    std::string tmp = (folder / "tarnwell-workbook-XXXXXX").string();
    // mkstemp replaces the X's in tmp in place and creates the file exclusively, so the name
    // belongs to this call alone.
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        result.error = temporaryFileError(tmpFolder, errnoText(errno));
        return result;
    }
    ::close(fd);
    struct Remove {
        std::string path;
        // The temporary file is unlinked on every return from here on, success included, once its
        // bytes have been read.
        ~Remove() { ::unlink(path.c_str()); }
    } removeTmp{tmp};

    lxw_error err = LXW_NO_ERROR;
    {
        // The C locale is held for the whole scope, through workbook_close where the XML is
        // printed, and is back to the thread's own before the file is read and replaced.
        CNumericLocale cLocale;
        lxw_workbook_options options{};
        // The library's working files go into the same folder as the temporary target.
        options.tmpdir = tmpFolder.data();
        lxw_workbook* wb = workbook_new_opt(tmp.c_str(), &options);
        if (!wb) {
            result.error = "Out of memory";
            return result;
        }
        Strings strings;
        lxw_doc_properties properties{};
        properties.title = strings.keep(book.title);
        workbook_set_properties(wb, &properties);
        Writer writer(wb);
        std::vector<lxw_worksheet*> sheets;
        for (int i = 0; i < book.sheetCount(); ++i) {
            // Every sheet is added before any is written. A null result means the library refused
            // the name.
            sheets.push_back(workbook_add_worksheet(wb, book.sheetAt(i).name().c_str()));
            if (!sheets.back()) {
                // Closing frees the workbook; its outcome is ignored because the name error is the
                // one reported.
                workbook_close(wb);
                result.error = "The sheet name \"" + book.sheetAt(i).name() + "\" is not allowed.";
                return result;
            }
        }
        for (int i = 0; i < book.sheetCount(); ++i) writeSheet(wb, sheets[static_cast<std::size_t>(i)], book, book.sheetAt(i), writer, strings);
        // An active index outside the sheets falls back to the first sheet.
        const int active = book.activeSheet >= 0 && book.activeSheet < book.sheetCount() ? book.activeSheet : 0;
        worksheet_activate(sheets[static_cast<std::size_t>(active)]);
        // errno is cleared so that a value found after the close comes from the close itself.
        errno = 0;
        err = workbook_close(wb);
    }
    if (err != LXW_NO_ERROR) {
        // errno is read at once, before any other call can change it.
        const int cause = errno;
        switch (err) {
        case LXW_ERROR_CREATING_XLSX_FILE:
        case LXW_ERROR_CREATING_TMPFILE:
        case LXW_ERROR_READING_TMPFILE:
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_FILE_ADD:
        case LXW_ERROR_ZIP_CLOSE:
            // A file of the temporary folder could not be made or written (a full disk, a folder
            // taken away); the system's reason says more than the zip library's code.
            result.error = temporaryFileError(tmpFolder, cause ? errnoText(cause) : std::string(lxw_strerror(err)));
            break;
        default:
            result.error = lxw_strerror(err);
        }
        return result;
    }
    std::string bytes, readError;
    // The finished file is read back whole and then written over the target in one step; the
    // temporary file is removed after the return.
    if (!readFileBytes(tmp, bytes, readError)) {
        result.error = readError;
        return result;
    }
    return writeFileAtomic(path, bytes);
}

}  // namespace platform
