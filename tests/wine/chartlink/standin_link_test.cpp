// The link against the stand-in spreadsheet in a process of its own: the object path, what the
// server received, its refusals, the integer conversion of what it returns, and references
// given back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "chart_link.h"
#include "chart_link_adapter.h"
#include "class_name_key.h"
#include "exceptions.h"
#include "link_test_support.h"
#include "standin_log.h"
#include "standin_process.h"

namespace ocutwin::test {
namespace {

using ocutwin::testing::kStandinClassId;
using ocutwin::testing::StandinProcess;

const std::string className = "Excel.Application";

// The server's own description of a failing get with one index or put of one value, asked for
// directly, so that a test can show it is not what the link reports.
std::string serverDescription(const OleVariant& object, const wchar_t* name, WORD flags,
                              std::int32_t value) {
    // Reads the pointer directly, so object must hold a plain VT_DISPATCH, not a by-reference
    // variant.
    IDispatch* dispatch = object.get().pdispVal;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = 0;
    if (FAILED(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id))) return {};
    OleVariant argument(value);
    // A property put has to name its value argument DISPID_PROPERTYPUT, which is -3; a get passes
    // its index unnamed.
    DISPID named[] = {DISPID_PROPERTYPUT};
    const bool put = flags == DISPATCH_PROPERTYPUT;
    DISPPARAMS params{argument.argument(), put ? named : nullptr, 1, put ? 1u : 0u};
    OleVariant result;
    EXCEPINFO info{};
    const HRESULT hr = dispatch->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, flags, &params,
                                        put ? nullptr : result.put(), &info, nullptr);
    std::string description;
    // Any other outcome leaves the text empty, and the callers assert that it is not, so a call
    // that unexpectedly succeeds cannot pass unnoticed.
    if (hr == DISP_E_EXCEPTION && info.bstrDescription) {
        const std::wstring wide(info.bstrDescription);
        description.assign(wide.begin(), wide.end());  // the stand-in's texts are ASCII
    }
    // The caller of Invoke owns these strings. SysFreeString accepts null, so fields left unset
    // need no check.
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    return description;
}

OleVariant chartNumber(const OleVariant& sheet, std::int32_t n) {
    // The chart object in between is a temporary, released as soon as its chart has been fetched.
    return ChartLink::get(ChartLink::get(sheet, "ChartObjects", n), "Chart");
}

// Releases reach the server through COM; give them a moment to arrive.
int liveObjectsSettled(StandinProcess& standin, int expected) {
    int live = standin.liveObjects();
    // Waits at most 100 times 20 ms, about 2 seconds, and then returns the last count seen. It
    // reports no failure itself, so the caller must compare the result.
    for (int i = 0; i < 100 && live != expected; ++i) {
        Sleep(20);
        live = standin.liveObjects();
    }
    return live;
}

class StandinLinkTest : public ComTest {};

TEST_F(StandinLinkTest, AttachWithoutARunningServerRaisesWhatGetActiveObjectReturned) {
    // Registers the class name so that the lookup succeeds and the failure can only come from
    // asking for the active object.
    const ClassNameKey key(L"Excel.Application", kStandinClassId);
    ASSERT_TRUE(key.written());
    CLSID id{};
    ASSERT_EQ(CLSIDFromProgID(L"Excel.Application", &id), S_OK);
    ComPtr<IUnknown> none;
    // The expected code is taken from the system at run time, so the test does not depend on which
    // failure this platform reports.
    const HRESULT expected = GetActiveObject(id, nullptr, none.ReleaseAndGetAddressOf());
    ASSERT_TRUE(FAILED(expected)) << "something is registered as active";

    OleVariant application;
    try {
        application = ChartLink::attach(className);
        ADD_FAILURE() << "attached to nothing";
    } catch (const EOleSysError& error) {
        EXPECT_EQ(error.errorCode(), expected);
        EXPECT_EQ(error.message(), expectedOleMessage(expected));
        EXPECT_EQ(error.helpContext(), 0);
        ::testing::Test::RecordProperty("message", error.message());
    }
    // The exception leaves before the assignment, so the variable keeps its empty value.
    EXPECT_TRUE(application.empty());
}

TEST_F(StandinLinkTest, AttachToAnUnknownClassNameRaisesWhatTheLookupReturned) {
    CLSID id{};
    // Here the class name has no registration, so attaching already fails at the lookup, one step
    // before the case above.
    const HRESULT expected = CLSIDFromProgID(L"Ocutwin.NoSuchClass", &id);
    ASSERT_TRUE(FAILED(expected));
    try {
        ChartLink::attach("Ocutwin.NoSuchClass");
        ADD_FAILURE() << "attached to nothing";
    } catch (const EOleSysError& error) {
        EXPECT_EQ(error.errorCode(), expected);
        EXPECT_EQ(error.message(), expectedOleMessage(expected));
    }
}

