// The object path from another process, as the program walks it: names, values, puts, the
// exact log lines, and a fresh wrapper per get.
#include <gtest/gtest.h>

#include <algorithm>

#include "dispatch_client.h"
#include "standin_process.h"

namespace standin_tests {
namespace {

using ocutwin::testing::StandinProcess;

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class ObjectPath : public ::testing::Test {
  protected:
    const ocutwin::ComInit apartment_;
    // The four angles differ from each other and from the defaults of 20 and 15, so an answer from
    // the wrong chart, the wrong property or an ignored option cannot pass.
    StandinProcess standin_{{L"--rotation", L"30,40", L"--elevation", L"10,-5"}};
    ComPtr<IDispatch> app_ = attachApplication();
};

TEST_F(ObjectPath, ReadsEachChartsAnglesAsDoubles) {
    struct Case {
        int chart;
        double rotation;
        double elevation;
    };
    for (const Case c : {Case{1, 30, 10}, Case{2, 40, -5}}) {
        SCOPED_TRACE(c.chart);
        const auto chart = chartOf(app_.Get(), c.chart);
        CallResult rotation = get(chart.Get(), L"Rotation");
        ASSERT_EQ(rotation.hr, S_OK);
        // The type is asserted before V_R8 because that macro reads the union without a check: an
        // integer answer would be read as the bits of a double.
        ASSERT_EQ(V_VT(&rotation.value.get()), VT_R8);
        EXPECT_EQ(V_R8(&rotation.value.get()), c.rotation);
        CallResult elevation = get(chart.Get(), L"Elevation");
        ASSERT_EQ(elevation.hr, S_OK);
        ASSERT_EQ(V_VT(&elevation.value.get()), VT_R8);
        EXPECT_EQ(V_R8(&elevation.value.get()), c.elevation);
    }
}

TEST_F(ObjectPath, PutStoresTheAngleOfThatChartOnly) {
    const auto chart2 = chartOf(app_.Get(), 2);
    ASSERT_EQ(put(chart2.Get(), L"Rotation", Arg::i4(45)).hr, S_OK);
    ASSERT_EQ(put(chart2.Get(), L"Elevation", Arg::i4(-30)).hr, S_OK);
    CallResult r2 = get(chart2.Get(), L"Rotation");
    CallResult e2 = get(chart2.Get(), L"Elevation");
    EXPECT_EQ(V_R8(&r2.value.get()), 45);
    EXPECT_EQ(V_R8(&e2.value.get()), -30);
    // Another wrapper of the same chart sees it; chart 1 keeps its angles.
    CallResult again = get(chartOf(app_.Get(), 2).Get(), L"Rotation");
    EXPECT_EQ(V_R8(&again.value.get()), 45);
    CallResult r1 = get(chartOf(app_.Get(), 1).Get(), L"Rotation");
    EXPECT_EQ(V_R8(&r1.value.get()), 30);
    // An accepted put logs both angles of its chart. The rotation put therefore still shows the
    // starting elevation, 45 and -5, and the elevation put then shows 45 and -30.
    const auto lines = standin_.logLines();
    EXPECT_TRUE(hasLine(lines, "angles chart=2 rotation=45 elevation=-5")) << standin_.log();
    EXPECT_TRUE(hasLine(lines, "angles chart=2 rotation=45 elevation=-30")) << standin_.log();
}

}  // namespace
}  // namespace standin_tests

