/*
 * Turns the parameter form into the 30 header lines of a data file and checks those lines.
 * collectTestParameters copies the form texts and import extremes into a header whose other
 * entries stay "0". validateTestParameters then checks it as a chain: project, start time, the
 * five range steps of kSteps, then dynamic mass. Each stage runs only while the flag it depends on
 * in fieldValid is true. Validation may rewrite the dynamic-mass entry and may propose "00:00" as
 * start-time text.
 */
#include "import/core/parameters.h"

#include "datafile/header_lines.h"
#include "numbers/numbers.h"
#include "solver/coefficients.h"

#include <cmath>

namespace importer {
namespace {

using namespace datafile;

// Every decimal comma becomes a point, so "1,2" is stored as "1.2" whatever mark the form was
// typed with.
std::string pointed(std::string s)
{
    for (char& c : s)
        if (c == ',') c = '.';
    return s;
}

// Every validation message is a critical box titled "Warning", handed back with the form field to
// focus and a selection length.
ValidationMessage warning(const char* text, Field focus, int selectLength)
{
    return {platform::critical(text, "Warning"), focus, selectLength};
}

// One range check: the header line it reads, the field and fieldValid index it marks false on
// failure, its two texts and its bounds. The high bound is always inclusive; the low one is
// inclusive unless lowExclusive is set.
struct NumericStep {
    int line;
    Field field;
    int flag;
    const char* notNumeric;
    const char* outOfRange;
    double low;
    double high;
    bool lowExclusive;
};

// Checked in this order and stopped at the first failure, so a bad sample rate hides any fault in
// the fields below it.
constexpr NumericStep kSteps[] = {
    {kSampleInterval, Field::Delta, 2, "Sample rate is not numerical!", "Please insert sample rate between 0.0001 and 1!", 0.0001, 1, false},
    {kAirPressure, Field::Pressure, 3, "Air pressure-value is not numerical!", "Please insert pressure-value between 0.8 and 1.5!", 0.8, 1.5, false},
    {kAirTemperature, Field::Temperature, 4, "Air temperature-value is not numerical!", "Please insert temperature-value between -50 and 100!", -50, 100, false},
    {kVehicleMass, Field::Mass, 5, "Vehicle mass-value is not numerical!", "Please insert mass-value between 100 and 50000!", 100, 50000, false},
    {kFrontalArea, Field::Area, 6, "Frontal area-value is not numerical!", "Please insert frontal area-value between 0 and 10!", 0, 10, true},
};

// hh:mm with 0 <= hh <= 23 and 0 <= mm <= 59: the first two characters, the third and the last two.
bool startTimeValid(const std::string& t)
{
    for (unsigned char c : t)
        if (c >= 0x80) return false;  // only plain digits, blanks, signs and ":" can pass
    // For "08:30" this gives hh "08", separator ":" and mm "30". A four-character "8:30" has "3"
    // as its third character and fails.
    const std::string hh = t.substr(0, 2);
    const std::string sep = t.size() >= 3 ? t.substr(2, 1) : std::string();
    const std::string mm = t.size() >= 2 ? t.substr(t.size() - 2) : t;
    if (!numbers::isNumeric(hh) || sep != ":" || !numbers::isNumeric(mm)) return false;
    const double h = numbers::leadingNumber(hh), m = numbers::leadingNumber(mm);
    return h >= 0 && h <= 23 && m >= 0 && m <= 59;
}

}  // namespace

datafile::HeaderTexts collectTestParameters(const ParameterFields& fields, const ImportState& import)
{
    // The form texts are copied and each passes through singleLine before becoming a header entry.
    ParameterFields f = fields;
    for (std::string* s : {&f.project, &f.delta, &f.pressure, &f.temperature, &f.mass, &f.area, &f.dynmass, &f.time,
                           &f.weather, &f.road, &f.car, &f.configuration, &f.tester})
        *s = datafile::singleLine(*s);
    datafile::HeaderTexts h;
    h.fill("0");
    const auto line = [&h](int number) -> std::string& { return h[entry(number)]; };
    line(kProject) = f.project;
    line(kDate) = numbers::integerToText(f.day) + "." + numbers::integerToText(f.month) + "." + numbers::integerToText(f.year);
    line(kStartTime) = f.time;
    line(kCar) = f.car;
    line(kTester) = f.tester;
    // The count and the extremes are stored in the text file's unit; ctdFileText later replaces
    // the two extremes with the samples in m/s.
    line(kImportLineCount) = numbers::integerToText(import.importLineCount);
    line(kMinVelocity) = numbers::numberToText(import.minVelocity);
    line(kMaxVelocity) = numbers::numberToText(import.maxVelocity);
    line(kMinVelocityRow) = numbers::integerToText(import.minVelocityRow);
    line(kMaxVelocityRow) = numbers::integerToText(import.maxVelocityRow);
    line(kSampleInterval) = pointed(f.delta);
    line(kVehicleMass) = pointed(f.mass);
    line(kDynamicMass) = pointed(f.dynmass);
    line(kAirPressure) = pointed(f.pressure);
    line(kAirTemperature) = pointed(f.temperature);
    line(kFrontalArea) = pointed(f.area);
    line(kConfiguration) = f.configuration;
    line(kWeather) = f.weather;
    line(kRoad) = f.road;
    return h;
}

ValidationOutcome validateTestParameters(datafile::HeaderTexts& fileHeader,
                                         std::array<bool, 8>& fieldValid, const std::string& startTime)
{
    ValidationOutcome out;

    // An empty project also clears the start-time flag, which stops the range steps from running.
    if (fileHeader[entry(kProject)].empty()) {
        out.messages.push_back(warning("Please insert project name!", Field::Project, 0));
        fieldValid[0] = false;
        fieldValid[1] = false;
    } else {
        fieldValid[0] = true;
    }

    if (fieldValid[0]) {
        // An empty start time passes. Otherwise the startTime argument is checked, not the header
        // entry.
        if (fileHeader[entry(kStartTime)].empty()) {
            fieldValid[1] = true;
        } else if (startTimeValid(startTime)) {
            fieldValid[1] = true;
        } else {
            out.messages.push_back(warning("Test start-time is not correct!", Field::Time, 5));
            // A suggested replacement for the start-time field.
            out.startTimeText = "00:00";
            fieldValid[1] = false;
        }
    }

    if (fieldValid[1]) {
        bool passed = true;
        for (const NumericStep& s : kSteps) {
            const std::string& text = fileHeader[entry(s.line)];
            if (!numbers::isNumeric(text)) {
                out.messages.push_back(warning(s.notNumeric, s.field, 20));
                fieldValid[static_cast<std::size_t>(s.flag)] = false;
                passed = false;
                break;
            }
            const double x = numbers::leadingNumber(text);
            // With lowExclusive, a frontal area of 0 is refused while 10 passes; a pressure of
            // exactly 0.8 passes.
            const bool low = s.lowExclusive ? x > s.low : x >= s.low;
            if (!low || x > s.high) {
                out.messages.push_back(warning(s.outOfRange, s.field, 20));
                fieldValid[static_cast<std::size_t>(s.flag)] = false;
                passed = false;
                break;
            }
        }
        // An area within the range can still be so small that the drag coefficient overflows:
        // with an air drag term of 1 kg/m, of the order a road vehicle's fit gives, cd must stay
        // a finite number.
        const auto value = [&](int line) { return numbers::leadingNumber(fileHeader[entry(line)]); };
        if (passed && !std::isfinite(coastfit::dragCoefficient(1.0, value(kAirPressure), value(kAirTemperature), value(kFrontalArea)))) {
            out.messages.push_back(warning("Frontal area-value is too small to calculate the drag coefficient!", Field::Area, 20));
            fieldValid[6] = false;
            passed = false;
        }
        // Flags 0 to 6 become true together only when every step and the drag check pass. A
        // failure changes only the failing step's flag.
        if (passed)
            for (int i = 0; i <= 6; ++i) fieldValid[static_cast<std::size_t>(i)] = true;
    }

    // Dynamic mass is checked only while the frontal-area flag holds; otherwise its flag is set
    // true and no dynamic-mass message is added.
    if (!fieldValid[6]) {
        fieldValid[7] = true;
        return out;
    }
    const double m = numbers::leadingNumber(fileHeader[entry(kVehicleMass)]);
    std::string& dyn = fileHeader[entry(kDynamicMass)];
    if (!dyn.empty() && !numbers::isNumeric(dyn)) {
        out.messages.push_back(warning("Dynamic mass-value is not numerical!", Field::Dynmass, 20));
        fieldValid[7] = false;
        return out;
    }
    const double d = numbers::leadingNumber(dyn);
    // A dynamic mass reading as 0 is replaced by 1.03 times the vehicle mass. For example, a mass
    // of 1200 writes 1236 into the header entry.
    if (d == 0.0) {
        dyn = numbers::numberToText(m * 1.03);
        fieldValid[7] = true;
    } else if (d < m) {
        out.messages.push_back(warning("Please insert dynamic mass-value between mass-value and 50000!", Field::Dynmass, 20));
        fieldValid[7] = false;
    } else if (d > 50000) {
        out.messages.push_back(warning("Please insert dynamic mass-value between 100 and 50000!", Field::Dynmass, 20));
        fieldValid[7] = false;
    } else if (d >= 100) {
        fieldValid[7] = true;
    }
    return out;
}

}  // namespace importer