// One expected call in the log's own notation. Flag 2 is a property get and 4 a property put, a
// dash means none, and the named argument -3 is DISPID_PROPERTYPUT.
struct Sent {
    const char* kind;
    const char* member;
    const char* flags;
    const char* argc;
    const char* args;
    const char* named;
};

TEST_F(StandinLinkTest, ServerReceivesEveryCallAsSentAndLooksEveryNameUp) {
    StandinProcess standin;
    // Log lines written before this point are skipped, so only the calls made below are compared.
    const std::size_t from = standin.logLines().size();

    const OleVariant application = ChartLink::attach(className);
    const OleVariant sheet = ChartLink::get(application, "ActiveSheet");
    const OleVariant chartObject = ChartLink::get(sheet, "ChartObjects", 1);
    const OleVariant chart = ChartLink::get(chartObject, "Chart");
    EXPECT_EQ(ChartLink::toInt32(ChartLink::get(chart, "Rotation")), 20);
    ChartLink::put(chart, "Rotation", 33);
    ChartLink::put(chart, "Elevation", -5);
    EXPECT_EQ(ChartLink::toInt32(ChartLink::get(chart, "Rotation")), 33);
    // Shows that both puts took effect in the server, not merely that they arrived.
    EXPECT_TRUE(standin.waitForLogLine("angles chart=1 rotation=33 elevation=-5"));

    const Sent expected[] = {
        {"Application", "ActiveSheet", "2", "0", "-", "-"},
        {"Worksheet", "ChartObjects", "2", "1", "VT_I4:1", "-"},
        {"ChartObject", "Chart", "2", "0", "-", "-"},
        {"Chart", "Rotation", "2", "0", "-", "-"},
        {"Chart", "Rotation", "4", "1", "VT_I4:33", "-3"},
        {"Chart", "Elevation", "4", "1", "VT_I4:-5", "-3"},
        {"Chart", "Rotation", "2", "0", "-", "-"},
    };
    const auto lines = standin.logLines();
    const auto names = eventsOf(lines, "names", from);
    const auto invokes = eventsOf(lines, "invoke", from);
    // The counts must match before the loop indexes both lists. Seven calls need seven lookups:
    // Rotation is used three times and looked up three times, so a link that remembered ids would
    // fail here.
    ASSERT_EQ(names.size(), std::size(expected)) << standin.log();
    ASSERT_EQ(invokes.size(), std::size(expected)) << standin.log();
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const Sent& e = expected[i];
        EXPECT_EQ(names[i]["names"], e.member);
        EXPECT_EQ(names[i]["count"], "1");
        // 2048 is LOCALE_SYSTEM_DEFAULT.
        EXPECT_EQ(names[i]["lcid"], "2048");
        EXPECT_EQ(names[i]["hr"], "0x00000000");
        // The name must be looked up on the same object the call is then made on.
        EXPECT_EQ(names[i]["obj"], invokes[i]["obj"]);
        // Tests that the object's name starts with the kind. The # keeps Chart from matching
        // ChartObject.
        EXPECT_EQ(invokes[i]["obj"].rfind(std::string(e.kind) + "#", 0), 0u) << invokes[i]["obj"];
        EXPECT_EQ(invokes[i]["member"], e.member);
        EXPECT_EQ(invokes[i]["flags"], e.flags);
        EXPECT_EQ(invokes[i]["lcid"], "2048");
        EXPECT_EQ(invokes[i]["argc"], e.argc);
        EXPECT_EQ(invokes[i]["args"], e.args);
        EXPECT_EQ(invokes[i]["named"], e.named);
        EXPECT_EQ(invokes[i]["hr"], "0x00000000");
    }
}

TEST_F(StandinLinkTest, MissingSecondChartIsTheSystemTextAndTheFirstStaysAssigned) {
    // With a single chart on the sheet, index 1 works and index 2 makes the server raise an
    // exception.
    StandinProcess standin({L"--charts", L"1"});
    const OleVariant application = ChartLink::attach(className);
    const OleVariant sheet = ChartLink::get(application, "ActiveSheet");
    OleVariant first = chartNumber(sheet, 1);
    OleVariant second;

    try {
        second = chartNumber(sheet, 2);
        ADD_FAILURE() << "a second chart on a sheet with one";
    } catch (const EOleSysError& error) {
        EXPECT_EQ(error.errorCode(), DISP_E_EXCEPTION);
        EXPECT_EQ(error.message(), expectedOleMessage(DISP_E_EXCEPTION));
        // Repeats the failing get directly to obtain the server's own wording, then checks that
        // the link's message does not contain it.
        const std::string own = serverDescription(sheet, L"ChartObjects", DISPATCH_PROPERTYGET, 2);
        ASSERT_FALSE(own.empty());
        EXPECT_EQ(error.message().find(own), std::string::npos) << own;
        ::testing::Test::RecordProperty("message", error.message());
    }
    EXPECT_TRUE(second.empty());
    // The failed fetch must not disturb the reference obtained before it; the get below shows that
    // it still works.
    ASSERT_EQ(first.type(), VT_DISPATCH);
    EXPECT_EQ(ChartLink::toInt32(ChartLink::get(first, "Rotation")), 20);
}

