// What the link sends through IDispatch and how it turns failures into automation errors,
// against an object in this process that records every call.
#include <gtest/gtest.h>

#include "allocation_spy.h"
#include "chart_link.h"
#include "error_text.h"
#include "exceptions.h"
#include "link_test_support.h"
#include "scripted_dispatch.h"

namespace ocutwin::test {
namespace {

// The value of LOCALE_SYSTEM_DEFAULT: sublanguage 2 shifted left by 10 bits, with neutral language
// 0, gives 2048. The tests below expect it in both the name lookup and the Invoke.
constexpr LCID systemDefaultLocale = 2048;
// The value of DISPID_PROPERTYPUT. IDispatch wants the new value of a property put to be a named
// argument under this id.
constexpr DISPID propertyPutId = -3;

// gtest builds a new fixture for each test, so the recorded calls belong to one test and can be
// compared with exact counts.
class DispatchCallTest : public ComTest {
  protected:
    ScriptedDispatch object;
};

TEST_F(DispatchCallTest, GetLooksUpTheNameAndInvokesPropertyGet) {
    object.value = OleVariant(std::int32_t{42});
    const OleVariant result = ChartLink::get(referenceTo(object), "ActiveSheet");

    // An ASSERT, because the next line indexes the vector: with no recorded call the test must
    // stop here, not read past the end.
    ASSERT_EQ(object.namesCalls.size(), 1u);
    const NamesCall& names = object.namesCalls[0];
    EXPECT_TRUE(IsEqualIID(names.iid, IID_NULL));
    EXPECT_EQ(names.names, std::vector<std::wstring>{L"ActiveSheet"});
    EXPECT_EQ(names.count, 1u);
    EXPECT_EQ(names.locale, systemDefaultLocale);

    ASSERT_EQ(object.invokeCalls.size(), 1u);
    const InvokeCall& call = object.invokeCalls[0];
    // The id handed out by the name lookup has to be the one that comes back in Invoke.
    EXPECT_EQ(call.member, object.memberId);
    EXPECT_TRUE(IsEqualIID(call.iid, IID_NULL));
    EXPECT_EQ(call.locale, systemDefaultLocale);
    EXPECT_EQ(call.flags, DISPATCH_PROPERTYGET);
    EXPECT_TRUE(call.arguments.empty());
    EXPECT_TRUE(call.named.empty());
    EXPECT_TRUE(call.resultGiven);

    // The variant comes back with its type as well as its value: the I4 42 set above is still an
    // I4, not a string or a wider integer.
    EXPECT_EQ(result.type(), VT_I4);
    EXPECT_EQ(result.get().lVal, 42);
}

TEST_F(DispatchCallTest, IndexTravelsAsTheOnlyPositionalI4) {
    ChartLink::get(referenceTo(object), "ChartObjects", 2);

    ASSERT_EQ(object.invokeCalls.size(), 1u);
    const InvokeCall& call = object.invokeCalls[0];
    EXPECT_EQ(call.flags, DISPATCH_PROPERTYGET);
    ASSERT_EQ(call.arguments.size(), 1u);
    EXPECT_EQ(call.arguments[0].type(), VT_I4);
    EXPECT_EQ(call.arguments[0].get().lVal, 2);
    // An index is positional, so no named ids may go with it; one named argument here would make
    // the call look like a put.
    EXPECT_TRUE(call.named.empty());
    EXPECT_TRUE(call.resultGiven);
}

TEST_F(DispatchCallTest, PutSendsI4WithNamedPropertyPutAndNoResult) {
    // A negative number outside a full turn shows that the link passes the value on as given: -400
    // arrives as -400, neither clamped nor wrapped.
    ChartLink::put(referenceTo(object), "Rotation", -400);

    ASSERT_EQ(object.namesCalls.size(), 1u);
    EXPECT_EQ(object.namesCalls[0].names, std::vector<std::wstring>{L"Rotation"});
    ASSERT_EQ(object.invokeCalls.size(), 1u);
    const InvokeCall& call = object.invokeCalls[0];
    EXPECT_EQ(call.locale, systemDefaultLocale);
    EXPECT_EQ(call.flags, DISPATCH_PROPERTYPUT);
    ASSERT_EQ(call.arguments.size(), 1u);
    EXPECT_EQ(call.arguments[0].type(), VT_I4);
    EXPECT_EQ(call.arguments[0].get().lVal, -400);
    EXPECT_EQ(call.named, std::vector<DISPID>{propertyPutId});
    // A put has no value to return, so the link passes a null result pointer, where a get passes a
    // real one.
    EXPECT_FALSE(call.resultGiven);
}

// Rotation is asked for three times and Elevation once. Four lookups for four invokes prove that
// no id is remembered between calls; a cache by name would give two lookups.
TEST_F(DispatchCallTest, EveryCallLooksTheNameUpAgain) {
    const OleVariant reference = referenceTo(object);
    ChartLink::get(reference, "Rotation");
    ChartLink::put(reference, "Rotation", 10);
    ChartLink::get(reference, "Rotation");
    ChartLink::get(reference, "Elevation");

    ASSERT_EQ(object.namesCalls.size(), 4u);
    EXPECT_EQ(object.namesCalls[2].names, std::vector<std::wstring>{L"Rotation"});
    EXPECT_EQ(object.namesCalls[3].names, std::vector<std::wstring>{L"Elevation"});
    EXPECT_EQ(object.invokeCalls.size(), 4u);
}

TEST_F(DispatchCallTest, NamesReachTheServerAsUtf16) {
    // The narrow literal is UTF-8: 3 + 3 + 2 bytes must become three UTF-16 units. The expected
    // side uses escapes, so it does not depend on how the source file is read.
    ChartLink::get(referenceTo(object), "回転Ä");
    ASSERT_EQ(object.namesCalls.size(), 1u);
    EXPECT_EQ(object.namesCalls[0].names, std::vector<std::wstring>{L"\u56DE\u8EE2\u00C4"});
}

TEST_F(DispatchCallTest, ReferencesAreBackWhereTheyWereAfterEveryCall) {
    const OleVariant reference = referenceTo(object);
    // The variant holds the one counted reference. It stays alive through the test, so a higher
    // count later means a reference the link did not give back.
    ASSERT_EQ(object.references(), 1u);
    ChartLink::get(reference, "Chart");
    EXPECT_EQ(object.references(), 1u);
    object.invokeResult = DISP_E_EXCEPTION;
    EXPECT_THROW(ChartLink::put(reference, "Rotation", 400), EOleSysError);
    EXPECT_EQ(object.references(), 1u);
    // invokeResult still holds the failure set above, but the lookup comes first, so this get ends
    // there and exercises the earlier exit.
    object.namesResult = DISP_E_UNKNOWNNAME;
    EXPECT_THROW(ChartLink::get(reference, "Nope", 1), EOleSysError);
    EXPECT_EQ(object.references(), 1u);
}

// One row of the failure table: what the object answers to the lookup and to Invoke, the code the
// error must carry, and how many Invokes one operation may reach.
struct FailureCase {
    const char* name;
    HRESULT namesResult;
    HRESULT invokeResult;
    HRESULT raised;
    // 0 where the lookup fails, since there is no id to invoke with; 1 where the lookup succeeds
    // and Invoke itself fails, which also rules out a second try.
    std::size_t invokes;
};

class CallFailureTest : public DispatchCallTest,
                        public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CallFailureTest, RaisesTheSystemTextForTheFailingCode) {
    const FailureCase& c = GetParam();
    object.namesResult = c.namesResult;
    object.invokeResult = c.invokeResult;
    // The object then fills in the exception record during Invoke, so the link holds a server
    // description that must not end up in the message.
    object.fillDirectly = true;
    const OleVariant reference = referenceTo(object);

    for (int operation = 0; operation < 3; ++operation) {
        SCOPED_TRACE(operation);
        // Cleared for each operation, so that the count after the catch belongs to this one call
        // and not to the sum of the loop.
        object.invokeCalls.clear();
        try {
            if (operation == 0) ChartLink::get(reference, "ActiveSheet");
            if (operation == 1) ChartLink::get(reference, "ChartObjects", 2);
            if (operation == 2) ChartLink::put(reference, "Rotation", 400);
            // Reached when nothing was thrown; without it a swallowed failure would pass, as the
            // checks sit in the catch block.
            ADD_FAILURE() << "no automation error";
        } catch (const EOleSysError& error) {
            EXPECT_EQ(error.errorCode(), c.raised);
            EXPECT_EQ(error.helpContext(), 0);
            EXPECT_EQ(error.message(), expectedOleMessage(c.raised));
            EXPECT_EQ(error.message().find("Refused"), std::string::npos);
        }
        EXPECT_EQ(object.invokeCalls.size(), c.invokes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CallFailureTest,
    ::testing::Values(
        FailureCase{"UnknownName", DISP_E_UNKNOWNNAME, S_OK, DISP_E_UNKNOWNNAME, 0},
        FailureCase{"NamesFailGeneric", E_FAIL, S_OK, E_FAIL, 0},
        FailureCase{"ServerException", S_OK, DISP_E_EXCEPTION, DISP_E_EXCEPTION, 1},
        FailureCase{"MemberNotFound", S_OK, DISP_E_MEMBERNOTFOUND, DISP_E_MEMBERNOTFOUND, 1},
        FailureCase{"TypeMismatch", S_OK, DISP_E_TYPEMISMATCH, DISP_E_TYPEMISMATCH, 1},
        FailureCase{"ServerGone", S_OK, RPC_E_DISCONNECTED, RPC_E_DISCONNECTED, 1}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// S_FALSE is 1, and an HRESULT is a failure when it is negative. Code that compared with S_OK
// instead would throw here, at the lookup or at the Invoke.
TEST_F(DispatchCallTest, PositiveCodesAreNotFailures) {
    object.namesResult = S_FALSE;
    object.invokeResult = S_FALSE;
    EXPECT_NO_THROW(ChartLink::get(referenceTo(object), "Chart"));
    EXPECT_NO_THROW(ChartLink::put(referenceTo(object), "Rotation", 1));
}

struct FillInCase {
    const char* name;
    HRESULT invokeResult;
    int runs;
};

class DeferredFillInTest : public DispatchCallTest,
                           public ::testing::WithParamInterface<FillInCase> {};

TEST_P(DeferredFillInTest, RunsOnlyForAServerException) {
    const FillInCase& c = GetParam();
    object.invokeResult = c.invokeResult;
    // The object leaves the fill-in pointer whatever Invoke returns, so the rows expecting 0 runs
    // show that the link goes by the return code and not by the pointer being set.
    object.leaveDeferredFillIn = true;
    const OleVariant reference = referenceTo(object);

    for (int operation = 0; operation < 2; ++operation) {
        SCOPED_TRACE(operation);
        // The counter is static and keeps its value from earlier tests, so the difference is what
        // is compared.
        const int before = ScriptedDispatch::fillInRuns;
        try {
            if (operation == 0) ChartLink::get(reference, "ChartObjects", 2);
            if (operation == 1) ChartLink::put(reference, "Rotation", 400);
            // Reached when nothing was thrown, which is right for the S_OK row; for a failing row
            // this check reports the missing error.
            EXPECT_TRUE(SUCCEEDED(c.invokeResult));
        } catch (const EOleSysError& error) {
            // Whatever the fill-in put in the record, the error is the code Invoke returned.
            EXPECT_EQ(error.errorCode(), c.invokeResult);
            EXPECT_EQ(error.message(), expectedOleMessage(c.invokeResult));
        }
        EXPECT_EQ(ScriptedDispatch::fillInRuns - before, c.runs);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DeferredFillInTest,
                         ::testing::Values(FillInCase{"ServerException", DISP_E_EXCEPTION, 1},
                                           FillInCase{"OtherFailure", DISP_E_MEMBERNOTFOUND, 0},
                                           FillInCase{"BadParamCount", DISP_E_BADPARAMCOUNT, 0},
                                           FillInCase{"Success", S_OK, 0}),
                         [](const ::testing::TestParamInfo<FillInCase>& info) {
                             return std::string(info.param.name);
                         });

// A fill-in that cannot be ours (as one of another process looks) is never run: the error is
// taken as it came.
TEST_F(DispatchCallTest, AFillInOutsideEveryModuleHereIsNotRun) {
    // With a null address the object would leave no fill-in, and the test would pass without
    // proving anything.
    ASSERT_NE(foreignFillIn(), nullptr);
    object.invokeResult = DISP_E_EXCEPTION;
    // A fill-in left with DISP_E_EXCEPTION is the combination that otherwise gets run, so what
    // holds it back here is where it points.
    object.leaveFillInAt = foreignFillIn();
    const OleVariant reference = referenceTo(object);
    for (int operation = 0; operation < 2; ++operation) {
        SCOPED_TRACE(operation);
        try {
            if (operation == 0) ChartLink::get(reference, "ActiveSheet");
            if (operation == 1) ChartLink::put(reference, "Rotation", 30);
            ADD_FAILURE() << "the call succeeded";
        } catch (const EOleSysError& error) {
            EXPECT_EQ(error.errorCode(), DISP_E_EXCEPTION);
            EXPECT_EQ(error.message(), expectedOleMessage(DISP_E_EXCEPTION));
        }
    }
}

class ExceptionStringsTest : public DispatchCallTest {
  protected:
    void SetUp() override {
        DispatchCallTest::SetUp();
        // With the cache on, a freed BSTR can stay allocated in the cache, and the spy would count
        // it as a leak. An ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(bstrCacheOff()) << "run with OANOCACHE=1 so that BSTRs reach the spy";
    }
    // A fixture member, so it outlives the SpyRegistration that the test bodies hold as a local.
    AllocationSpy spy;
};

// The control for the two tests below: the count goes to 1 for a string still held and back to 0
// once it is freed, so their zero means something.
TEST_F(ExceptionStringsTest, SpySeesAStringThatIsNotFreed) {
    SpyRegistration watching(spy);
    ASSERT_EQ(watching.result(), S_OK);
    BSTR text = SysAllocString(L"kept");
    EXPECT_EQ(spy.outstanding(), 1u);
    SysFreeString(text);
    EXPECT_EQ(spy.outstanding(), 0u);
}

TEST_F(ExceptionStringsTest, StringsFilledDirectlyAreFreed) {
    object.invokeResult = DISP_E_EXCEPTION;
    object.fillDirectly = true;
    const OleVariant reference = referenceTo(object);
    // Watching starts after the object and its reference are set up, so the count covers just the
    // calls under test.
    SpyRegistration watching(spy);
    // Had the registration failed, the spy would see nothing and the zero at the end would be
    // empty.
    ASSERT_EQ(watching.result(), S_OK);
    EXPECT_THROW(ChartLink::get(reference, "ChartObjects", 2), EOleSysError);
    EXPECT_THROW(ChartLink::put(reference, "Rotation", 400), EOleSysError);
    EXPECT_EQ(spy.outstanding(), 0u);
}

TEST_F(ExceptionStringsTest, StringsFromTheDeferredFillInAreFreed) {
    object.invokeResult = DISP_E_EXCEPTION;
    object.leaveDeferredFillIn = true;
    const OleVariant reference = referenceTo(object);
    const int before = ScriptedDispatch::fillInRuns;
    SpyRegistration watching(spy);
    ASSERT_EQ(watching.result(), S_OK);
    EXPECT_THROW(ChartLink::put(reference, "Rotation", 400), EOleSysError);
    // Proves that the fill-in ran; otherwise zero outstanding could mean that no strings had been
    // made.
    EXPECT_EQ(ScriptedDispatch::fillInRuns - before, 1);
    EXPECT_EQ(spy.outstanding(), 0u);
}

TEST(OleSysErrorTextTest, CodeWithoutSystemTextGivesTheFallback) {
    // A customer code: no system has text for it.
    constexpr HRESULT made = static_cast<HRESULT>(0xA0001234u);
    // The fallback is used when the system has no text, so this precondition is checked first.
    ASSERT_EQ(systemMessageText(made), "");
    ScriptedDispatch object;
    object.invokeResult = made;
    try {
        ChartLink::get(referenceTo(object), "Chart");
        ADD_FAILURE() << "no automation error";
    } catch (const EOleSysError& error) {
        // The fallback is a fixed prefix and the code as eight uppercase hex digits, without 0x.
        EXPECT_EQ(error.message(), "OLE エラー A0001234");
        EXPECT_EQ(error.errorCode(), made);
    }
}

TEST(OleSysErrorTextTest, UnavailableObjectCarriesWhatTheSystemSays) {
    ScriptedDispatch object;
    object.invokeResult = MK_E_UNAVAILABLE;
    const std::string system = systemMessageText(MK_E_UNAVAILABLE);
    try {
        ChartLink::get(referenceTo(object), "Chart");
        ADD_FAILURE() << "no automation error";
    } catch (const EOleSysError& error) {
        // Whether this code has a text depends on the system, so the expectation follows what it
        // gave above: the hex fallback for an empty text, otherwise the message built from that
        // text.
        if (system.empty())
            EXPECT_EQ(error.message(), "OLE エラー 800401E3");
        else
            EXPECT_EQ(error.message(), oleSysErrorMessage(MK_E_UNAVAILABLE, system));
    }
}

}  // namespace
}  // namespace ocutwin::test
