/*
 * Checks runCalculation against a fake solver that records its arguments in lastCall and writes
 * coefficients, residuals and fitted samples taken from the next* globals. window builds a state
 * that passes every input check, so each test changes only the parameter, sample or request it is
 * about. The tests cover how a data-file window and a series window pass lambda and coupling mode,
 * the two implausibility warnings, refusal of bad inputs before the solver runs, non-finite
 * coefficients that leave the last results in place, a missing solver, and the fit-quality and
 * result texts. The next* globals are shared by all tests, so a test that changes them sets back
 * what it changed before it ends.
 */
#include "analysis/core/calculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using analysis::CalculationRequest;
using state::TabchildData;

namespace {

// A stand-in solver that records its call and writes chosen coefficients.
struct Call {
    // The -1 and null defaults let a reset to {} show whether the solver ran: N stays -1 when it
    // was never called.
    int N = -1, m = -1, mode = -1;
    double dt = -1, lambda = -1;
    const double* velocities = nullptr;
    const double* parameters = nullptr;
};
Call lastCall;
// Values the fake writes for every run; later tests rely on these defaults, so any test that
// changes them restores them.
double nextF0 = 150, nextK = 0.4, nextFr = 0.01, nextCd = 0.3, nextResidual = 0.02;

// Writes 1-based outputs. Run i's F0, k, fr and cd go to results[4i-3..4i], so run 2 fills 5..8.
// Residual i is nextResidual·i, giving 0.02, 0.04 and 0.06 for three runs. Run i's fitted samples
// take slots (i-1)(N+1)+1 to (i-1)(N+1)+N, so with N 6, run 2 fills 8..13 and slot 0 of each block
// is left alone.
void fakeCcoeff(const double* v, int32_t N, int32_t m, const double* p, double dt, double lambda, int32_t mode,
                double* results, double* residuals, double* fitted)
{
    lastCall = {N, m, mode, dt, lambda, v, p};
    for (int i = 1; i <= m; ++i) {
        results[4 * i - 3] = nextF0;
        results[4 * i - 2] = nextK;
        results[4 * i - 1] = nextFr;
        results[4 * i] = nextCd;
        residuals[i] = nextResidual * i;
        for (int j = 1; j <= N; ++j) fitted[(i - 1) * (N + 1) + j] = 1.0;
    }
}

// Velocities of 30 - row fall from 30 and stay above 0 for up to 29 samples. Parameters 1..5 are
// mass 1500, dynamic mass 1545, pressure 1.013, temperature 20 and area 2.1, and run c is named
// runc.ctd.
TabchildData window(int sets, int samples)
{
    TabchildData d;
    d.setCount = sets;
    d.sampleCount = samples;
    d.sampleInterval = 0.1;
    // The loops below address rows 0..samples and columns 1..sets, with row 0 outside the fitted
    // stretch.
    d.velocitySamples.resize(samples, sets);
    d.testParameters.resize(5, sets);
    for (int c = 1; c <= sets; ++c) {
        for (int r = 0; r <= samples; ++r) d.velocitySamples(r, c) = 30.0 - r;
        // p[0] only pads, so that p[k] lines up with parameter row k.
        const double p[] = {0, 1500, 1545, 1.013, 20, 2.1};
        for (int k = 1; k <= 5; ++k) d.testParameters(k, c) = p[k];
        d.dataFileNames[static_cast<std::size_t>(c)] = "run" + std::to_string(c) + ".ctd";
    }
    // The vector holds sets + 1 entries so that index i belongs to run i; index 0 is unused.
    d.fitReference.assign(static_cast<std::size_t>(sets) + 1, 0.04);
    return d;
}

}  // namespace

TEST(Calculation, LambdaEntries)
{
    // The list is 0 followed by powers of ten. 1e14 is still written out in full while 1e15
    // appears in exponent form, and an index of -1 gives 0.
    const auto& e = analysis::lambdaEntries();
    ASSERT_EQ(e.size(), 17u);
    EXPECT_EQ(e[0], "0");
    EXPECT_EQ(e[1], "1");
    EXPECT_EQ(e[2], "10");
    EXPECT_EQ(e[15], "100000000000000");
    EXPECT_EQ(e[16], "1E+15");
    EXPECT_EQ(analysis::lambdaValue(0), 0.0);
    EXPECT_EQ(analysis::lambdaValue(16), 1e15);
    EXPECT_EQ(analysis::lambdaValue(-1), 0.0);
}