// The server leaves its own fill-in routine, an address in its process: the link never runs it
// and raises the code as for any server exception, in a get and in a put alike.
TEST_F(StandinLinkTest, ADeferredErrorOfTheServerIsTakenAsItCame) {
    StandinProcess standin({L"--deferred-error", L"get:ActiveSheet"});
    const OleVariant application = ChartLink::attach(className);
    const auto refused = [](const std::function<void()>& call) {
        try {
            call();
            ADD_FAILURE() << "the call succeeded";
        } catch (const EOleSysError& error) {
            EXPECT_EQ(error.errorCode(), DISP_E_EXCEPTION);
            EXPECT_EQ(error.message(), expectedOleMessage(DISP_E_EXCEPTION));
        }
    };
    refused([&] { ChartLink::get(application, "ActiveSheet"); });

    // This setting has to replace the one from the start, because the next line gets ActiveSheet
    // again and needs it to succeed.
    ASSERT_TRUE(standin.command("deferred-error put:Rotation"));
    const OleVariant chart = chartNumber(ChartLink::get(application, "ActiveSheet"), 1);
    refused([&] { ChartLink::put(chart, "Rotation", 30); });
    // The refused put left the rotation at its starting value.
    EXPECT_EQ(ChartLink::toInt32(ChartLink::get(chart, "Rotation")), 20);
    // The server process must have survived both errors.
    EXPECT_EQ(standin.exitCode(), static_cast<DWORD>(STILL_ACTIVE));
}

TEST_F(StandinLinkTest, RefusedPutIsTheSystemTextAndChangesNothing) {
    StandinProcess standin;
    const OleVariant sheet = ChartLink::get(ChartLink::attach(className), "ActiveSheet");
    const OleVariant chart = chartNumber(sheet, 1);
    // Taken after the sheet and chart were fetched, so the first invoke logged from here is the
    // link's put.
    const std::size_t from = standin.logLines().size();

    struct Refusal {
        const char* command;
        std::int32_t degrees;
    };
    // The first value, 400, is refused with the server as started. The second, 30, is sent after
    // the server was told to refuse puts.
    for (const Refusal& refusal : {Refusal{nullptr, 400}, Refusal{"refuse-puts on", 30}}) {
        SCOPED_TRACE(refusal.degrees);
        if (refusal.command) {
            ASSERT_TRUE(standin.command(refusal.command));
        }
        try {
            ChartLink::put(chart, "Rotation", refusal.degrees);
            ADD_FAILURE() << "the put was accepted";
        } catch (const EOleSysError& error) {
            EXPECT_EQ(error.errorCode(), DISP_E_EXCEPTION);
            EXPECT_EQ(error.message(), expectedOleMessage(DISP_E_EXCEPTION));
            const std::string own =
                serverDescription(chart, L"Rotation", DISPATCH_PROPERTYPUT, refusal.degrees);
            ASSERT_FALSE(own.empty());
            EXPECT_EQ(error.message().find(own), std::string::npos) << own;
        }
    }
    const auto invokes = eventsOf(standin.logLines(), "invoke", from);
    ASSERT_FALSE(invokes.empty());
    // Only the first entry is checked, because the direct calls made for the server's wording
    // follow the link's own in this log.
    EXPECT_EQ(invokes[0]["args"], "VT_I4:400");
    EXPECT_EQ(invokes[0]["named"], "-3");
    // 0x80020009 is DISP_E_EXCEPTION, the code the link has to pass on.
    EXPECT_EQ(invokes[0]["hr"], "0x80020009");
    // An accepted put logs an angles line, so none may appear after either refusal.
    EXPECT_TRUE(eventsOf(standin.logLines(), "angles", from).empty());
    EXPECT_EQ(ChartLink::toInt32(ChartLink::get(chart, "Rotation")), 20);
}

enum class Outcome { Value, TypeCast, Overflow };

// What the server is told to serve for one property of one chart, and what the conversion must
// make of it. The value matters only for Outcome::Value, since the other outcomes throw before it
// is compared.
struct ReadCase {
    std::int32_t chart;
    const char* property;
    const char* served;
    Outcome outcome;
    std::int32_t value;
};

