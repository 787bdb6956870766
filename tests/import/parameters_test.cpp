/*
 * Tests the importer's handling of the test-parameter form. collectTestParameters turns raw field
 * text plus import statistics into a 30-line header, and validateTestParameters checks that header
 * against per-field ranges. It reports through a ValidationOutcome and an 8-entry flag array. Each
 * test starts from goodFields, a form every check accepts, and changes one or two fields so that
 * any message comes from those fields. The caller owns the flag array, so flags carry over between
 * calls on the same array just as repeated presses would.
 */
#include "import/core/parameters.h"

#include <gtest/gtest.h>

namespace {

using importer::Field;

// Every value lies inside its accepted range, so a single changed field decides whether validation
// passes; dynmass is left default-constructed.
importer::ParameterFields goodFields()
{
    importer::ParameterFields f;
    f.project = "A4 runs";
    f.delta = "0.1";
    f.pressure = "1.013";
    f.temperature = "18";
    f.mass = "1500";
    f.area = "2.2";
    f.time = "09:05";
    f.day = 9;
    f.month = 3;
    f.year = 2005;
    return f;
}

// Keeps the header next to the outcome so tests can inspect both the normalised values, such as
// the filled-in dynamic mass at index 15, and the messages.
struct Run {
    std::array<std::string, 30> header;
    importer::ValidationOutcome outcome;
};

// flags is taken by reference and never reset here, so a caller reusing the array sees earlier
// passes still recorded; the raw time text is passed alongside the header.
Run validate(const importer::ParameterFields& f, std::array<bool, 8>& flags)
{
    importer::ImportState import;
    Run r;
    r.header = importer::collectTestParameters(f, import);
    r.outcome = importer::validateTestParameters(r.header, flags, f.time);
    return r;
}

// Flattens the messages to their text so a whole sequence, including its order, can be compared in
// one expectation.
std::vector<std::string> texts(const importer::ValidationOutcome& o)
{
    std::vector<std::string> out;
    for (const auto& m : o.messages) out.push_back(m.message.text);
    return out;
}

TEST(CollectTestParameters, HeaderLines)
{
    // Import statistics land in header slots 6 to 10 as plain decimal text: 1203 lines, velocities
    // 7.5 and 120.25, rows 1200 and 3.
    importer::ImportState import;
    import.importLineCount = 1203;
    import.minVelocity = 7.5;
    import.maxVelocity = 120.25;
    import.minVelocityRow = 1200;
    import.maxVelocityRow = 3;
    auto f = goodFields();
    // Decimal commas become points (1250,5 gives 1250.5), while a line break, tab, carriage return
    // or control byte in a text field becomes a space, so "Car,\nblue" ends up as "Car, blue".
    f.mass = "1250,5";
    f.pressure = "1,2";
    f.car = "Car,\nblue";
    f.configuration = "roof\tbox";
    f.weather = "dry\r";
    f.road = "asphalt";
    f.tester = "Kim\x01";
    // An empty start time stays empty in slot 2; the date in slot 1 is day.month.year without
    // leading zeros, here 9.3.2005.
    f.time = "";
    const auto h = importer::collectTestParameters(f, import);
    // Slot 15, the dynamic mass, stays empty because collection fills no default; slots 5, 11, 13
    // and 22 onward hold "0".
    const std::array<std::string, 30> want = {
        "A4 runs", "9.3.2005", "", "Car, blue", "Kim ", "0", "1203", "7.5", "120.25", "1200", "3", "0", "0.1", "0",
        "1250.5", "", "1.2", "18", "2.2", "roof box", "dry ", "asphalt", "0", "0", "0", "0", "0", "0", "0", "0"};
    EXPECT_EQ(h, want);
}

TEST(ValidateTestParameters, AllValidAndDefaultDynamicMass)
{
    std::array<bool, 8> flags{};
    auto r = validate(goodFields(), flags);
    EXPECT_TRUE(r.outcome.messages.empty());
    EXPECT_TRUE(importer::allFieldsValid(flags));
    // With mass 1500 and no dynamic mass given, validation writes 1545 into slot 15, and an
    // explicit 0 below is treated the same as empty.
    EXPECT_EQ(r.header[15], "1545");
    auto f = goodFields();
    f.dynmass = "0";
    flags = {};
    EXPECT_EQ(validate(f, flags).header[15], "1545");
}

TEST(ValidateTestParameters, FieldBoundaries)
{
    struct Case {
        // A member pointer lets one table reach any text field of the form.
        std::string importer::ParameterFields::*field;
        const char* text;
        const char* message;  // nullptr: accepted
        Field focus;
    };
    using PF = importer::ParameterFields;
    // Range ends: delta, pressure, temperature and mass are inclusive at both ends, area excludes
    // 0 but allows 10, dynamic mass runs from the vehicle mass to 50000, and time must be
    // two-digit hours 00 to 23, a colon and two-digit minutes, or empty.
    const Case cases[] = {
        {&PF::delta, "0.0001", nullptr, Field::Delta},
        {&PF::delta, "1", nullptr, Field::Delta},
        {&PF::delta, "0.00009", "Please insert sample rate between 0.0001 and 1!", Field::Delta},
        {&PF::delta, "1.5", "Please insert sample rate between 0.0001 and 1!", Field::Delta},
        {&PF::delta, "abc", "Sample rate is not numerical!", Field::Delta},
        {&PF::delta, "", "Sample rate is not numerical!", Field::Delta},
        {&PF::delta, " 1e-1 ", nullptr, Field::Delta},
        {&PF::pressure, "0.8", nullptr, Field::Pressure},
        {&PF::pressure, "1,5", nullptr, Field::Pressure},
        {&PF::pressure, "0.79", "Please insert pressure-value between 0.8 and 1.5!", Field::Pressure},
        {&PF::pressure, "1.51", "Please insert pressure-value between 0.8 and 1.5!", Field::Pressure},
        {&PF::pressure, "x", "Air pressure-value is not numerical!", Field::Pressure},
        {&PF::temperature, "-50", nullptr, Field::Temperature},
        {&PF::temperature, "100", nullptr, Field::Temperature},
        {&PF::temperature, "-50.1", "Please insert temperature-value between -50 and 100!", Field::Temperature},
        {&PF::temperature, "100.1", "Please insert temperature-value between -50 and 100!", Field::Temperature},
        {&PF::temperature, "warm", "Air temperature-value is not numerical!", Field::Temperature},
        {&PF::mass, "100", nullptr, Field::Mass},
        {&PF::mass, "50000", nullptr, Field::Mass},
        {&PF::mass, "99", "Please insert mass-value between 100 and 50000!", Field::Mass},
        {&PF::mass, "50001", "Please insert mass-value between 100 and 50000!", Field::Mass},
        {&PF::mass, "1.5t", "Vehicle mass-value is not numerical!", Field::Mass},
        {&PF::area, "10", nullptr, Field::Area},
        {&PF::area, "0.01", nullptr, Field::Area},
        {&PF::area, "0", "Please insert frontal area-value between 0 and 10!", Field::Area},
        {&PF::area, "10.01", "Please insert frontal area-value between 0 and 10!", Field::Area},
        {&PF::area, "-", "Frontal area-value is not numerical!", Field::Area},
        // Above 0, yet cd = 2k·287.1·(T + 273.15)/(p·100000·A) overflows for an air drag term k
        // of 1 kg/m: 2·287.1·293.15/(1.013E+5·1E-320) is some 1E+318.
        {&PF::area, "1E-320", "Frontal area-value is too small to calculate the drag coefficient!", Field::Area},
        {&PF::area, "1E-300", nullptr, Field::Area},
        {&PF::dynmass, "1500", nullptr, Field::Dynmass},
        {&PF::dynmass, "50000", nullptr, Field::Dynmass},
        {&PF::dynmass, "1400", "Please insert dynamic mass-value between mass-value and 50000!", Field::Dynmass},
        {&PF::dynmass, "60000", "Please insert dynamic mass-value between 100 and 50000!", Field::Dynmass},
        {&PF::dynmass, "heavy", "Dynamic mass-value is not numerical!", Field::Dynmass},
        {&PF::time, "14:30", nullptr, Field::Time},
        {&PF::time, "00:00", nullptr, Field::Time},
        {&PF::time, "23:59", nullptr, Field::Time},
        {&PF::time, "", nullptr, Field::Time},
        {&PF::time, "9:05", "Test start-time is not correct!", Field::Time},
        {&PF::time, "24:00", "Test start-time is not correct!", Field::Time},
        {&PF::time, "12:60", "Test start-time is not correct!", Field::Time},
        {&PF::time, "12.30", "Test start-time is not correct!", Field::Time},
        {&PF::time, "ab:cd", "Test start-time is not correct!", Field::Time},
        {&PF::project, "", "Please insert project name!", Field::Project},
    };
    for (const Case& c : cases) {
        auto f = goodFields();
        f.*c.field = c.text;
        std::array<bool, 8> flags{};
        const auto r = validate(f, flags);
        // An accepted value must leave no message and every flag set.
        if (!c.message) {
            EXPECT_TRUE(r.outcome.messages.empty()) << c.text;
            EXPECT_TRUE(importer::allFieldsValid(flags)) << c.text;
            continue;
        }
        ASSERT_EQ(r.outcome.messages.size(), 1u) << c.text;
        const auto& m = r.outcome.messages[0];
        EXPECT_EQ(m.message.text, c.message) << c.text;
        EXPECT_EQ(m.message.title, "Warning");
        EXPECT_EQ(m.message.icon, platform::Icon::Critical);
        EXPECT_EQ(m.focus, c.focus) << c.text;
        // The selection length depends only on the field: nothing for the project, the five
        // characters of HH:MM for the time, and 20 for every numeric field.
        EXPECT_EQ(m.selectLength, c.focus == Field::Project ? 0 : c.focus == Field::Time ? 5 : 20) << c.text;
        EXPECT_FALSE(importer::allFieldsValid(flags)) << c.text;
        // The outcome carries start-time text only when the failure is on the time field itself.
        EXPECT_EQ(r.outcome.startTimeText.has_value(), c.focus == Field::Time) << c.text;
    }
}

// Where an area overflows cd depends on the air: 2·287.1·373.15/(0.8E+5·1E-308) is 2.68E+308,
// above the largest double (1.797E+308); 2·287.1·223.15/(1.5E+5·1E-308) is 8.54E+307, below it.
TEST(ValidateTestParameters, TheSmallestAreaFollowsPressureAndTemperature)
{
    struct Case {
        const char *pressure, *temperature;
        bool accepted;
    };
    // Low pressure with high temperature pushes cd past the largest double at 1E-308, while high
    // pressure with low temperature keeps it finite.
    for (const Case& c : {Case{"0.8", "100", false}, Case{"1.5", "-50", true}}) {
        auto f = goodFields();
        f.pressure = c.pressure;
        f.temperature = c.temperature;
        f.area = "1E-308";
        std::array<bool, 8> flags{};
        const auto r = validate(f, flags);
        EXPECT_EQ(r.outcome.messages.empty(), c.accepted) << c.pressure;
        EXPECT_EQ(importer::allFieldsValid(flags), c.accepted) << c.pressure;
    }
}

TEST(ValidateTestParameters, StopsAtTheFirstFailureAndFlagsPersist)
{
    auto f = goodFields();
    f.delta = "5";
    f.pressure = "7";
    std::array<bool, 8> flags{};
    // Only the sample-rate error is reported although pressure 7 is also out of range, because
    // validation stops at the first failing field.
    EXPECT_EQ(texts(validate(f, flags).outcome), std::vector<std::string>{"Please insert sample rate between 0.0001 and 1!"});
    f.delta = "0.1";
    // Reusing the same flags, the fixed sample rate now passes and the next failure, the pressure,
    // is reported.
    EXPECT_EQ(texts(validate(f, flags).outcome), std::vector<std::string>{"Please insert pressure-value between 0.8 and 1.5!"});

    // A fresh form with an empty project examines nothing else.
    f = goodFields();
    f.project = "";
    f.delta = "x";
    flags = {};
    // The project check comes first, so the bad delta is never reached.
    EXPECT_EQ(texts(validate(f, flags).outcome), std::vector<std::string>{"Please insert project name!"});

    // Once the area passed, a later press that fails early still runs the dynamic-mass check.
    f = goodFields();
    f.dynmass = "1400";
    flags = {};
    validate(f, flags);
    // flags[6] records the accepted area and flags[7] the refused dynamic mass.
    EXPECT_TRUE(flags[6]);
    EXPECT_FALSE(flags[7]);
    f.delta = "9";
    // The delta failure stops the run early, yet the dynamic-mass check still runs because the
    // area flag stayed set from the previous call, giving two messages in field order.
    EXPECT_EQ(texts(validate(f, flags).outcome),
              (std::vector<std::string>{"Please insert sample rate between 0.0001 and 1!",
                                        "Please insert dynamic mass-value between mass-value and 50000!"}));
    EXPECT_FALSE(importer::allFieldsValid(flags));
}

}  // namespace
