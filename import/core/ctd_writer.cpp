#include "import/core/ctd_writer.h"

#include "datafile/header_lines.h"
#include "import/core/text_import.h"
#include "numbers/numbers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace importer {

double toMetresPerSecond(double velocity, int velocityUnit)
{
    if (velocityUnit == 0) return velocity;
    if (velocityUnit == 1) return velocity / 3.6;
    return velocity * 0.44704;
}

std::string ctdFileText(datafile::HeaderTexts& fileHeader, const ImportState& import)
{
    const std::int32_t first = std::max<std::int32_t>(import.headerRows, 0);
    const std::int32_t count = std::min<std::int32_t>(import.importLineCount, static_cast<std::int32_t>(import.importLines.size()));
    const auto sampleText = [&](std::int32_t r) {
        const std::string field = velocityText(import.importLines[static_cast<std::size_t>(r)], import.timeColumn, import.separatorCode);
        const double v = toMetresPerSecond(velocityNumber(field), import.velocityUnit);
        return std::isfinite(v) ? numbers::numberToText(v) : std::string("0");
    };
    // Lines 8 and 9 are the samples at lines 10 and 11, written as those samples are: converted
    // from the file's own numbers, not from the 15 digits line 8 and 9 held in the file's unit, so
    // that every reader finds each extreme at its location.
    for (const auto& [line, location] : {std::pair{datafile::kMinVelocity, import.minVelocityRow},
                                         std::pair{datafile::kMaxVelocity, import.maxVelocityRow}}) {
        std::string& text = fileHeader[datafile::entry(line)];
        const std::int32_t r = lineIndexOf(location, import.headerRows, import.timeColumn);
        text = r >= first && r < count ? sampleText(r)
                                       : numbers::numberToText(toMetresPerSecond(numbers::leadingNumber(text), import.velocityUnit));
    }

    std::string out;
    for (const std::string& line : fileHeader) {
        out += line;
        out += "\r\n";
    }
    for (std::int32_t r = first; r < count; ++r) {
        out += sampleText(r);
        out += "\r\n";
    }
    return out;
}

}  // namespace importer