TEST(Calculation, DataFileWindowPassesZeroCouplingWhateverIsChosen)
{
    TabchildData d = window(1, 6);
    nextCd = 0.3, nextFr = 0.01;
    // The request is {series false, lambda entry 16, mode 1}. A data-file window still hands the
    // solver lambda 0 and mode 0 and keeps "0" as its lambda text.
    const auto out = analysis::runCalculation(d, fakeCcoeff, CalculationRequest{false, 16, 1});
    EXPECT_TRUE(out.computed);
    EXPECT_TRUE(out.messages.empty());
    EXPECT_EQ(lastCall.lambda, 0.0);
    EXPECT_EQ(lastCall.mode, 0);
    EXPECT_EQ(lastCall.N, 6);
    EXPECT_EQ(lastCall.m, 1);
    EXPECT_EQ(lastCall.dt, 0.1);
    // These are pointer comparisons, so the solver works on the state's own storage.
    EXPECT_EQ(lastCall.velocities, d.velocitySamples.data());
    EXPECT_EQ(lastCall.parameters, d.testParameters.data());
    EXPECT_EQ(d.fitQuality[1], 0.0);  // one run: no reference
    EXPECT_EQ(d.lastLambdaText, "0");
    EXPECT_EQ(d.lastCouplingMode, 0);
    EXPECT_TRUE(d.calculated);
    // Row 6 of run 1 is the fake's slot (1-1)(6+1)+6 = 6, which has been copied back as 1.0.
    EXPECT_EQ(d.fittedVelocities(6, 1), 1.0);
}

TEST(Calculation, SeriesWindowPassesTheEntryAndModeAndKeepsThemWithTheResults)
{
    TabchildData d = window(3, 10);
    const auto out = analysis::runCalculation(d, fakeCcoeff, CalculationRequest{true, 16, 1});
    EXPECT_TRUE(out.computed);
    // Entry 16 stands for 1e15, as lambdaValue(16) shows in the test above.
    EXPECT_EQ(lastCall.lambda, 1e15);
    EXPECT_EQ(lastCall.mode, 1);
    EXPECT_EQ(lastCall.m, 3);
    EXPECT_EQ(d.lastLambdaText, "1E+15");
    EXPECT_EQ(d.lastCouplingMode, 1);
    // 100 - 100 * residual / reference, residual 0.02 i against 0.04.
    EXPECT_NEAR(d.fitQuality[1], 50.0, 1e-9);
    EXPECT_NEAR(d.fitQuality[2], 0.0, 1e-9);
    EXPECT_NEAR(d.fitQuality[3], -50.0, 1e-9);
}

TEST(Calculation, ImplausibleRunGivesBothWarningsInOrder)
{
    struct Case {
        double cd, fr;
        bool warns;
    };
    // A cd or fr below 0, or both at 0, triggers the warnings; cd 0.3 with fr 0.01 does not.
    for (const Case c : {Case{0.3, 0.01, false}, Case{-0.3, 0.01, true}, Case{0.3, -0.01, true}, Case{0, 0, true}}) {
        SCOPED_TRACE(::testing::Message() << c.cd << " " << c.fr);
        TabchildData d = window(1, 6);
        nextCd = c.cd, nextFr = c.fr;
        const auto out = analysis::runCalculation(d, fakeCcoeff, CalculationRequest{});
        EXPECT_TRUE(out.computed);  // the results are shown anyway
        if (!c.warns) {
            EXPECT_TRUE(out.messages.empty());
            continue;
        }
        ASSERT_EQ(out.messages.size(), 2u);
        EXPECT_EQ(out.messages[0].title, "Calculation Warning");
        EXPECT_EQ(out.messages[0].text, "The calculation returned unrealistic coefficients. Please check your input data!");
        EXPECT_EQ(out.messages[0].icon, platform::Icon::Critical);
        EXPECT_EQ(out.messages[1].title, "Calculation Warning");
        EXPECT_EQ(out.messages[1].text, "The solution of the equation of motion could not be found!");
        EXPECT_EQ(out.messages[1].icon, platform::Icon::Exclamation);
    }
    // Restores the defaults that the later tests expect.
    nextCd = 0.3, nextFr = 0.01;
}

