/*
 * Reaches a running automation object and gets or puts its properties by name. ChartLink::attach
 * yields the first reference; both get overloads pass through propertyGet and, like put, end in
 * invoke, which finds the IDispatch, resolves the name and makes the call. No state is kept
 * between calls, so the caller carries the references.
 */
#include "chart_link.h"

#include <ole2.h>

#include "dispatch_of.h"
#include "excep_info.h"
#include "ole_sys_error.h"
#include "utf16.h"
#include "variant_to_int.h"

namespace ocutwin {
namespace {

constexpr LCID callLocale = LOCALE_SYSTEM_DEFAULT;
static_assert(callLocale == 2048);

DISPID memberId(IDispatch& dispatch, const std::string& name) {
    std::wstring wide = utf8ToWide(name);
    LPOLESTR names[] = {wide.data()};
    DISPID id = DISPID_UNKNOWN;
    checkOle(dispatch.GetIDsOfNames(IID_NULL, names, 1, callLocale, &id));
    return id;
}

void invoke(const OleVariant& object, const std::string& name, WORD flags, DISPPARAMS& params,
            VARIANT* result) {
    // Held until the function returns, since both the call and a deferred fill-in need the object
    // alive.
    const ComPtr<IDispatch> dispatch = dispatchOf(object.get());
    const DISPID id = memberId(*dispatch.Get(), name);
    ExcepInfo exception;
    UINT argumentError = 0;
    const HRESULT hr = dispatch->Invoke(id, IID_NULL, callLocale, flags, &params, result,
                                        exception.get(), &argumentError);
    // Must come before checkOle, which raises and so ends the function; the destructor of
    // exception then frees the strings.
    if (hr == DISP_E_EXCEPTION) exception.fillIn(*dispatch.Get());
    checkOle(hr);
}

OleVariant propertyGet(const OleVariant& object, const std::string& name, VARIANTARG* argument) {
    // Without an argument both counts are 0; with one they are 1 and 0, so the index goes over as
    // positional.
    DISPPARAMS params{argument, nullptr, argument ? 1u : 0u, 0};
    OleVariant result;
    invoke(object, name, DISPATCH_PROPERTYGET, params, result.put());
    return result;
}

}  // namespace

OleVariant ChartLink::attach(const std::string& className) {
    const std::wstring wide = utf8ToWide(className);
    CLSID classId{};
    checkOle(CLSIDFromProgID(wide.c_str(), &classId));
    ComPtr<IUnknown> active;
    checkOle(GetActiveObject(classId, nullptr, active.ReleaseAndGetAddressOf()));
    ComPtr<IDispatch> dispatch;
    checkOle(active->QueryInterface(IID_PPV_ARGS(dispatch.ReleaseAndGetAddressOf())));
    return OleVariant(std::move(dispatch));
}

OleVariant ChartLink::get(const OleVariant& object, const std::string& name) {
    return propertyGet(object, name, nullptr);
}

OleVariant ChartLink::get(const OleVariant& object, const std::string& name, std::int32_t index) {
    OleVariant argument(index);
    return propertyGet(object, name, argument.argument());
}

void ChartLink::put(const OleVariant& object, const std::string& name, std::int32_t value) {
    OleVariant argument(value);
    // Automation takes the new value of a put as an argument named DISPID_PROPERTYPUT, hence the
    // counts 1 and 1 below.
    DISPID named[] = {DISPID_PROPERTYPUT};
    DISPPARAMS params{argument.argument(), named, 1, 1};
    invoke(object, name, DISPATCH_PROPERTYPUT, params, nullptr);
}

std::int32_t ChartLink::toInt32(const OleVariant& value) {
    return variantToInt32(value.get());
}

}  // namespace ocutwin
