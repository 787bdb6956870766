#include "analysis/core/calculation.h"

#include "datafile/data_file.h"
#include "datafile/header_lines.h"
#include "numbers/numbers.h"
#include "platform/textfile.h"
#include "solver/coefficients.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace analysis {

const std::vector<std::string>& lambdaEntries()
{
    static const std::vector<std::string> entries = [] {
        std::vector<std::string> e;
        e.push_back(numbers::integerToText(0));
        for (int i = 0; i <= 15; ++i) e.push_back(numbers::numberToText(lambdaValue(i + 1)));
        return e;
    }();
    return entries;
}

double lambdaValue(int index)
{
    if (index < 1 || index > 16) return 0.0;
    double v = 1.0;
    for (int i = 1; i < index; ++i) v *= 10.0;  // exact up to 1E+22
    return v;
}

platform::Message missingLibraryMessage(const std::string& libraryError)
{
    std::string text = "The calculation library could not be used:\n";
    text += libraryError.empty() ? std::string("libCoastfit.so") : libraryError;
    text += "\nNothing was calculated.";
    return platform::critical(std::move(text), "Calculation Warning");
}

std::vector<platform::Message> implausibleResultMessages()
{
    return {platform::critical("The calculation returned unrealistic coefficients. Please check your input data!", "Calculation Warning"),
            platform::exclamation("The solution of the equation of motion could not be found!", "Calculation Warning")};
}

namespace {

const char* const kParameters[] = {"", "the vehicle mass", "the dynamic mass", "the air pressure", "the air temperature",
                                   "the frontal area"};
constexpr int kVehicleMass = 1, kDynamicMass = 2, kPressure = 3, kTemperature = 4, kFrontalArea = 5;

// The data file of a data set, as messages name it.
std::string setName(const state::TabchildData& data, int set)
{
    const std::string& name = data.dataFileNames[static_cast<std::size_t>(set)];
    return name.empty() ? "Data set " + std::to_string(set) : name;
}

// "<file>: <what> is <value>.\n<needs>; nothing was calculated." A parameter is shown as its line
// holds it where that is a number of a few characters (1E-320 has no 15 exact digits); a line that
// is no number as a whole read as the number it begins with (0 for none), and the message shows
// both, so that "0" is not taken for a typed 0.
platform::Message refusal(const state::TabchildData& data, int set, const std::string& what, double value,
                          const std::string& needs, int parameter = 0)
{
    std::string is = "is " + numbers::numberToText(value);
    const int line = parameter ? datafile::testParameterLine(parameter) : 0;
    if (line >= 1 && line <= data.headerValues.rows() && set <= data.headerValues.cols()) {
        const std::string& text = data.headerValues(line, set);
        const std::size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
        if (numbers::isNumeric(text)) {
            if (last - first < 24) is = "is " + text.substr(first, last - first + 1);
        } else if (!text.empty()) {
            is = "reads " + platform::quotedStart(datafile::singleLine(text), 60) + ", that " + is;
        }
    }
    return platform::critical(setName(data, set) + ": " + what + " " + is + ".\n" +
                                  needs + "; nothing was calculated.",
                              "Calculation Warning");
}

}  // namespace

