// Which references lead to an object, which are refused before anything is called, and how the
// variant owner counts references.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <string>

#include "chart_link.h"
#include "chart_link_adapter.h"
#include "dispatch_of.h"
#include "exceptions.h"
#include "link_test_support.h"
#include "scripted_dispatch.h"

namespace ocutwin::test {
namespace {

// Storage for the variants a reference may point through; the outermost one is `reference`.
struct ReferenceChain {
    // Borrowed pointers to the test's stack object. Storing them here adds no reference, so each
    // case decides what is counted.
    ScriptedDispatch* object = nullptr;
    IDispatch* dispatch = nullptr;
    IUnknown* unknown = nullptr;
    // Zeroed variants are VT_EMPTY with null pointers, and several cases rely on that. Nothing
    // clears these links, so a pointer stored in one is only borrowed. The array is two longer
    // than the limit because the case one step too long uses index maxVariantChain.
    std::array<VARIANT, maxVariantChain + 2> links{};
    OleVariant reference;

    // Gives the builders the raw VARIANT inside reference. What they store there by value belongs
    // to reference and is let go when it is cleared; VT_BYREF content is only pointed at.
    VARIANT& outer() { return *reference.argument(); }
};

using Build = std::function<void(ReferenceChain&)>;

// Stores just the address of to, which must therefore outlive from. Passing the same variant twice
// makes a chain that points to itself.
void byRefVariant(VARIANT& from, VARIANT& to) {
    from.vt = VT_BYREF | VT_VARIANT;
    from.pvarVal = &to;
}

// Takes no reference, which suits the links because they are not cleared. Used on the outer
// variant, the later clear would release a reference that was not taken.
void dispatchIn(VARIANT& v, ReferenceChain& c) {
    v.vt = VT_DISPATCH;
    v.pdispVal = c.dispatch;
}

// One way of wrapping the object. The builder runs after the chain's pointers are set, so it may
// take their addresses or replace them.
struct ReachCase {
    const char* name;
    Build build;
};

// The case as a failure names it.
void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << c.name;
}

class ReachesObjectTest : public ComTest, public ::testing::WithParamInterface<ReachCase> {};

// Sends a plain get, an indexed get and a put through each wrapping, then checks that all three
// arrived and that no reference was kept or lost on the way.
TEST_P(ReachesObjectTest, CallGoesToTheObjectAndLeavesItsCountAsItWas) {
    ScriptedDispatch object;
    ReferenceChain chain;
    chain.object = &object;
    chain.dispatch = &object;
    // The refusal tests leave this pointer null; only here does it lead to the object.
    chain.unknown = &object;
    GetParam().build(chain);
    // This is 1 where the outer variant holds the object by value, as in Dispatch and Unknown, and
    // 0 where it is merely pointed at.
    const ULONG held = object.references();
    EXPECT_FALSE(isEmptyReference(chain.reference.get()));

    ChartLink::get(chain.reference, "Chart");
    ChartLink::get(chain.reference, "ChartObjects", 1);
    ChartLink::put(chain.reference, "Rotation", 5);

    EXPECT_EQ(object.invokeCalls.size(), 3u);
    // A reference taken while unwrapping, such as one from QueryInterface on an IUnknown, must be
    // given back before the call returns.
    EXPECT_EQ(object.references(), held);
    chain.reference.clear();
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReachesObjectTest,
    ::testing::Values(ReachCase{"Dispatch",
                                [](ReferenceChain& c) {
                                    // The ComPtr takes a reference which the variant then owns, so
                                    // the count is 1 before the calls.
                                    c.reference = OleVariant(ComPtr<IDispatch>(c.dispatch));
                                }},
                      ReachCase{"DispatchByRef",
                                [](ReferenceChain& c) {
                                    // Refers to the chain's own pointer variable, so nothing is
                                    // counted and clearing the outer variant releases nothing.
                                    c.outer().vt = VT_BYREF | VT_DISPATCH;
                                    c.outer().ppdispVal = &c.dispatch;
                                }},
                      ReachCase{"Unknown",
                                [](ReferenceChain& c) {
                                    // A VT_UNKNOWN held by value is released on clear, so its
                                    // reference has to be taken by hand first. Without it the
                                    // count would drop below 0 and wrap.
                                    c.unknown->AddRef();
                                    c.outer().vt = VT_UNKNOWN;
                                    c.outer().punkVal = c.unknown;
                                }},
                      ReachCase{"UnknownByRef",
                                [](ReferenceChain& c) {
                                    c.outer().vt = VT_BYREF | VT_UNKNOWN;
                                    c.outer().ppunkVal = &c.unknown;
                                }},
                      ReachCase{"VariantByRefToDispatch",
                                [](ReferenceChain& c) {
                                    dispatchIn(c.links[0], c);
                                    byRefVariant(c.outer(), c.links[0]);
                                }},
                      ReachCase{"ChainOfVariantsToUnknownByRef",
                                [](ReferenceChain& c) {
                                    // The path is outer, links[2], links[1], links[0], then the
                                    // IUnknown pointer, so both kinds of indirection and the query
                                    // for IDispatch are needed in one call.
                                    c.links[0].vt = VT_BYREF | VT_UNKNOWN;
                                    c.links[0].ppunkVal = &c.unknown;
                                    byRefVariant(c.links[1], c.links[0]);
                                    byRefVariant(c.links[2], c.links[1]);
                                    byRefVariant(c.outer(), c.links[2]);
                                }},
                      ReachCase{"LongestChainFollowed",
                                [](ReferenceChain& c) {
                                    // Builds exactly maxVariantChain steps from variant to
                                    // variant. If the limit were 3, the path would be outer,
                                    // links[2], links[1], links[0], with the object in the last.
                                    dispatchIn(c.links[0], c);
                                    for (int i = 1; i < maxVariantChain; ++i)
                                        byRefVariant(c.links[i], c.links[i - 1]);
                                    byRefVariant(c.outer(), c.links[maxVariantChain - 1]);
                                }}),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

// The message of the plain Exception the call raises; a failure if it goes through or raises an
// automation error instead.
std::string plainRefusal(const std::function<void()>& call) {
    // The automation error has its own handler ahead of the general one, so it cannot pass for a
    // plain refusal.
    try {
        call();
        ADD_FAILURE() << "the call went through";
    } catch (const EOleError& error) {
        ADD_FAILURE() << "automation error instead of a plain one: " << error.message();
    } catch (const Exception& error) {
        return error.message();
    }
    // Reached only after a failure has been recorded. The empty text also fails callers that
    // expect a message.
    return std::string();
}

struct RefusedCase {
    const char* name;
    Build build;
};

// The case as a failure names it.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedReferenceTest : public ComTest, public ::testing::WithParamInterface<RefusedCase> {};

// Plain Exception, not an automation error, and nothing called on anything.
TEST_P(RefusedReferenceTest, RaisesExceptionWithoutCallingThrough) {
    ScriptedDispatch object;
    ReferenceChain chain;
    chain.object = &object;
    // The unknown pointer stays null here, and UnknownByRefToNull and
    // ChainOfVariantsToNullUnknownByRef depend on that.
    chain.dispatch = &object;
    GetParam().build(chain);

    const std::function<void()> calls[] = {
        [&] { ChartLink::get(chain.reference, "Chart"); },
        [&] { ChartLink::get(chain.reference, "ChartObjects", 1); },
        [&] { ChartLink::put(chain.reference, "Rotation", 5); },
    };
    // The refusal must also carry a text, since an empty message fails here too.
    for (const auto& call : calls) EXPECT_FALSE(plainRefusal(call).empty());
    // Not even a name lookup may have happened: the refusal comes before the first call on the
    // object, including where a chain one step too long does end in it.
    EXPECT_TRUE(object.namesCalls.empty());
    EXPECT_TRUE(object.invokeCalls.empty());
    // No case stores the object by value with a reference, so a count other than 0 would come from
    // the link.
    EXPECT_EQ(object.references(), 0u);
}

// Of the references that lead to no object, those that hold nothing at all are empty, as a
// reference never assigned is; a number, a text or a chain that does not end is not.
TEST_P(RefusedReferenceTest, IsEmptyOnlyWhenItHoldsNothing) {
    // Matched against the case names in the table below. A new case that holds nothing must be
    // added here too, or the test expects it to be not empty.
    static const std::set<std::string> holdNothing = {
        "Empty",
        "Null",
        "NullDispatch",
        "NullUnknown",
        "DispatchByRefWithoutPointer",
        "DispatchByRefToNull",
        "UnknownByRefWithoutPointer",
        "UnknownByRefToNull",
        "VariantByRefWithoutPointer",
        "VariantByRefToEmpty",
        "VariantByRefToNull",
        "ChainOfVariantsToNullDispatch",
        "ChainOfVariantsToNullUnknownByRef",
    };
    ScriptedDispatch object;
    ReferenceChain chain;
    chain.object = &object;
    chain.dispatch = &object;
    GetParam().build(chain);
    EXPECT_EQ(isEmptyReference(chain.reference.get()), holdNothing.count(GetParam().name) == 1);

    // The adapter has to give the same answer for a held value as the free function gives for the
    // raw variant. A null pointer, meaning no held value at all, counts as empty.
    ChartLinkAdapter link;
    const AutomationRef held = link.hold(chain.reference);
    EXPECT_EQ(link.isEmpty(held.get()), holdNothing.count(GetParam().name) == 1);
    EXPECT_TRUE(link.isEmpty(nullptr));
    // Checked while the held value is still alive, so holding such a reference must not count the
    // object either.
    EXPECT_EQ(object.references(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedReferenceTest,
    ::testing::Values(
        RefusedCase{"Empty", [](ReferenceChain&) {}},
        RefusedCase{"Null", [](ReferenceChain& c) { c.outer().vt = VT_NULL; }},
        RefusedCase{"NullDispatch", [](ReferenceChain& c) { c.outer().vt = VT_DISPATCH; }},
        RefusedCase{"NullUnknown", [](ReferenceChain& c) { c.outer().vt = VT_UNKNOWN; }},
        RefusedCase{"DispatchByRefWithoutPointer",
                    [](ReferenceChain& c) { c.outer().vt = VT_BYREF | VT_DISPATCH; }},
        RefusedCase{"DispatchByRefToNull",
                    [](ReferenceChain& c) {
                        // The address stays valid and the pointer found there is null, unlike the
                        // case above, where the address itself is missing.
                        c.dispatch = nullptr;
                        c.outer().vt = VT_BYREF | VT_DISPATCH;
                        c.outer().ppdispVal = &c.dispatch;
                    }},
        RefusedCase{"UnknownByRefWithoutPointer",
                    [](ReferenceChain& c) { c.outer().vt = VT_BYREF | VT_UNKNOWN; }},
        RefusedCase{"UnknownByRefToNull",
                    [](ReferenceChain& c) {
                        c.outer().vt = VT_BYREF | VT_UNKNOWN;
                        c.outer().ppunkVal = &c.unknown;
                    }},
        RefusedCase{"VariantByRefWithoutPointer",
                    [](ReferenceChain& c) { c.outer().vt = VT_BYREF | VT_VARIANT; }},
        RefusedCase{"VariantByRefToEmpty",
                    [](ReferenceChain& c) { byRefVariant(c.outer(), c.links[0]); }},
        RefusedCase{"VariantByRefToNull",
                    [](ReferenceChain& c) {
                        c.links[0].vt = VT_NULL;
                        byRefVariant(c.outer(), c.links[0]);
                    }},
        RefusedCase{"ChainOfVariantsToNullDispatch",
                    [](ReferenceChain& c) {
                        // The links start zeroed, so setting the type alone gives a null object
                        // pointer two steps from the outer variant.
                        c.links[0].vt = VT_DISPATCH;
                        byRefVariant(c.links[1], c.links[0]);
                        byRefVariant(c.outer(), c.links[1]);
                    }},
        RefusedCase{"ChainOfVariantsToNullUnknownByRef",
                    [](ReferenceChain& c) {
                        c.links[0].vt = VT_BYREF | VT_UNKNOWN;
                        c.links[0].ppunkVal = &c.unknown;
                        byRefVariant(c.outer(), c.links[0]);
                    }},
        RefusedCase{"ChainEndingInALoop",
                    [](ReferenceChain& c) {
                        // The outer variant leads to links[1] and then to links[2], which points
                        // to itself, so only a limit on the steps ends the walk.
                        byRefVariant(c.links[2], c.links[2]);
                        byRefVariant(c.links[1], c.links[2]);
                        byRefVariant(c.outer(), c.links[1]);
                    }},
        RefusedCase{"ChainToItself", [](ReferenceChain& c) { byRefVariant(c.outer(), c.outer()); }},
        RefusedCase{"LoopOfTwo",
                    [](ReferenceChain& c) {
                        // The two links point at each other. Comparing a variant with its own
                        // target would not notice this loop.
                        byRefVariant(c.links[0], c.links[1]);
                        byRefVariant(c.links[1], c.links[0]);
                        byRefVariant(c.outer(), c.links[0]);
                    }},
        RefusedCase{"ChainOneTooLong",
                    [](ReferenceChain& c) {
                        // One step more than the longest chain followed: with a limit of 3 the
                        // path would start at links[3] and take 4 steps. The object at its end is
                        // real, so the length alone causes the refusal.
                        dispatchIn(c.links[0], c);
                        for (int i = 1; i <= maxVariantChain; ++i)
                            byRefVariant(c.links[i], c.links[i - 1]);
                        byRefVariant(c.outer(), c.links[maxVariantChain]);
                    }},
        RefusedCase{"Integer",
                    [](ReferenceChain& c) {
                        c.outer().vt = VT_I4;
                        c.outer().lVal = 1;
                    }},
        RefusedCase{"Text",
                    [](ReferenceChain& c) {
                        c.outer().vt = VT_BSTR;
                        // The outer variant owns this string and frees it when reference is
                        // cleared or destroyed.
                        c.outer().bstrVal = SysAllocString(L"ActiveSheet");
                    }}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(ComTest, UnknownWithoutDispatchIsAnAutomationError) {
    PlainUnknown plain;
    OleVariant reference;
    VARIANT* v = reference.put();
    // The variant holds the object by value and will release it, so the reference is taken here
    // first.
    plain.AddRef();
    v->vt = VT_UNKNOWN;
    v->punkVal = &plain;
    try {
        ChartLink::get(reference, "Chart");
        ADD_FAILURE() << "the call went through";
    } catch (const EOleSysError& error) {
        // The code comes from the object's own QueryInterface, which refuses IDispatch. Unlike the
        // refusals above, the object was asked, so the error is an automation error.
        EXPECT_EQ(error.errorCode(), E_NOINTERFACE);
        EXPECT_EQ(error.message(), expectedOleMessage(E_NOINTERFACE));
    }
    // The failed query took no reference, so only the one inside the variant is left.
    EXPECT_EQ(plain.references(), 1u);
    reference.clear();
    EXPECT_EQ(plain.references(), 0u);
}

// Follows the counts through copy, assignment, self-assignment and move. A missing or doubled
// AddRef or Release shows at the step where it happens.
TEST(OleVariantTest, CopiesCountReferencesAndReleaseThem) {
    ScriptedDispatch first;
    ScriptedDispatch second;
    {
        OleVariant a = referenceTo(first);
        EXPECT_EQ(first.references(), 1u);
        OleVariant b = a;
        EXPECT_EQ(first.references(), 2u);
        OleVariant c = referenceTo(second);
        b = c;  // releases the first, adds to the second
        // Only a still holds the first object, while b and c share the second.
        EXPECT_EQ(first.references(), 1u);
        EXPECT_EQ(second.references(), 2u);
        OleVariant& self = b;  // through a reference: the point is the self-assignment
        // Releasing the old value before copying could destroy what is about to be copied; the
        // count must still be 2 afterwards.
        b = self;
        EXPECT_EQ(second.references(), 2u);
        // A move hands the reference over without counting: b and d now hold the second object,
        // and c must be empty or it would release it again.
        OleVariant d = std::move(c);
        EXPECT_TRUE(c.empty());
        EXPECT_EQ(second.references(), 2u);
        a = std::move(d);  // releases the first, moves the second's reference over
        EXPECT_EQ(first.references(), 0u);
        EXPECT_EQ(second.references(), 2u);
        EXPECT_EQ(a.type(), VT_DISPATCH);
    }
    EXPECT_EQ(second.references(), 0u);
}

// Clearing the original frees its string, so a copy that shared the pointer would read freed
// memory in the last check.
TEST(OleVariantTest, CopyOfTextOwnsItsOwnString) {
    OleVariant text;
    VARIANT* v = text.put();
    v->vt = VT_BSTR;
    v->bstrVal = SysAllocString(L"Chart");
    OleVariant copy = text;
    text.clear();
    ASSERT_EQ(copy.type(), VT_BSTR);
    EXPECT_STREQ(copy.get().bstrVal, L"Chart");
}

TEST_F(ComTest, AdapterHoldsWhatTheLinkReturnsAndRefusesAMissingReference) {
    ScriptedDispatch chart;  // declared first, so that sheet's value lets go of it first
    ScriptedDispatch sheet;
    sheet.value = referenceTo(chart);
    ChartLinkAdapter link;
    const AutomationRef sheetRef = link.hold(referenceTo(sheet));

    // The scripted sheet answers every successful get with its value, so this returns a counted
    // copy of the chart.
    AutomationRef chartRef = link.get(sheetRef.get(), "ChartObjects", 1);
    // One reference is held by sheet.value and one by chartRef.
    EXPECT_EQ(chart.references(), 2u);
    link.put(chartRef.get(), "Rotation", 30);
    ASSERT_EQ(chart.invokeCalls.size(), 1u);
    EXPECT_EQ(chart.invokeCalls[0].arguments[0].get().lVal, 30);
    chartRef.reset();
    EXPECT_EQ(chart.references(), 1u);

    try {
        link.get(nullptr, "Chart");
        ADD_FAILURE() << "the call went through";
    } catch (const EOleError&) {
        ADD_FAILURE() << "automation error for a missing reference";
    } catch (const Exception&) {
    }
    EXPECT_THROW(link.put(nullptr, "Rotation", 1), Exception);
    // Still only the ChartObjects get from above: the calls without a reference reached no object.
    EXPECT_EQ(sheet.invokeCalls.size(), 1u);
}

// A value is the link's that handed it out: another link refuses it, calling nothing.
TEST_F(ComTest, AdapterRefusesAValueAnotherAdapterHandedOut) {
    ScriptedDispatch sheet;
    ChartLinkAdapter mine;
    ChartLinkAdapter other;
    const AutomationRef foreign = other.hold(referenceTo(sheet));
    // Even isEmpty refuses a foreign value instead of answering, so each operation that takes a
    // reference is tried.
    const std::function<void()> calls[] = {
        [&] { mine.get(foreign.get(), "Chart"); },
        [&] { mine.get(foreign.get(), "ChartObjects", 1); },
        [&] { mine.put(foreign.get(), "Rotation", 5); },
        [&] { mine.toInt32(foreign.get()); },
        [&] { mine.isEmpty(foreign.get()); },
    };
    for (const auto& call : calls) {
        EXPECT_EQ(plainRefusal(call), "The automation reference does not come from the chart link");
    }
    EXPECT_TRUE(sheet.namesCalls.empty());
    EXPECT_TRUE(sheet.invokeCalls.empty());
    // The single reference is the one other holds; the refusals neither added nor dropped any.
    EXPECT_EQ(sheet.references(), 1u);
    // The value itself is unharmed and still works with the adapter that handed it out.
    EXPECT_FALSE(other.isEmpty(foreign.get()));
}

}  // namespace
}  // namespace ocutwin::test
