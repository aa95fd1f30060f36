// The command line as the stand-in reads it: what each option sets, and which ones it refuses.
#include <gtest/gtest.h>

#include "exceptions.h"
#include "options.h"

namespace standin_tests {
namespace {

using standin::Options;
using standin::parseOptions;
using standin::ReadValue;

TEST(Options, DefaultsAreTwoChartsAt20And15) {
    const Options o = parseOptions({});
    EXPECT_FALSE(o.registerProgId);
    EXPECT_EQ(o.charts, 2);
    EXPECT_EQ(o.rotations, (std::vector<int>{20, 20}));
    EXPECT_EQ(o.elevations, (std::vector<int>{15, 15}));
    EXPECT_EQ(o.window.x, 0);
    EXPECT_EQ(o.window.width, 640);
    EXPECT_EQ(o.window.height, 480);
    EXPECT_EQ(o.exitAfterMs, 0);
    EXPECT_FALSE(o.paintWhenAsked);
}

TEST(Options, EveryOptionIsRead) {
    // Takes the ends of the angle ranges on purpose: 360 for rotation, -90 and 90 for elevation.
    // BadOnesAreRefused tries 361 and -91, so the two tests together pin the limits.
    const Options o = parseOptions({L"--register",
                                    L"--charts",
                                    L"3",
                                    L"--rotation",
                                    L"10,360",
                                    L"--elevation",
                                    L"-90,0,90",
                                    L"--read",
                                    L"*:Elevation=r8:2.5",
                                    L"--refuse-puts",
                                    L"--delay-ms",
                                    L"40",
                                    L"--paint-ms",
                                    L"70",
                                    L"--paint-when-asked",
                                    L"--reject-calls",
                                    L"4",
                                    L"--window",
                                    L"-5,6,70,80",
                                    L"--borderless",
                                    L"--log",
                                    L"C:\\a b\\log.txt",
                                    L"--ready",
                                    L"r.txt",
                                    L"--foreground",
                                    L"--exit-after-ms",
                                    L"900",
                                    L"--no-chart",
                                    L"2=nothing",
                                    L"--no-chart",
                                    L"1=EMPTY",
                                    L"--hang-in",
                                    L"rotation",
                                    L"--deferred-error",
                                    L"PUT:elevation"});
    EXPECT_TRUE(o.registerProgId);
    EXPECT_EQ(o.charts, 3);
    EXPECT_EQ(o.rotations, (std::vector<int>{10, 360, 20}));  // the missing one defaults
    EXPECT_EQ(o.elevations, (std::vector<int>{-90, 0, 90}));
    ASSERT_EQ(o.reads.size(), 1u);
    // Chart 0 stands for the star, meaning every chart. It cannot be typed as a number:
    // 0:Rotation=null is refused below.
    EXPECT_EQ(o.reads[0].chart, 0);
    EXPECT_EQ(o.reads[0].property, standin::ChartProperty::Elevation);
    EXPECT_EQ(o.reads[0].value.kind, ReadValue::Kind::R8);
    EXPECT_EQ(o.reads[0].value.number, 2.5);
    EXPECT_TRUE(o.refusePuts);
    EXPECT_EQ(o.delayMs, 40);
    EXPECT_EQ(o.paintMs, 70);
    EXPECT_TRUE(o.paintWhenAsked);
    EXPECT_EQ(o.rejectCalls, 4);
    // A window may start left of the screen's origin, so a negative x is kept, but a width of 0 is
    // refused below.
    EXPECT_EQ(o.window.x, -5);
    EXPECT_EQ(o.window.y, 6);
    EXPECT_EQ(o.window.width, 70);
    EXPECT_EQ(o.window.height, 80);
    EXPECT_TRUE(o.borderless);
    EXPECT_EQ(o.logPath, L"C:\\a b\\log.txt");
    EXPECT_EQ(o.readyPath, L"r.txt");
    EXPECT_TRUE(o.foreground);
    EXPECT_EQ(o.exitAfterMs, 900);
    // Entries stay in command-line order and are not sorted by chart: chart 2 was given first. The
    // value words are read whatever their case, as EMPTY shows.
    ASSERT_EQ(o.noCharts.size(), 2u);
    EXPECT_EQ(o.noCharts[0].chart, 2);
    EXPECT_EQ(o.noCharts[0].value, standin::NoChart::NullDispatch);
    EXPECT_EQ(o.noCharts[1].chart, 1);
    EXPECT_EQ(o.noCharts[1].value, standin::NoChart::Empty);
    EXPECT_EQ(o.hangIn, L"Rotation");  // the member's own spelling
    // The text splits at the colon into the kind of call and the member, both read whatever their
    // case: PUT sets put, and elevation becomes Elevation.
    EXPECT_EQ(o.deferredError.member, L"Elevation");
    EXPECT_TRUE(o.deferredError.put);
}

TEST(Options, AnglesBeyondTheChartCountAreIgnored) {
    // The rotations come before the chart count here, so the list can be cut to size only after
    // the whole line is read: 1,2,3 with one chart leaves 1.
    const Options o = parseOptions({L"--rotation", L"1,2,3", L"--charts", L"1"});
    EXPECT_EQ(o.rotations, (std::vector<int>{1}));
}

TEST(Options, BadOnesAreRefused) {
    // Each row is a whole command line with one thing wrong: an unknown option, a missing value, a
    // number out of range or not whole, a list with a gap or too many items, or an unknown word.
    // Numbers must be used up to their last character, so r8:1x is refused and not read as 1. An
    // exit time of 0 is refused too, so the default 0 can only mean that the option was not given.
    const std::vector<std::vector<std::wstring>> bad = {
        {L"--bogus"},
        {L"--charts"},
        {L"--charts", L"4"},
        {L"--charts", L"-1"},
        {L"--charts", L"two"},
        {L"--rotation", L"361"},
        {L"--rotation", L"1,2,3,4"},
        {L"--rotation", L"1,,2"},
        {L"--elevation", L"-91"},
        {L"--elevation", L"10.5"},
        {L"--delay-ms", L"-1"},
        {L"--paint-ms", L"-1"},
        {L"--paint-ms", L"600001"},
        {L"--reject-calls", L"-1"},
        {L"--reject-calls", L"many"},
        {L"--window", L"1,2,3"},
        {L"--window", L"0,0,0,10"},
        {L"--exit-after-ms", L"0"},
        {L"--read", L"1:Rotation"},
        {L"--read", L"0:Rotation=null"},
        {L"--read", L"1:Rotation=r8:"},
        {L"--read", L"1:Rotation=r8:1x"},
        {L"--log"},
        {L"--no-chart", L"4=empty"},
        {L"--no-chart", L"1=zero"},
        {L"--no-chart", L"1"},
        {L"--hang-in", L"Colour"},
        {L"--hang-in"},
        {L"--deferred-error", L"Rotation"},
        {L"--deferred-error", L"call:Rotation"},
        {L"--deferred-error", L"get:Colour"},
    };
    for (const auto& args : bad) {
        // The failure message names the option alone. Copying it character by character into a
        // narrow string works because option names are plain ASCII.
        EXPECT_THROW(parseOptions(args), ocutwin::EConvertError)
            << std::string(args.front().begin(), args.front().end());
    }
}

TEST(ReadOverrideText, ValuesOfEachKind) {
    struct Case {
        const char* text;
        int chart;
        ReadValue::Kind kind;
        double number;
        const wchar_t* bstr;
    };
    // Only the first colon after the equals sign separates the kind from the value, so bstr:a:b=c
    // gives the text a:b=c. A bstr may end right after its colon, while r8 needs a number there.
    const Case cases[] = {
        {"1:Rotation=r8:20.5", 1, ReadValue::Kind::R8, 20.5, L""},
        {"2:elevation=R8:3e10", 2, ReadValue::Kind::R8, 3e10, L""},
        {"*:Rotation=bstr:a:b=c", 0, ReadValue::Kind::Bstr, 0, L"a:b=c"},
        {"3:Rotation=bstr:", 3, ReadValue::Kind::Bstr, 0, L""},
        {"1:Rotation=null", 1, ReadValue::Kind::Null, 0, L""},
        {"1:Rotation=empty", 1, ReadValue::Kind::Empty, 0, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = standin::parseReadOverride(c.text);
        EXPECT_EQ(read.chart, c.chart);
        EXPECT_EQ(read.value.kind, c.kind);
        // Number and text are compared for every kind, so a value that has no number must leave it
        // at 0.
        EXPECT_EQ(read.value.number, c.number);
        EXPECT_EQ(read.value.text, c.bstr);
    }
}

}  // namespace
}  // namespace standin_tests