std::optional<platform::Message> unusableValue(const state::TabchildData& data)
{
    constexpr double kAbsoluteZero = -273.15;  // degrees Celsius
    const int n = std::min({data.setCount, data.testParameters.cols(), data.velocitySamples.cols(),
                            static_cast<int>(data.dataFileNames.size()) - 1});
    const int rows = std::min<long long>(numbers::roundHalfEven(data.sampleCount), data.velocitySamples.rows());
    for (int set = 1; set <= n; ++set) {
        const auto refuse = [&](const std::string& what, double value, const std::string& needs, int parameter = 0) {
            return refusal(data, set, what, value, needs, parameter);
        };
        for (int k = 1; k <= 5 && k <= data.testParameters.rows(); ++k) {
            const double v = data.testParameters(k, set);
            if (!std::isfinite(v)) return refuse(kParameters[k], v, "The calculation needs a finite value here", k);
            // A mass, pressure or area of 0 or below gives no physical cd or fr0 (a negative mass
            // and area give the same ones as positive values); no gas is at or below absolute zero.
            if (k == kTemperature) {
                if (v <= kAbsoluteZero)
                    return refuse(kParameters[k], v, "The calculation needs a temperature above -273.15 \xC2\xB0" "C here", k);
            } else if (!(v > 0)) {
                return refuse(kParameters[k], v, "The calculation needs a value greater than 0 here", k);
            }
        }
        // The rule every command reads a data file by; a series entry may name lines outside the
        // run its data file holds.
        const double* column = data.velocitySamples.column(set);
        datafile::SampleCheck check;
        for (int r = 1; r <= rows; ++r) check.take(data.sampleNumber(r, set), column[r]);
        if (const auto& fault = check.fault()) {
            return platform::critical(setName(data, set) + ": " + datafile::sampleFaultText(*fault) + "\nNothing was calculated.",
                                      "Calculation Warning");
        }
    }
    return std::nullopt;
}

std::optional<platform::Message> unformedCoefficient(const state::TabchildData& data, const std::vector<double>& coefficients)
{
    const int n = std::min({data.setCount, data.testParameters.cols(), static_cast<int>(coefficients.size() / 4),
                            static_cast<int>(data.dataFileNames.size()) - 1});
    for (int set = 1; set <= n; ++set) {
        const std::size_t at = 4 * static_cast<std::size_t>(set);
        const double F0 = coefficients[at - 3], k = coefficients[at - 2], fr0 = coefficients[at - 1], cd = coefficients[at];
        const auto parameter = [&](int row) { return data.testParameters(row, set); };
        const std::string beyond = " can not be formed with it: it would lie beyond the largest number the calculation holds";
        if (!std::isfinite(F0) || !std::isfinite(k))
            return refusal(data, set, kParameters[kDynamicMass], parameter(kDynamicMass),
                           "The fit gives no finite rolling force F0 and air drag term k with it and these samples", kDynamicMass);
        if (!std::isfinite(fr0))
            return refusal(data, set, kParameters[kVehicleMass], parameter(kVehicleMass), "The rolling resistance fr0" + beyond,
                           kVehicleMass);
        if (!std::isfinite(cd)) {
            // The parameter that, at a road vehicle's value (1 bar, 20 °C, 2 m²), would give a cd:
            // the area where none alone does, or where the air does not explain it.
            double air[] = {parameter(kPressure), parameter(kTemperature), parameter(kFrontalArea)};
            const double ordinary[] = {1.0, 20.0, 2.0};
            int culprit = kFrontalArea;
            const bool fromAir = !std::isfinite(coastfit::dragCoefficient(k, air[0], air[1], air[2]));
            for (int i = 0; fromAir && i < 3 && culprit == kFrontalArea; ++i) {
                const double own = air[i];
                air[i] = ordinary[i];
                if (std::isfinite(coastfit::dragCoefficient(k, air[0], air[1], air[2]))) culprit = kPressure + i;
                air[i] = own;
            }
            return refusal(data, set, kParameters[culprit], parameter(culprit), "The drag coefficient cd" + beyond, culprit);
        }
    }
    return std::nullopt;
}

bool singularResult(const state::TabchildData& data, int i)
{
    const std::size_t first = 4 * static_cast<std::size_t>(i) - 3;
    if (i < 1 || first + 3 >= data.coefficients.size() || static_cast<std::size_t>(i) >= data.residuals.size())
        return false;
    for (std::size_t k = first; k <= first + 3; ++k)
        if (data.coefficients[k] != 0.0) return false;
    return data.residuals[static_cast<std::size_t>(i)] == 0.0;
}