namespace standin_tests {
namespace {

using ocutwin::testing::StandinProcess;

class CallLogLines : public ::testing::Test {
  protected:
    // Reads the log afresh at each call and looks for one equal line, so it proves that a line is
    // there but not where it stands or how often.
    bool logged(const std::string& line) const {
        const auto lines = standin_.logLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    const ocutwin::ComInit apartment_;
    StandinProcess standin_;
    ComPtr<IDispatch> app_ = attachApplication();
};

TEST_F(CallLogLines, RecordNamesAndInvokesExactly) {
    DISPID activeSheet = 0;
    ASSERT_EQ(idOf(app_.Get(), L"ActiveSheet", activeSheet), S_OK);
    const auto sheet = getObject(app_.Get(), L"ActiveSheet");
    DISPID chartObjects = 0;
    ASSERT_EQ(idOf(sheet.Get(), L"ChartObjects", chartObjects), S_OK);
    // Index 2 keeps two numbers apart in the log: chart=2 is the chart's place on the sheet, while
    // Chart#1 is the first Chart wrapper handed out.
    const auto chartObject = getObject(sheet.Get(), L"ChartObjects", 2);
    const auto chart = getObject(chartObject.Get(), L"Chart");
    DISPID rotation = 0;
    ASSERT_EQ(idOf(chart.Get(), L"Rotation", rotation), S_OK);
    ASSERT_EQ(put(chart.Get(), L"Rotation", Arg::i4(30)).hr, S_OK);
    ASSERT_EQ(put(chart.Get(), L"Rotation", Arg::r8(20.5)).hr, S_OK);
    // With two charts, index 3 passes the name lookup and fails in Invoke, so its error is on an
    // invoke line. The unknown name below fails in the lookup, so its error is on a names line.
    ASSERT_EQ(get(sheet.Get(), L"ChartObjects", argList(Arg::i4(3))).hr, DISP_E_EXCEPTION);
    ASSERT_EQ(get(chart.Get(), L"Colour").hr, DISP_E_UNKNOWNNAME);

    const std::string d = std::to_string(activeSheet);
    const std::string c = std::to_string(chartObjects);
    const std::string r = std::to_string(rotation);
    // A get is logged with flags=2 (DISPATCH_PROPERTYGET) and a put with flags=4
    // (DISPATCH_PROPERTYPUT), whose single argument must be named DISPID_PROPERTYPUT, the -3 here.
    for (const std::string& line : std::vector<std::string>{
             "names obj=Application#1 names=ActiveSheet count=1 lcid=2048 hr=0x00000000",
             "invoke obj=Application#1 dispid=" + d +
                 " member=ActiveSheet flags=2 lcid=2048 argc=0 args=- named=- hr=0x00000000",
             "invoke obj=Worksheet#1 dispid=" + c +
                 " member=ChartObjects flags=2 lcid=2048 argc=1 args=VT_I4:2 named=- "
                 "hr=0x00000000",
             "invoke obj=Chart#1 dispid=" + r +
                 " member=Rotation flags=4 lcid=2048 argc=1 args=VT_I4:30 named=-3 "
                 "hr=0x00000000",
             "angles chart=2 rotation=30 elevation=15",
             // 20.5 is coerced as a real server does: to the even neighbour.
             "invoke obj=Chart#1 dispid=" + r +
                 " member=Rotation flags=4 lcid=2048 argc=1 args=VT_R8:20.5 named=-3 "
                 "hr=0x00000000",
             "angles chart=2 rotation=20 elevation=15",
             "invoke obj=Worksheet#1 dispid=" + c +
                 " member=ChartObjects flags=2 lcid=2048 argc=1 args=VT_I4:3 named=- "
                 "hr=0x80020009",
             "names obj=Chart#1 names=Colour count=1 lcid=2048 hr=0x80020006",
         }) {
        EXPECT_TRUE(logged(line)) << line << "\n" << standin_.log();
    }
}

TEST_F(CallLogLines, ShowArgumentsInReceivedOrderAndTheCallersLocale) {
    const auto sheet = getObject(app_.Get(), L"ActiveSheet");
    DISPID id = 0;
    ASSERT_EQ(idOf(sheet.Get(), L"ChartObjects", id), S_OK);
    Arg first = Arg::i4(1);
    Arg second = Arg::bstr(L"x");
    // IDispatch takes arguments last first, so the call (1, "x") puts "x" at index 0, and the log
    // shows them in that received order. These are plain copies of the VARIANTs: the two Args
    // still own the string and must outlive the call.
    VARIANT rgvarg[2] = {second.v.get(), first.v.get()};
    DISPPARAMS params{rgvarg, nullptr, 2, 0};
    Variant result;
    // Invoke is called directly to choose the locale: 1033 differs from the 2048 of the other
    // calls, so the logged lcid must come from the caller. The two flags, 2 and 1, are logged as
    // 3.
    EXPECT_EQ(sheet->Invoke(id, IID_NULL, 1033, DISPATCH_PROPERTYGET | DISPATCH_METHOD, &params,
                            result.put(), nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);
    const std::string line = "invoke obj=Worksheet#1 dispid=" + std::to_string(id) +
                             " member=ChartObjects flags=3 lcid=1033 argc=2 args=VT_BSTR:x,"
                             "VT_I4:1 named=- hr=0x8002000E";
    EXPECT_TRUE(logged(line)) << line << "\n" << standin_.log();
}

TEST_F(CallLogLines, MarkAnUnknownDispatchIdWithAQuestionMark) {
    DISPPARAMS params{};
    Variant result;
    // The id is made up and goes straight to Invoke, since a name lookup would never hand it out.
    EXPECT_EQ(app_->Invoke(777, IID_NULL, 2048, DISPATCH_PROPERTYGET, &params, result.put(),
                           nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    const std::string line =
        "invoke obj=Application#1 dispid=777 member=? flags=2 lcid=2048 argc=0 args=- named=- "
        "hr=0x80020003";
    EXPECT_TRUE(logged(line)) << standin_.log();
}

// "Chart" of a chart object told to have none answers a value that holds no object.
TEST(NoChart, AnswersAValueThatHoldsNoObject) {
    const ocutwin::ComInit apartment;
    StandinProcess standin({L"--charts", L"3", L"--no-chart", L"1=empty", L"--no-chart", L"2=null",
                            L"--no-chart", L"3=nothing"});
    const auto app = attachApplication();
    const auto sheet = getObject(app.Get(), L"ActiveSheet");
    // Indexed by chart - 1, in step with the options above: empty, null, nothing.
    const VARTYPE expected[] = {VT_EMPTY, VT_NULL, VT_DISPATCH};
    for (int chart = 1; chart <= 3; ++chart) {
        const auto chartObject = getObject(sheet.Get(), L"ChartObjects", chart);
        const CallResult r = get(chartObject.Get(), L"Chart");
        EXPECT_EQ(r.hr, S_OK) << chart;
        EXPECT_EQ(V_VT(&r.value.get()), expected[chart - 1]) << chart;
        // The third form has the type of an object but a null pointer, so neither S_OK nor the
        // type tells a client that there is a chart to call.
        if (V_VT(&r.value.get()) == VT_DISPATCH) {
            EXPECT_EQ(V_DISPATCH(&r.value.get()), nullptr);
        }
    }
}

TEST(MemberNames, AreFoundWhateverTheirCase) {
    const ocutwin::ComInit apartment;
    StandinProcess standin;
    const auto app = attachApplication();
    DISPID expected = 0;
    // The id of the proper spelling is the reference: the other spellings must give the same id,
    // not merely succeed.
    ASSERT_EQ(idOf(app.Get(), L"ActiveSheet", expected), S_OK);
    for (const wchar_t* name : {L"activesheet", L"ACTIVESHEET", L"aCtIvEsHeEt"}) {
        DISPID id = 0;
        EXPECT_EQ(idOf(app.Get(), name, id), S_OK);
        EXPECT_EQ(id, expected);
    }
    const auto chart = chartOf(app.Get(), 1);
    CallResult r = get(chart.Get(), L"rotation");
    EXPECT_EQ(r.hr, S_OK);
    EXPECT_EQ(V_VT(&r.value.get()), VT_R8);
}

TEST(Wrappers, AreFreshOnEveryGet) {
    const ocutwin::ComInit apartment;
    StandinProcess standin;
    const auto app = attachApplication();
    const int baseline = standin.liveObjects();
    const auto first = getObject(app.Get(), L"ActiveSheet");
    const auto second = getObject(app.Get(), L"ActiveSheet");
    // Two gets of the same sheet add two live objects. Both pointers must still be held here, as
    // releasing one would lower the count.
    EXPECT_EQ(standin.liveObjects(), baseline + 2);
    DISPID id = 0;
    ASSERT_EQ(idOf(first.Get(), L"ChartObjects", id), S_OK);
    ASSERT_EQ(idOf(second.Get(), L"ChartObjects", id), S_OK);
    const auto lines = standin.logLines();
    // The same lookup through each pointer is logged under its own number, so the second get did
    // not hand back the first wrapper.
    for (const char* line :
         {"names obj=Worksheet#1 names=ChartObjects count=1 lcid=2048 hr=0x00000000",
          "names obj=Worksheet#2 names=ChartObjects count=1 lcid=2048 hr=0x00000000"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
}

}  // namespace
}  // namespace standin_tests
