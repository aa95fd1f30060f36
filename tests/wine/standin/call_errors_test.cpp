// Every way a call can be refused, and that a refused put leaves the angles alone.
#include <gtest/gtest.h>

#include <functional>

#include "dispatch_client.h"
#include "standin_process.h"

namespace standin_tests {
namespace {

using ocutwin::testing::StandinProcess;

class CallErrors : public ::testing::Test {
  protected:
    CallResult chartObjects(std::vector<Arg> args) {
        return get(sheet_.Get(), L"ChartObjects", std::move(args));
    }
    // Reads the property back through a new call. Anything but a VT_R8 gives -1000, which lies
    // outside both angle ranges and so fails every comparison made with it here.
    double stored(const wchar_t* name) {
        CallResult r = get(chart_.Get(), name);
        return V_VT(&r.value.get()) == VT_R8 ? V_R8(&r.value.get()) : -1000;
    }

    // The order of these members matters. COM has to be ready before the first interface pointer
    // is fetched, and the process must be running before attachApplication looks for it.
    // Destruction runs backwards, so chart_, sheet_ and app_ are let go before the process and the
    // apartment.
    const ocutwin::ComInit apartment_;
    StandinProcess standin_;  // two charts, rotation 20, elevation 15
    ComPtr<IDispatch> app_ = attachApplication();
    ComPtr<IDispatch> sheet_ = getObject(app_.Get(), L"ActiveSheet");
    ComPtr<IDispatch> chart_ = chartOf(app_.Get(), 1);
};

struct ErrorCase {
    const char* what;
    std::function<CallResult(CallErrors&, IDispatch* app, IDispatch* sheet, IDispatch* chart)> run;
    HRESULT expected;
    bool described;  // DISP_E_EXCEPTION with description and source
    UINT argError;   // checked when not ~0u
};

TEST_F(CallErrors, AreAnsweredWithTheRightCode) {
    const auto args = [](auto... a) { return argList(std::move(a)...); };
    const ErrorCase cases[] = {
        {"ChartObjects(0)",
         [&](CallErrors&, IDispatch*, IDispatch* s, IDispatch*) {
             // Chart indexes start at 1, so 0 falls just below the range.
             return get(s, L"ChartObjects", args(Arg::i4(0)));
         },
         DISP_E_EXCEPTION, true, ~0u},
        {"ChartObjects(3) with two charts",
         [&](CallErrors&, IDispatch*, IDispatch* s, IDispatch*) {
             return get(s, L"ChartObjects", args(Arg::i4(3)));
         },
         DISP_E_EXCEPTION, true, ~0u},
        {"Rotation = 400",
         [](CallErrors&, IDispatch*, IDispatch*, IDispatch* c) {
             return put(c, L"Rotation", Arg::i4(400));
         },
         DISP_E_EXCEPTION, true, ~0u},
        {"Rotation = 361",
         [](CallErrors&, IDispatch*, IDispatch*, IDispatch* c) {
             // The nearest whole number above the accepted 0 to 360.
             return put(c, L"Rotation", Arg::i4(361));
         },
         DISP_E_EXCEPTION, true, ~0u},
        {"Rotation = -1",
         [](CallErrors&, IDispatch*, IDispatch*, IDispatch* c) {
             return put(c, L"Rotation", Arg::i4(-1));
         },
         DISP_E_EXCEPTION, true, ~0u},
        {"Elevation = -91",
         [](CallErrors&, IDispatch*, IDispatch*, IDispatch* c) {
             return put(c, L"Elevation", Arg::i4(-91));
         },
         DISP_E_EXCEPTION, true, ~0u},
        {"Elevation = 91",
         [](CallErrors&, IDispatch*, IDispatch*, IDispatch* c) {
             return put(c, L"Elevation", Arg::i4(91));
         },
         DISP_E_EXCEPTION, true, ~0u},
        {"unknown name",
         [](CallErrors&, IDispatch* a, IDispatch*, IDispatch*) {
             return get(a, L"ActiveWorkbook");
         },
         DISP_E_UNKNOWNNAME, false, ~0u},
        {"ChartObjects without index",
         [](CallErrors&, IDispatch*, IDispatch* s, IDispatch*) { return get(s, L"ChartObjects"); },
         DISP_E_BADPARAMCOUNT, false, ~0u},
        {"ActiveSheet with an argument",
         [&](CallErrors&, IDispatch* a, IDispatch*, IDispatch*) {
             return get(a, L"ActiveSheet", args(Arg::i4(1)));
         },
         DISP_E_BADPARAMCOUNT, false, ~0u},
        {"Rotation put with two values",
         [&](CallErrors&, IDispatch*, IDispatch*, IDispatch* c) {
             // call reverses the list, so rgvarg is {2, 1} with cNamedArgs 1: the named value is
             // 2, and the 1 is left over as a positional argument that a put of Rotation does not
             // take.
             return call(c, L"Rotation", DISPATCH_PROPERTYPUT, args(Arg::i4(1), Arg::i4(2)),
                         {DISPID_PROPERTYPUT});
         },
         DISP_E_BADPARAMCOUNT, false, ~0u},
        {"ChartObjects(\"abc\")",
         [&](CallErrors&, IDispatch*, IDispatch* s, IDispatch*) {
             // The argument count is right and only the conversion to a number fails, so the
             // answer also names the argument at fault: 0, its index in rgvarg.
             return get(s, L"ChartObjects", args(Arg::bstr(L"abc")));
         },
         DISP_E_TYPEMISMATCH, false, 0},
        {"Rotation = \"abc\"",
         [](CallErrors&, IDispatch*, IDispatch*, IDispatch* c) {
             return put(c, L"Rotation", Arg::bstr(L"abc"));
         },
         DISP_E_TYPEMISMATCH, false, 0},
        {"Elevation = null",
         [](CallErrors&, IDispatch*, IDispatch*, IDispatch* c) {
             return put(c, L"Elevation", Arg::null());
         },
         DISP_E_TYPEMISMATCH, false, 0},
        {"put without DISPID_PROPERTYPUT",
         [&](CallErrors&, IDispatch*, IDispatch*, IDispatch* c) {
             // Sends the new value with cNamedArgs 0. put adds the DISPID_PROPERTYPUT name by
             // itself, so this row has to go through call.
             return call(c, L"Rotation", DISPATCH_PROPERTYPUT, args(Arg::i4(30)), {});
         },
         DISP_E_PARAMNOTOPTIONAL, false, ~0u},
        {"get of a property with DISPATCH_METHOD only",
         [](CallErrors&, IDispatch*, IDispatch*, IDispatch* c) {
             return call(c, L"Rotation", DISPATCH_METHOD);
         },
         DISP_E_MEMBERNOTFOUND, false, ~0u},
        {"put of the read-only ActiveSheet",
         [](CallErrors&, IDispatch* a, IDispatch*, IDispatch*) {
             return put(a, L"ActiveSheet", Arg::i4(1));
         },
         DISP_E_MEMBERNOTFOUND, false, ~0u},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        CallResult r = c.run(*this, app_.Get(), sheet_.Get(), chart_.Get());
        // Compared as hex text so that a failure prints 0x80020009 rather than a negative decimal
        // number.
        EXPECT_EQ(hex(r.hr), hex(c.expected));
        if (c.described) {
            EXPECT_FALSE(r.description.empty());
            EXPECT_FALSE(r.source.empty());
        }
        if (c.argError != ~0u) {
            EXPECT_EQ(r.argError, c.argError);
        }
    }
    // None of the refused puts reached the chart.
    EXPECT_EQ(stored(L"Rotation"), 20);
    EXPECT_EQ(stored(L"Elevation"), 15);
}

// The chosen call fails with nothing in the record but the fill-in, whatever its arguments;
// every other call, and the same member's other direction, answers as ever.
TEST_F(CallErrors, TheChosenCallFailsWithADeferredErrorUntilItIsTurnedOff) {
    ASSERT_TRUE(standin_.command("deferred-error put:rotation"));
    // 30 is in range and would otherwise be stored; 400 would otherwise be refused with a
    // description, as in the table above. Both must come back without one, so the chosen failure
    // takes precedence over the range check.
    for (int value : {30, 400}) {
        SCOPED_TRACE(value);
        const CallResult refused = put(chart_.Get(), L"Rotation", Arg::i4(value));
        EXPECT_EQ(hex(refused.hr), hex(DISP_E_EXCEPTION));
        EXPECT_TRUE(refused.description.empty());
        EXPECT_TRUE(refused.source.empty());
        // COM passes the server's address on as it stands.
        EXPECT_TRUE(refused.deferredFillIn);
    }
    EXPECT_EQ(stored(L"Rotation"), 20);
    EXPECT_EQ(hex(put(chart_.Get(), L"Elevation", Arg::i4(30)).hr), hex(S_OK));
    EXPECT_EQ(stored(L"Elevation"), 30);

    // Choosing a new call replaces the earlier choice: the put of Rotation that failed above
    // succeeds below, with no "off" in between.
    ASSERT_TRUE(standin_.command("deferred-error get:ActiveSheet"));
    EXPECT_EQ(hex(get(app_.Get(), L"ActiveSheet").hr), hex(DISP_E_EXCEPTION));
    EXPECT_EQ(hex(put(chart_.Get(), L"Rotation", Arg::i4(40)).hr), hex(S_OK));

    ASSERT_TRUE(standin_.command("deferred-error off"));
    EXPECT_EQ(hex(get(app_.Get(), L"ActiveSheet").hr), hex(S_OK));
    EXPECT_EQ(stored(L"Rotation"), 40);
}

// The other side of the refusals: 0, 360, -90 and 90 are stored unchanged, while -1, 361, -91 and
// 91 are refused in the table above.
TEST_F(CallErrors, RangeEndsAreAccepted) {
    struct Case {
        const wchar_t* name;
        int value;
    };
    for (const Case c : {Case{L"Rotation", 0}, Case{L"Rotation", 360}, Case{L"Elevation", -90},
                         Case{L"Elevation", 90}}) {
        EXPECT_EQ(put(chart_.Get(), c.name, Arg::i4(c.value)).hr, S_OK) << c.value;
        EXPECT_EQ(stored(c.name), c.value);
    }
}

TEST_F(CallErrors, CoercibleValuesAreAcceptedAsAServerCoerces) {
    struct Case {
        const char* what;
        std::function<Arg()> value;
        double stored;
    };
    // Halves go to the nearest even number: 20.5 becomes 20 and 21.5 becomes 22. Rounding halves
    // up would give 21 for the first, and cutting off the fraction would give 21 for the second,
    // so the two rows together rule out both.
    const Case cases[] = {
        {"VT_I2 50", [] { return Arg::i2(50); }, 50},
        {"VT_R8 20.5", [] { return Arg::r8(20.5); }, 20},
        {"VT_R8 21.5", [] { return Arg::r8(21.5); }, 22},
        {"VT_BSTR 33", [] { return Arg::bstr(L"33"); }, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(put(chart_.Get(), L"Rotation", c.value()).hr, S_OK);
        EXPECT_EQ(stored(L"Rotation"), c.stored);
    }
}

TEST_F(CallErrors, ParameterNamesAreUnknown) {
    // GetIDsOfNames takes the member name first and its parameter names after it.
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"ChartObjects"), const_cast<LPOLESTR>(L"Index")};
    DISPID ids[2] = {0, 0};
    // One unresolved name fails the whole call, yet ids is still filled in: the member keeps its
    // id and only the parameter gets DISPID_UNKNOWN. Starting at 0 shows that the server wrote the
    // second entry.
    EXPECT_EQ(sheet_->GetIDsOfNames(IID_NULL, names, 2, kLocale, ids), DISP_E_UNKNOWNNAME);
    EXPECT_NE(ids[0], DISPID_UNKNOWN);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);
}

// With no charts the sheet itself is still there, or getObject would throw; only index 1, valid in
// the other tests, is refused.
TEST(NoCharts, SheetHasNoChartObjectAtAll) {
    const ocutwin::ComInit apartment;
    StandinProcess standin({L"--charts", L"0"});
    const auto app = attachApplication();
    const auto sheet = getObject(app.Get(), L"ActiveSheet");
    EXPECT_EQ(get(sheet.Get(), L"ChartObjects", argList(Arg::i4(1))).hr, DISP_E_EXCEPTION);
}

TEST(ThreeCharts, ThirdChartIsThere) {
    const ocutwin::ComInit apartment;
    // The list gives one rotation for each chart in order, so chart 3 gets 7. Three different
    // values make a mix-up of indexes visible.
    StandinProcess standin({L"--charts", L"3", L"--rotation", L"5,6,7"});
    const auto app = attachApplication();
    CallResult r = get(chartOf(app.Get(), 3).Get(), L"Rotation");
    EXPECT_EQ(V_R8(&r.value.get()), 7);
}

}  // namespace
}  // namespace standin_tests