void computeFitQuality(state::TabchildData& data)
{
    const int n = data.setCount;
    data.fitQuality.assign(static_cast<std::size_t>(n) + 1, 0.0);
    if (n <= 1) return;
    for (int i = 1; i <= n; ++i) {
        const double reference = i < static_cast<int>(data.fitReference.size()) ? data.fitReference[static_cast<std::size_t>(i)] : 0.0;
        const double residual = data.residuals[static_cast<std::size_t>(i)];
        if (reference == 0.0 || !std::isfinite(reference) || singularResult(data, i)) {
            data.fitQuality[static_cast<std::size_t>(i)] = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        double q = reference * 1000.0;
        q = 100.0 / q;
        const double r = residual * 1000.0;
        data.fitQuality[static_cast<std::size_t>(i)] = 100.0 - r * q;
    }
}

CalculationOutcome runCalculation(state::TabchildData& data, CcoeffFunction ccoeff, const CalculationRequest& request,
                                  const std::string& libraryError)
{
    CalculationOutcome out;
    if (!ccoeff) {
        out.messages.push_back(missingLibraryMessage(libraryError));
        return out;
    }
    const int n = data.setCount;
    const long long rounded = numbers::roundHalfEven(data.sampleCount);
    if (n < 1 || n > std::numeric_limits<int>::max() / 4 - 1 || rounded < 0 ||
        rounded > std::numeric_limits<int32_t>::max() - 1 || data.velocitySamples.cols() < n ||
        data.velocitySamples.rows() < rounded || data.testParameters.cols() < n || data.testParameters.rows() < 5)
        return out;  // no data set loaded: nothing to compute
    const int N = static_cast<int>(rounded);
    if (auto refusal = unusableValue(data)) {
        out.messages.push_back(std::move(*refusal));
        return out;
    }

    // The solver writes into arrays of its own: a result that cannot be shown leaves the window's
    // last calculation as it was.
    state::ColMatrix fitted(N, n);
    std::vector<double> coefficients(4 * static_cast<std::size_t>(n) + 1, 0.0);
    std::vector<double> residuals(static_cast<std::size_t>(n) + 1, 0.0);

    const double lambda = request.seriesWindow ? lambdaValue(request.lambdaIndex) : 0.0;
    const int mode = request.seriesWindow ? request.couplingMode : 0;

    // The solver's velocity layout is (0..N) per column; a series window may hold more rows.
    const bool sameShape = data.velocitySamples.rows() == N;
    state::ColMatrix trimmed;
    if (!sameShape) {
        trimmed.resize(N, n);
        for (int c = 1; c <= n; ++c)
            for (int r = 0; r <= N; ++r) trimmed(r, c) = data.velocitySamples(r, c);
    }
    const double* velocities = sameShape ? data.velocitySamples.data() : trimmed.data();
    ccoeff(velocities, N, n, data.testParameters.data(), data.sampleInterval, lambda, mode, coefficients.data(),
           residuals.data(), fitted.data());
    if (auto unformed = unformedCoefficient(data, coefficients)) {
        out.messages.push_back(std::move(*unformed));
        return out;
    }
    data.fittedVelocities = std::move(fitted);
    data.coefficients = std::move(coefficients);
    data.residuals = std::move(residuals);
    ++data.dataVersion;

    if (!request.seriesWindow) {
        const double fr0 = data.coefficients[3];
        const double cd = data.coefficients[4];
        if (!(cd > 0 && fr0 > 0)) out.messages = implausibleResultMessages();
    } else {
        // A singular coupled system leaves nothing to show: say so once for the calculation.
        for (int i = 1; i <= n; ++i) {
            if (singularResult(data, i)) {
                out.messages.push_back(implausibleResultMessages().front());
                break;
            }
        }
    }
    computeFitQuality(data);

    data.calculated = true;
    data.lastLambdaText = request.seriesWindow ? lambdaEntries()[static_cast<std::size_t>(
                                                     request.lambdaIndex >= 0 && request.lambdaIndex <= 16 ? request.lambdaIndex : 0)]
                                               : std::string("0");
    data.lastCouplingMode = mode;
    out.computed = true;
    return out;
}

std::string cdText(double cd) { return numbers::formatNumber(cd, "0.0000###"); }
std::string fr0Text(double fr0) { return numbers::formatNumber(fr0, "0.00000###"); }

std::string fitQualityText(double quality)
{
    if (std::isnan(quality)) return "n/a";
    return numbers::formatNumber(quality, "#0.00") + "%";
}

}  // namespace analysis