// A coefficient that is no finite number is no result: the calculation names the first data set
// that gives one and the parameter behind it, shows nothing and keeps the last calculation.
TEST(Calculation, ACoefficientThatIsNoNumberIsNamedAndTheLastResultsStay)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        double F0, k, fr, cd;
        const char* first;  // the message's first line
    };
    // When several coefficients are non-finite, F0 and k are reported as the dynamic mass before
    // fr is reported as the vehicle mass or cd as the area, as the last two cases show.
    const Case cases[] = {
        {150, 0.4, 0.01, inf, "run1.ctd: the frontal area is 2.1."},
        {150, 0.4, 0.01, nan, "run1.ctd: the frontal area is 2.1."},
        {150, 0.4, inf, 0.3, "run1.ctd: the vehicle mass is 1500."},
        {inf, 0.4, inf, 0.3, "run1.ctd: the dynamic mass is 1545."},
        {150, nan, 0.01, nan, "run1.ctd: the dynamic mass is 1545."},
    };
    for (const bool series : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.first << (series ? " in a series" : ""));
            TabchildData d = window(series ? 2 : 1, 6);
            nextF0 = 150, nextK = 0.4, nextFr = 0.01, nextCd = 0.3;
            // A first, good calculation supplies coefficients and a data version that the failing
            // one must leave untouched.
            ASSERT_TRUE(analysis::runCalculation(d, fakeCcoeff, CalculationRequest{series, 3, 0}).computed);
            const std::vector<double> before = d.coefficients;
            const int version = d.dataVersion;
            nextF0 = c.F0, nextK = c.k, nextFr = c.fr, nextCd = c.cd;
            const auto out = analysis::runCalculation(d, fakeCcoeff, CalculationRequest{series, 3, 0});
            EXPECT_FALSE(out.computed);
            ASSERT_EQ(out.messages.size(), 1u);
            EXPECT_EQ(out.messages[0].title, "Calculation Warning");
            EXPECT_EQ(out.messages[0].text.substr(0, out.messages[0].text.find('\n')), c.first);
            EXPECT_EQ(d.coefficients, before);
            EXPECT_EQ(d.dataVersion, version);
        }
    }
    // A pressure or temperature with which cd = 2k·287.1·(T + 273.15)/(p·100000·A) overflows is
    // named in place of the area: with k 0.4 and A 2.1, p 1E-310 gives some 3E+309, and T 1E+306
    // makes the numerator alone some 2.3E+308, beyond the largest double (1.797E+308).
    TabchildData d = window(1, 6);
    // Parameter row 3 is the pressure and row 4 the temperature; 1e-310 is below the smallest
    // normal double.
    d.testParameters(3, 1) = 1e-310;
    nextF0 = 150, nextK = 0.4, nextFr = 0.01, nextCd = inf;
    EXPECT_EQ(analysis::runCalculation(d, fakeCcoeff, CalculationRequest{}).messages.at(0).text.substr(0, 30),
              "run1.ctd: the air pressure is ");
    d.testParameters(3, 1) = 1, d.testParameters(4, 1) = 1e306;
    EXPECT_EQ(analysis::runCalculation(d, fakeCcoeff, CalculationRequest{}).messages.at(0).text.substr(0, 36),
              "run1.ctd: the air temperature is 1E+");
    nextF0 = 150, nextK = 0.4, nextFr = 0.01, nextCd = 0.3;
}

TEST(Calculation, SeriesWindowNeverWarns)
{
    TabchildData d = window(2, 6);
    nextCd = -1;
    // A series window with cd -1 gives no implausibility warning, unlike a data-file window.
    EXPECT_TRUE(analysis::runCalculation(d, fakeCcoeff, CalculationRequest{true, 0, 0}).messages.empty());
    nextCd = 0.3;
}

