/*
 * Holds the in-memory workbook model: colour and A1-reference conversions, cell writes, parsing of
 * pasted text, range formatting, shared-border bookkeeping, pixel geometry and sheet insertion.
 * Cells live in a map keyed by CellRef and are made on demand by cell(), so every setter and every
 * range formatter materialises the cells it touches, while find() and value() only read.
 * Per-character fonts in Cell::chars are dropped by each value write and rebuilt by
 * setCharacterFont to the text's code point count. Column widths and row heights are stored
 * sparsely, and defaults fill the gaps.
 */
#include "platform/workbook.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace platform {

namespace {

// The classic palette behind colour indices 1..56.
constexpr std::array<std::uint32_t, 56> kPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// ASCII-only tests that ignore the locale.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// A plain decimal number as a spreadsheet recognises one when text is pasted: an optional minus,
// digits with at most one point, an optional exponent. Nothing else (no blanks, no "inf").
std::optional<double> plainNumber(std::string_view t)
{
    std::size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    }
    // digits counts mantissa digits on both sides of the point, so "-", "." and "-." are rejected
    // while ".5" and "5." pass.
    if (digits == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < t.size() && isDigit(t[i])) ++i, ++expDigits;
        // An exponent marker needs a digit, so "1E" and "1E+" yield nothing.
        if (expDigits == 0) return std::nullopt;
    }
    // Any leftover character, such as a blank, a second point ("1.2.3") or a "%", rejects the
    // whole field.
    if (i != t.size()) return std::nullopt;
    // from_chars takes no leading "+" and no exponent sign "+": give it what it reads.
    std::string s(t);
    // Example: "1E+05" becomes "1E05"; the scan above admits at most one exponent marker.
    if (auto e = s.find_first_of("eE"); e != std::string::npos && e + 1 < s.size() && s[e + 1] == '+') s.erase(e + 1, 1);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Values out of double's range, such as "1E999", fail through the error code or the finiteness
    // check.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::size_t codePoints(std::string_view utf8)
{
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte "é" counts
    // once.
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

std::optional<Colour> paletteColour(int index)
{
    // Index 1 is kPalette[0]; 0 and 57 give nothing.
    if (index < 1 || index > static_cast<int>(kPalette.size())) return std::nullopt;
    return Colour::of(kPalette[static_cast<std::size_t>(index - 1)]);
}

Colour colourFromNumber(int number)
{
    const auto n = static_cast<std::uint32_t>(number);
    // The number keeps red in its low byte, and the bytes are swapped into 0xRRGGBB. Example:
    // 0x0080FF gives red 0xFF, green 0x80, blue 0 and so 0xFF8000. The top byte is dropped.
    const std::uint32_t red = n & 0xFF, green = (n >> 8) & 0xFF, blue = (n >> 16) & 0xFF;
    return Colour::of((red << 16) | (green << 8) | blue);
}

std::string columnName(int col)
{
    std::string name;
    // Bijective base 26, built from the right. Column 26 gives c = 27, so 'A' is added, then c = 1
    // adds another 'A', giving "AA". Column 701 gives "ZZ". A negative column gives "".
    for (int c = col + 1; c > 0; c = (c - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
    return name;
}

std::optional<CellRange> parseRange(std::string_view a1)
{
    auto parseCell = [](std::string_view t) -> std::optional<CellRef> {
        std::size_t i = 0;
        int col = 0;
        while (i < t.size() && isUpper(t[i])) {
            col = col * 26 + (t[i] - 'A' + 1);
            // Stops as soon as the letters pass 16384 columns, so a long letter run cannot
            // overflow col.
            if (col > 16384) return std::nullopt;
            ++i;
        }
        // Needs at least one capital letter and something after it; "a1", "A" and "12" all fail
        // here.
        if (i == 0 || i == t.size()) return std::nullopt;
        int row = 0;
        const auto [end, ec] = std::from_chars(t.data() + i, t.data() + t.size(), row);
        // from_chars takes a minus sign, so row < 1 is what rejects "A-3" and "A0". A "$" or a
        // trailing character fails the end check.
        if (ec != std::errc() || end != t.data() + t.size() || row < 1) return std::nullopt;
        return CellRef{row - 1, col - 1};
    };
    const auto colon = a1.find(':');
    const auto first = parseCell(a1.substr(0, colon));
    // Without a colon the single cell is both corners: "B4" gives {3, 1, 3, 1}.
    const auto second = colon == std::string_view::npos ? first : parseCell(a1.substr(colon + 1));
    if (!first || !second) return std::nullopt;
    // The corners are ordered, so "F12:C4" gives the same {3, 2, 11, 5} as "C4:F12".
    return CellRange{std::min(first->row, second->row), std::min(first->col, second->col),
                     std::max(first->row, second->row), std::max(first->col, second->col)};
}

void FontChange::applyTo(Font& f) const
{
    if (name) f.name = *name;
    if (size) f.size = *size;
    if (bold) f.bold = *bold;
    if (strikethrough) f.strikethrough = *strikethrough;
    if (superscript) f.superscript = *superscript;
    if (subscript) f.subscript = *subscript;
    if (underline) f.underline = *underline;
    if (colour) f.colour = *colour;
    // A character is either raised or lowered.
    if (superscript && *superscript) f.subscript = false;
    if (subscript && *subscript) f.superscript = false;
}

CellValue Cell::value() const
{
    switch (kind) {
    case Kind::Number: return CellValue::of(number);
    // An empty text reads as an empty value, matching setText, which marks "" as Kind::Empty.
    case Kind::Text: return text.empty() ? CellValue::empty() : CellValue::ofText(text);
    // The stored result is returned; no formula is evaluated.
    case Kind::Formula: return result;
    case Kind::Empty: break;
    }
    return CellValue::empty();
}

// ---- Worksheet: cells ---------------------------------------------------------------------------

Cell& Worksheet::cell(int row, int col) { return cells_[CellRef{row, col}]; }

const Cell* Worksheet::find(int row, int col) const
{
    // Unlike cell(), this never inserts, so reading a blank position leaves the map unchanged.
    const auto it = cells_.find(CellRef{row, col});
    return it == cells_.end() ? nullptr : &it->second;
}

CellValue Worksheet::value(int row, int col) const
{
    const Cell* c = find(row, col);
    return c ? c->value() : CellValue::empty();
}

void Worksheet::setNumber(int row, int col, double value)
{
    // Going through cell() keeps an existing style. Clearing chars and result keeps stale
    // per-character fonts or a formula result from surviving the new value.
    Cell& c = cell(row, col);
    c.kind = Cell::Kind::Number;
    c.number = value;
    c.text.clear();
    c.chars.clear();
    c.result = {};
}

void Worksheet::setText(int row, int col, std::string text)
{
    Cell& c = cell(row, col);
    // An empty string keeps the cell and its style in the map but marks it Empty; this is how
    // pasted empty fields empty their cells.
    c.kind = text.empty() ? Cell::Kind::Empty : Cell::Kind::Text;
    c.text = std::move(text);
    c.number = 0;
    c.chars.clear();
    c.result = {};
}

void Worksheet::setFormula(int row, int col, std::string a1, CellValue result)
{
    Cell& c = cell(row, col);
    c.kind = Cell::Kind::Formula;
    // The formula's A1 text shares the text field that plain texts use.
    c.text = std::move(a1);
    c.number = 0;
    c.chars.clear();
    c.result = std::move(result);
}

std::optional<CellRange> Worksheet::pasteText(int row, int col, std::string_view text)
{
    if (text.empty()) return std::nullopt;
    // The written range starts as the anchor cell and is widened by each field written.
    CellRange written{row, col, row, col};
    int r = row, c = col;
    std::size_t start = 0;
    auto putField = [&](std::size_t end) {
        const std::string_view field = text.substr(start, end - start);
        // A field such as "12.5%" fails plainNumber because of its "%" and is handled by the next
        // branch.
        if (const auto number = plainNumber(field)) {
            setNumber(r, c, *number);
        } else if (!field.empty() && field.back() == '%' && plainNumber(field.substr(0, field.size() - 1))) {
            const std::string_view digits = field.substr(0, field.size() - 1);
            // Example: "12.34%" stores 0.1234 with format "0.00%", and "50%" stores 0.5 with "0%".
            // The format is set after setNumber, which keeps the style. A lone "%" stays text.
            setNumber(r, c, *plainNumber(digits) / 100);
            const auto point = digits.find('.');
            const std::size_t decimals = point == std::string_view::npos ? 0 : digits.size() - point - 1;
            cell(r, c).style.numberFormat = decimals ? "0." + std::string(decimals, '0') + "%" : "0%";
        } else {
            // Empty fields also land here and so empty their cells.
            setText(r, c, std::string(field));
        }
        written.row2 = std::max(written.row2, r);
        written.col2 = std::max(written.col2, c);
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char ch = text[i];
        if (ch == '\t') {
            // Consecutive tabs give empty fields, each emptying one column.
            putField(i);
            ++c;
            start = ++i;
        } else if (ch == '\r' || ch == '\n') {
            putField(i);
            // CR LF counts as one break, so no blank row appears between lines; a lone CR or LF is
            // also one break.
            i += (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
            ++r;
            // Each new line starts again at the anchor column.
            c = col;
        } else {
            ++i;
        }
    }
    // A final line end starts no further line.
    if (start < text.size()) putField(text.size());
    return written;
}

// ---- Worksheet: formats --------------------------------------------------------------------------

namespace {
template <class F>
void forEachCell(Worksheet& sheet, const CellRange& r, F f)
{
    // Every cell of the range is created through cell(); a range with row1 > row2 or col1 > col2
    // visits none.
    for (int row = r.row1; row <= r.row2; ++row)
        for (int col = r.col1; col <= r.col2; ++col) f(sheet.cell(row, col));
}
}  // namespace

void Worksheet::setFont(const CellRange& range, const FontChange& change)
{
    forEachCell(*this, range, [&](Cell& c) {
        change.applyTo(c.style.font);
        // Per-character fonts change too, so a range-wide change also reaches characters that
        // carry fonts of their own.
        for (Font& f : c.chars) change.applyTo(f);
    });
}

void Worksheet::setCharacterFont(int row, int col, int start, int length, const FontChange& change)
{
    Cell& c = cell(row, col);
    // Only text cells take character fonts; start counts from 1.
    if (c.kind != Cell::Kind::Text || start < 1 || length < 1) return;
    const std::size_t count = codePoints(c.text);
    // chars is rebuilt from the cell font when its length differs from the code point count, as on
    // the first call; otherwise earlier per-character changes are kept.
    if (c.chars.size() != count) c.chars.assign(count, c.style.font);
    const auto first = static_cast<std::size_t>(start - 1);
    // Clamped to the text: start 4 with length 10 on six characters changes indices 3 to 5. A
    // start past the end changes nothing.
    const std::size_t last = std::min(count, first + static_cast<std::size_t>(length));
    for (std::size_t i = first; i < last; ++i) change.applyTo(c.chars[i]);
}

void Worksheet::setFill(const CellRange& range, std::optional<Colour> fill)
{
    forEachCell(*this, range, [&](Cell& c) { c.style.fill = fill; });
}

void Worksheet::setAlignment(const CellRange& range, HAlign h, VAlign v, bool wrap)
{
    forEachCell(*this, range, [&](Cell& c) {
        c.style.hAlign = h;
        c.style.vAlign = v;
        c.style.wrap = wrap;
    });
}

void Worksheet::setNumberFormat(const CellRange& range, const std::string& format)
{
    forEachCell(*this, range, [&](Cell& c) { c.style.numberFormat = format; });
}

void Worksheet::setBorder(const CellRange& r, Edge edge, Border b)
{
    // Each edge is kept on both cells that share it.
    auto vertical = [&](int leftCol, int row) {
        // A left column of -1 means the left edge of column 0, where only the right-hand cell
        // records the border.
        if (leftCol >= 0) cell(row, leftCol).style.right = b;
        cell(row, leftCol + 1).style.left = b;
    };
    auto horizontal = [&](int upperRow, int col) {
        if (upperRow >= 0) cell(upperRow, col).style.bottom = b;
        cell(upperRow + 1, col).style.top = b;
    };
    switch (edge) {
    case Edge::Left:
        // For a range starting at column B, vertical(0, row) sets A's right and B's left.
        for (int row = r.row1; row <= r.row2; ++row) vertical(r.col1 - 1, row);
        break;
    case Edge::Right:
        // The right edge also creates the cells in column col2 + 1 outside the range.
        for (int row = r.row1; row <= r.row2; ++row) vertical(r.col2, row);
        break;
    case Edge::Top:
        for (int col = r.col1; col <= r.col2; ++col) horizontal(r.row1 - 1, col);
        break;
    case Edge::Bottom:
        for (int col = r.col1; col <= r.col2; ++col) horizontal(r.row2, col);
        break;
    case Edge::InsideVertical:
        // The strict < gives a single-column range no inside lines.
        for (int col = r.col1; col < r.col2; ++col)
            for (int row = r.row1; row <= r.row2; ++row) vertical(col, row);
        break;
    case Edge::InsideHorizontal:
        for (int row = r.row1; row < r.row2; ++row)
            for (int col = r.col1; col <= r.col2; ++col) horizontal(row, col);
        break;
    }
}

// ---- Worksheet: rows and columns -----------------------------------------------------------------

void Worksheet::setColumnWidth(int col1, int col2, double characters)
{
    // An inclusive range; col2 < col1 sets nothing.
    for (int c = col1; c <= col2; ++c) columnWidths_[c] = characters;
}

double Worksheet::columnWidth(int col) const
{
    const auto it = columnWidths_.find(col);
    return it == columnWidths_.end() ? kDefaultColumnWidth : it->second;
}

void Worksheet::setRowHeight(int row, double points) { rowHeights_[row] = points; }

double Worksheet::rowHeight(int row) const
{
    const auto it = rowHeights_.find(row);
    return it == rowHeights_.end() ? kDefaultRowHeight : it->second;
}

// The default font's digit is 7 pixels wide, and a column has 5 pixels of padding; a row of
// h points is h * 4/3 pixels, cut to whole pixels, as the file's readers lay them out.
double Worksheet::columnPixels(int col) const
{
    const double w = columnWidth(col);
    if (w <= 0) return 0;
    // The default 8.43 gives floor(59.01 + 0.5) + 5 = 64 pixels. A width under 1 is scaled by 12
    // with no padding, so 0.5 gives 6. Zero or less gives 0.
    return w < 1 ? std::floor(w * 12 + 0.5) : std::floor(w * 7 + 0.5) + 5;
}

// 15 points gives 20 pixels, and 12.75 gives 17.
double Worksheet::rowPixels(int row) const { return std::floor(4.0 / 3.0 * rowHeight(row)); }

double Worksheet::columnLeft(int col) const
{
    double x = 0;
    // Sums the columns one by one, so every custom width to the left counts; the cost grows with
    // col.
    for (int c = 0; c < col; ++c) x += columnPixels(c);
    return x;
}

double Worksheet::rowTop(int row) const
{
    double y = 0;
    for (int r = 0; r < row; ++r) y += rowPixels(r);
    return y;
}

// ---- Workbook ------------------------------------------------------------------------------------

Worksheet& Workbook::addSheet(std::string name, int position)
{
    const int n = sheetCount();
    // A negative or past-the-end position appends; 0 puts the sheet first.
    const int at = position < 0 || position > n ? n : position;
    // Sheet names are not checked for duplicates. The reference returned points at the new sheet
    // itself.
    auto it = sheets_.insert(sheets_.begin() + at, std::make_unique<Worksheet>(std::move(name)));
    return **it;
}

}  // namespace platform
