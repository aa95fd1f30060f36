// The integer conversion of returned values: the platform's cast, its rounding, and which
// failures are variant errors.
#include <gtest/gtest.h>

#include <functional>

#include "chart_link.h"
#include "exceptions.h"
#include "link_test_support.h"

namespace ocutwin::test {
namespace {

// The expected end of a conversion: a returned integer, or one of the two variant exceptions that
// the test catches separately.
enum class Outcome { Value, TypeCast, Overflow };

// One row of the table. The value is compared only when the conversion returns, and typeName is
// read only when a variant error is caught, so rows leave the unused one at 0 or "".
struct ConvertCase {
    const char* name;
    std::function<void(VARIANT&)> fill;
    Outcome outcome;
    std::int32_t value;
    const char* typeName;  // as the error message names it
};

// The case as a failure names it.
void PrintTo(const ConvertCase& c, std::ostream* os) {
    *os << c.name;
}

void r8(VARIANT& v, double d) {
    v.vt = VT_R8;
    v.dblVal = d;
}

// SysAllocString makes a new BSTR that belongs to the variant from here on, so clearing the
// variant is what frees it.
void text(VARIANT& v, const wchar_t* t) {
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(t);
}

// Lives at namespace scope because a by-reference variant holds only a pointer, and the double
// must still exist when the conversion follows it.
double byRefDouble = 21.5;

class ToInt32Test : public ComTest, public ::testing::WithParamInterface<ConvertCase> {};

TEST_P(ToInt32Test, ConvertsOrRaisesAVariantError) {
    const ConvertCase& c = GetParam();
    OleVariant value;
    // The fill function sets the type tag and the payload by hand. The Empty row writes nothing,
    // so it converts a newly constructed OleVariant as it is.
    c.fill(*value.put());
    try {
        const std::int32_t result = ChartLink::toInt32(value);
        // Reaching this line in a row that expects an exception is itself the failure, and the
        // message then shows what came back.
        EXPECT_EQ(c.outcome, Outcome::Value) << "converted to " << result;
        EXPECT_EQ(result, c.value);
    } catch (const EOleError& error) {
        // An automation error fails the row whatever its outcome says, because a failed conversion
        // must surface as one of the variant errors below.
        ADD_FAILURE() << "automation error: " << error.message();
    } catch (const EVariantOverflowError& error) {
        EXPECT_EQ(c.outcome, Outcome::Overflow) << error.message();
        EXPECT_NE(error.message().find(std::string("(") + c.typeName + ")"), std::string::npos)
            << error.message();
    } catch (const EVariantTypeCastError& error) {
        EXPECT_EQ(c.outcome, Outcome::TypeCast) << error.message();
        // The whole text is compared here, while the overflow branch looks only for the type in
        // parentheses. The Null row, for example, needs "Could not convert variant of type (Null)
        // into type (Integer)".
        EXPECT_EQ(error.message(), std::string("Could not convert variant of type (") + c.typeName +
                                       ") into type (Integer)");
    }
}

// Halves go to the even neighbour, so 20.5 gives 20 and 21.5 gives 22. The range check applies
// after rounding: 2147483647.5 becomes 2147483648, one past the largest value, and overflows.
INSTANTIATE_TEST_SUITE_P(
    Table, ToInt32Test,
    ::testing::Values(
        ConvertCase{"HalfDownToEven", [](VARIANT& v) { r8(v, 20.5); }, Outcome::Value, 20, ""},
        ConvertCase{"HalfUpToEven", [](VARIANT& v) { r8(v, 21.5); }, Outcome::Value, 22, ""},
        ConvertCase{"NegativeHalfToEven", [](VARIANT& v) { r8(v, -20.5); }, Outcome::Value, -20,
                    ""},
        ConvertCase{"NegativeHalfAwayToEven", [](VARIANT& v) { r8(v, -21.5); }, Outcome::Value, -22,
                    ""},
        ConvertCase{"BelowHalf", [](VARIANT& v) { r8(v, 15.4999); }, Outcome::Value, 15, ""},
        ConvertCase{"AboveHalf", [](VARIANT& v) { r8(v, 15.5001); }, Outcome::Value, 16, ""},
        ConvertCase{"Largest", [](VARIANT& v) { r8(v, 2147483647.0); }, Outcome::Value, 2147483647,
                    ""},
        ConvertCase{"Smallest", [](VARIANT& v) { r8(v, -2147483648.0); }, Outcome::Value,
                    -2147483647 - 1, ""},
        ConvertCase{"RoundsPastLargest", [](VARIANT& v) { r8(v, 2147483647.5); }, Outcome::Overflow,
                    0, "Double"},
        ConvertCase{"Huge", [](VARIANT& v) { r8(v, 3e10); }, Outcome::Overflow, 0, "Double"},
        ConvertCase{"HugeNegative", [](VARIANT& v) { r8(v, -3e10); }, Outcome::Overflow, 0,
                    "Double"},
        ConvertCase{"Int64TooBig",
                    [](VARIANT& v) {
                        // Keeping just the low 32 bits would give 705032704 without any error, so
                        // this row proves that the range is checked for integers too.
                        v.vt = VT_I8;
                        v.llVal = 5000000000LL;
                    },
                    Outcome::Overflow, 0, "Int64"},
        ConvertCase{"Single",
                    [](VARIANT& v) {
                        v.vt = VT_R4;
                        v.fltVal = 2.5f;
                    },
                    Outcome::Value, 2, ""},
        ConvertCase{"Smallint",
                    [](VARIANT& v) {
                        v.vt = VT_I2;
                        v.iVal = -7;
                    },
                    Outcome::Value, -7, ""},
        ConvertCase{"True",
                    [](VARIANT& v) {
                        // VARIANT_TRUE is -1 in a 16-bit field, and the sign must survive the
                        // widening: the result is -1, not 1.
                        v.vt = VT_BOOL;
                        v.boolVal = VARIANT_TRUE;
                    },
                    Outcome::Value, -1, ""},
        ConvertCase{"DoubleByReference",
                    [](VARIANT& v) {
                        // The conversion has to follow the pointer to 21.5 and then round it like
                        // a direct double, to 22.
                        v.vt = VT_BYREF | VT_R8;
                        v.pdblVal = &byRefDouble;
                    },
                    Outcome::Value, 22, ""},
        ConvertCase{"NumericText", [](VARIANT& v) { text(v, L"42"); }, Outcome::Value, 42, ""},
        ConvertCase{"Empty", [](VARIANT&) {}, Outcome::Value, 0, ""},
        ConvertCase{"Null", [](VARIANT& v) { v.vt = VT_NULL; }, Outcome::TypeCast, 0, "Null"},
        ConvertCase{"Word", [](VARIANT& v) { text(v, L"abc"); }, Outcome::TypeCast, 0, "String"},
        ConvertCase{"EmptyText", [](VARIANT& v) { text(v, L""); }, Outcome::TypeCast, 0, "String"}),
    [](const ::testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ocutwin::test