// A value the fit cannot take stops the calculation with a message naming file and value and
// saying what the value must be.
TEST(Calculation, RefusesValuesTheFitCannotTake)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const std::string finite = "The calculation needs a finite value here; nothing was calculated.";
    const std::string positive = "The calculation needs a value greater than 0 here; nothing was calculated.";
    const std::string warm = "The calculation needs a temperature above -273.15 \xC2\xB0" "C here; nothing was calculated.";
    // A sample says it as every command that reads a data file does (one rule), by its line.
    const auto gap = [](const std::string& line) {
        return ", though the velocity after it is above 0 again (a gap in the record): a coast-down's velocity stays above 0. "
               "Correct line " + line + " with the velocity measured there, or import the run's text file again: the import "
               "names the lines to keep.\nNothing was calculated.";
    };
    const std::string last = ", the last sample of the run: a coast-down's velocity stays above 0 up to its lowest sample. To end "
                             "the run before it, import the run's text file again: the import names the lines to keep.\n"
                             "Nothing was calculated.";
    struct Case {
        int set, row;  // row -k: test parameter k; otherwise a sample row
        double value;
        std::string text;
    };
    const Case cases[] = {
        {1, -1, 0, "run1.ctd: the vehicle mass is 0.\n" + positive},
        {1, -1, -1500, "run1.ctd: the vehicle mass is -1500.\n" + positive},
        {2, -2, nan, "run2.ctd: the dynamic mass is NaN.\n" + finite},
        {2, -2, -1545, "run2.ctd: the dynamic mass is -1545.\n" + positive},
        {1, -3, 0, "run1.ctd: the air pressure is 0.\n" + positive},
        {1, -3, -1.012, "run1.ctd: the air pressure is -1.012.\n" + positive},
        {2, -4, -inf, "run2.ctd: the air temperature is -Infinity.\n" + finite},
        {2, -4, -273.15, "run2.ctd: the air temperature is -273.15.\n" + warm},
        {1, -4, -300, "run1.ctd: the air temperature is -300.\n" + warm},
        {1, -5, inf, "run1.ctd: the frontal area is Infinity.\n" + finite},
        {1, -5, -2.2, "run1.ctd: the frontal area is -2.2.\n" + positive},
        {2, 1, 0, "run2.ctd: Sample 1 (line 31) is 0" + gap("31")},
        {1, 5, 0, "run1.ctd: Sample 5 (line 35) is 0" + gap("35")},
        {2, 2, -0.5, "run2.ctd: Sample 2 (line 32) is -0.5" + gap("32")},
        {1, 6, 0, "run1.ctd: Sample 6 (line 36) is 0" + last},
        {1, 6, nan, "run1.ctd: Sample 6 (line 36) is no number, which is no velocity: correct line 36.\nNothing was calculated."},
        {2, 3, inf, "run2.ctd: Sample 3 (line 33) is Infinity, which is no velocity: correct line 33.\nNothing was calculated."},
    };
    for (const bool series : {false, true}) {
        for (const Case& c : cases) {
            // Run 2 exists only in the two-run series window, so its cases are skipped for a
            // single window.
            if (!series && c.set > 1) continue;
            SCOPED_TRACE(c.text);
            TabchildData d = window(series ? 2 : 1, 6);
            if (c.row < 0) d.testParameters(-c.row, c.set) = c.value;
            else d.velocitySamples(c.row, c.set) = c.value;
            // The reset lets the N check below prove that the refusal came before the solver was
            // called.
            lastCall = {};
            const auto out = analysis::runCalculation(d, fakeCcoeff, CalculationRequest{series, 0, 0});
            EXPECT_FALSE(out.computed);
            EXPECT_EQ(lastCall.N, -1);  // the solver was not called
            EXPECT_TRUE(d.coefficients.empty());
            EXPECT_FALSE(d.calculated);
            ASSERT_EQ(out.messages.size(), 1u);
            EXPECT_EQ(out.messages[0].title, "Calculation Warning");
            EXPECT_EQ(out.messages[0].icon, platform::Icon::Critical);
            EXPECT_EQ(out.messages[0].text, c.text);
        }
    }
    // Samples of 0 at the end are refused too: at standstill the velocity falls by nothing where
    // the model's deceleration is F0/m_dyn, so they would pull F0 down.
    TabchildData d = window(1, 6);
    // With rows 5 and 6 both at 0, the first of them is named using the standstill wording.
    d.velocitySamples(5, 1) = 0;
    d.velocitySamples(6, 1) = 0;
    EXPECT_EQ(analysis::runCalculation(d, fakeCcoeff, CalculationRequest{}).messages.at(0).text.substr(0, 78),
              "run1.ctd: Sample 5 (line 35) is 0, and so is every sample of the run after it:");
    // 0 degrees and just above absolute zero, a dynamic mass below the mass (unusual, not
    // impossible), and a 0 in row 0, which is not fitted, are fine.
    d = window(1, 6);
    d.testParameters(4, 1) = 0;
    d.velocitySamples(0, 1) = 0;
    EXPECT_TRUE(analysis::runCalculation(d, fakeCcoeff, CalculationRequest{}).computed);
    d.testParameters(4, 1) = -273.14;
    d.testParameters(2, 1) = 1400;
    EXPECT_TRUE(analysis::runCalculation(d, fakeCcoeff, CalculationRequest{}).computed);
}

