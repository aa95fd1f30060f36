// The client side of the tests: late-bound calls into the stand-in as a spreadsheet client
// makes them (names looked up each time, locale 2048), with everything the call returns kept
// for the test to check.
#pragma once

#include <windows.h>

#include <oaidl.h>

#include <optional>
#include <string>
#include <vector>

#include "com_init.h"
#include "com_ptr.h"
#include "ole_variant.h"

namespace standin_tests {

using ocutwin::ComPtr;
using Variant = ocutwin::OleVariant;

constexpr LCID kLocale = LOCALE_SYSTEM_DEFAULT;  // 2048

struct CallResult {
    HRESULT hr = E_FAIL;
    Variant value;
    std::wstring description;
    std::wstring source;
    bool deferredFillIn = false;  // the record came with a fill-in routine
    UINT argError = ~0u;
};

// A VARIANT argument for a call; the caller owns it (cleared by the Variant).
struct Arg {
    static Arg i4(int value);
    static Arg i2(short value);
    static Arg r8(double value);
    static Arg bstr(const wchar_t* text);
    static Arg null();
    Variant v;
};

// Arguments in the caller's order (Arg cannot go through an initializer list: it owns).
template <class... A>
std::vector<Arg> argList(A... a) {
    std::vector<Arg> out;
    (out.push_back(std::move(a)), ...);
    return out;
}

HRESULT idOf(IDispatch* object, const wchar_t* name, DISPID& id);

// GetIDsOfNames then Invoke. `args` in the caller's order; `named` as rgdispidNamedArgs.
CallResult call(IDispatch* object, const wchar_t* name, WORD flags, std::vector<Arg> args = {},
                std::vector<DISPID> named = {});
CallResult get(IDispatch* object, const wchar_t* name, std::vector<Arg> args = {});
CallResult put(IDispatch* object, const wchar_t* name, Arg value);

// A get that must return an object.
ComPtr<IDispatch> getObject(IDispatch* object, const wchar_t* name,
                            std::optional<int> index = std::nullopt);

// The stand-in's Application through GetActiveObject (retried) and QueryInterface.
ComPtr<IDispatch> attachApplication();
// Application -> ActiveSheet -> ChartObjects(chart) -> Chart.
ComPtr<IDispatch> chartOf(IDispatch* application, int chart);

std::string hex(HRESULT hr);

}  // namespace standin_tests