TEST_F(StandinLinkTest, ReturnedValuesConvertByThePlatformsCast) {
    // Halves go to the even neighbour: 20.5 gives 20, 21.5 gives 22 and -2.5 gives -2. 3e10 is
    // beyond the 32-bit limit of 2147483647 and overflows, while abc and null cannot be cast at
    // all.
    const ReadCase cases[] = {
        {1, "Rotation", "r8:20.5", Outcome::Value, 20},
        {2, "Rotation", "r8:21.5", Outcome::Value, 22},
        {3, "Rotation", "r8:3e10", Outcome::Overflow, 0},
        {1, "Elevation", "bstr:abc", Outcome::TypeCast, 0},
        {2, "Elevation", "null", Outcome::TypeCast, 0},
        {3, "Elevation", "r8:-2.5", Outcome::Value, -2},
    };
    std::vector<std::wstring> options{L"--charts", L"3"};
    for (const ReadCase& c : cases) {
        // Builds for example 1:Rotation=r8:20.5. The text is ASCII, so widening it character by
        // character below is enough.
        const std::string read = std::to_string(c.chart) + ":" + c.property + "=" + c.served;
        options.push_back(L"--read");
        options.emplace_back(read.begin(), read.end());
    }
    StandinProcess standin(options);
    const OleVariant sheet = ChartLink::get(ChartLink::attach(className), "ActiveSheet");

    for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.chart) + " " + c.property + " " + c.served);
        const OleVariant value = ChartLink::get(chartNumber(sheet, c.chart), c.property);
        try {
            EXPECT_EQ(ChartLink::toInt32(value), c.value);
            // Fails when a value converts although an error was expected, even if the result
            // happens to be 0.
            EXPECT_EQ(c.outcome, Outcome::Value);
        } catch (const EOleError& error) {
            // A failed conversion happens on this side of the link and must not look like an error
            // from the server.
            ADD_FAILURE() << "automation error: " << error.message();
        } catch (const EVariantOverflowError&) {
            EXPECT_EQ(c.outcome, Outcome::Overflow);
        } catch (const EVariantTypeCastError&) {
            EXPECT_EQ(c.outcome, Outcome::TypeCast);
        }
    }
}

TEST_F(StandinLinkTest, EveryReferenceIsGivenBack) {
    StandinProcess standin;
    const int baseline = standin.liveObjects();
    ASSERT_GE(baseline, 0);
    {
        // Declared before the references, so it is destroyed after them at the end of the block.
        ChartLinkAdapter link;
        const AutomationRef application = link.attach(className);
        const AutomationRef sheet = link.get(application.get(), "ActiveSheet");
        // The chart object fetched on the way is a temporary and is released at the end of the
        // statement, leaving only the chart.
        AutomationRef first = link.get(link.get(sheet.get(), "ChartObjects", 1).get(), "Chart");
        const AutomationRef second =
            link.get(link.get(sheet.get(), "ChartObjects", 2).get(), "Chart");
        // The three extra objects are only what the wait aims for. Whatever count it settles on
        // becomes the reference for the checks below.
        const int linked = liveObjectsSettled(standin, baseline + 3);
        EXPECT_GT(linked, baseline) << "wrappers are not counted: this test would prove nothing";

        EXPECT_EQ(link.toInt32(link.get(first.get(), "Rotation").get()), 20);
        link.put(first.get(), "Rotation", 25);
        link.put(second.get(), "Rotation", 27);
        // The next four statements fail on purpose, in the server, in the name lookup and in the
        // conversion. None may leave a reference behind.
        EXPECT_THROW(link.get(sheet.get(), "ChartObjects", 3), EOleSysError);
        EXPECT_THROW(link.put(first.get(), "Rotation", 400), EOleSysError);
        EXPECT_THROW(link.get(first.get(), "NoSuchMember"), EOleSysError);
        // The conversion throws while a temporary chart object is held, so that reference has to
        // be released as the exception unwinds.
        EXPECT_THROW(link.toInt32(link.get(sheet.get(), "ChartObjects", 1).get()), EVariantError);
        EXPECT_EQ(liveObjectsSettled(standin, linked), linked);

        // Replacing a reference gives the old one back.
        first = link.get(link.get(sheet.get(), "ChartObjects", 1).get(), "Chart");
        // The same chart was fetched again, so the count must neither grow by the new reference
        // nor shrink.
        EXPECT_EQ(liveObjectsSettled(standin, linked), linked);
    }
    // All references are gone with the block, so the server must be back to the count it had
    // before the link attached.
    EXPECT_EQ(liveObjectsSettled(standin, baseline), baseline) << standin.log();
}

}  // namespace
}  // namespace ocutwin::test