TEST(Calculation, MissingSolverChangesNothing)
{
    TabchildData d = window(2, 6);
    // Nine slots are 4·2 + 1, the 1-based coefficient layout for two runs; they must come back
    // unchanged.
    d.coefficients.assign(9, 5.0);
    d.calculated = true;
    d.lastLambdaText = "10";
    // The fourth argument is the loader's error text, and the message has to carry it on.
    const auto out = analysis::runCalculation(d, nullptr, CalculationRequest{true, 3, 0}, "/opt/tw/libCoastfit.so: gone");
    EXPECT_FALSE(out.computed);
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0].title, "Calculation Warning");
    EXPECT_EQ(out.messages[0].icon, platform::Icon::Critical);
    EXPECT_NE(out.messages[0].text.find("/opt/tw/libCoastfit.so: gone"), std::string::npos);
    EXPECT_EQ(d.coefficients, std::vector<double>(9, 5.0));
    EXPECT_EQ(d.lastLambdaText, "10");
    EXPECT_TRUE(d.fittedVelocities.empty());
}

TEST(Calculation, ZeroReferenceHasNoFitQuality)
{
    TabchildData d = window(2, 6);
    // Run 1's reference of 0 gives NaN, shown as "n/a". Run 2's residual 0.04 against 0.04 gives
    // 100 - 100 = 0.
    d.fitReference = {0, 0.0, 0.04};
    analysis::runCalculation(d, fakeCcoeff, CalculationRequest{true, 0, 0});
    EXPECT_TRUE(std::isnan(d.fitQuality[1]));
    EXPECT_EQ(analysis::fitQualityText(d.fitQuality[1]), "n/a");
    EXPECT_NEAR(d.fitQuality[2], 0.0, 1e-9);
}

// A solver that fits run 1 and leaves every output of the other runs 0, as a singular system does.
void fakeSingularAfterFirst(const double* v, int32_t N, int32_t m, const double* p, double dt, double lambda,
                            int32_t mode, double* results, double* residuals, double* fitted)
{
    // This is a normal fit first; runs 2..m are then zeroed over it.
    fakeCcoeff(v, N, m, p, dt, lambda, mode, results, residuals, fitted);
    for (int i = 2; i <= m; ++i) {
        for (int k = 4 * i - 3; k <= 4 * i; ++k) results[k] = 0.0;
        residuals[i] = 0.0;
        for (int j = 1; j <= N; ++j) fitted[(i - 1) * (N + 1) + j] = 0.0;
    }
}

TEST(Calculation, SingularSeriesSetHasNoFitQualityAndWarnsOnce)
{
    TabchildData d = window(3, 6);
    const auto out = analysis::runCalculation(d, fakeSingularAfterFirst, CalculationRequest{true, 16, 0});
    EXPECT_TRUE(out.computed);
    // Only the unrealistic-coefficients warning is raised, once for both zeroed runs, and not the
    // second, solution warning.
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0].title, "Calculation Warning");
    EXPECT_EQ(out.messages[0].text, "The calculation returned unrealistic coefficients. Please check your input data!");
    EXPECT_NEAR(d.fitQuality[1], 50.0, 1e-9);  // residual 0.02 against the reference 0.04
    EXPECT_TRUE(std::isnan(d.fitQuality[2]));
    EXPECT_TRUE(std::isnan(d.fitQuality[3]));
}

TEST(Calculation, ResultTexts)
{
    // cdText keeps at least four decimals and rounds to seven: 0.31 gives 0.3100 and 0.123456789
    // gives 0.1234568. fr0Text keeps at least five decimals and rounds to eight. fitQualityText
    // gives two decimals and a percent sign.
    EXPECT_EQ(analysis::cdText(0.00001234), "0.0000123");
    EXPECT_EQ(analysis::cdText(0.31), "0.3100");
    EXPECT_EQ(analysis::cdText(0.123456789), "0.1234568");
    EXPECT_EQ(analysis::cdText(-0.3), "-0.3000");
    EXPECT_EQ(analysis::fr0Text(0.012), "0.01200");
    EXPECT_EQ(analysis::fr0Text(0.0101234567), "0.01012346");
    EXPECT_EQ(analysis::fitQualityText(99.5), "99.50%");
    EXPECT_EQ(analysis::fitQualityText(0), "0.00%");
    EXPECT_EQ(analysis::fitQualityText(-12.345), "-12.35%");
}
