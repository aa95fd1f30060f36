#include "dispatch_client.h"

#include <oleauto.h>

#include <cstdio>
#include <stdexcept>

#include "standin_process.h"

namespace standin_tests {

Arg Arg::i4(int value) {
    Arg a;
    VARIANT* v = a.v.put();
    V_VT(v) = VT_I4;
    V_I4(v) = value;
    return a;
}

Arg Arg::i2(short value) {
    Arg a;
    VARIANT* v = a.v.put();
    V_VT(v) = VT_I2;
    V_I2(v) = value;
    return a;
}

Arg Arg::r8(double value) {
    Arg a;
    VARIANT* v = a.v.put();
    V_VT(v) = VT_R8;
    V_R8(v) = value;
    return a;
}

Arg Arg::bstr(const wchar_t* text) {
    Arg a;
    VARIANT* v = a.v.put();
    V_VT(v) = VT_BSTR;
    V_BSTR(v) = SysAllocString(text);
    return a;
}

Arg Arg::null() {
    Arg a;
    VARIANT* v = a.v.put();
    V_VT(v) = VT_NULL;
    return a;
}

HRESULT idOf(IDispatch* object, const wchar_t* name, DISPID& id) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    return object->GetIDsOfNames(IID_NULL, names, 1, kLocale, &id);
}

CallResult call(IDispatch* object, const wchar_t* name, WORD flags, std::vector<Arg> args,
                std::vector<DISPID> named) {
    CallResult out;
    DISPID id = DISPID_UNKNOWN;
    out.hr = idOf(object, name, id);
    if (FAILED(out.hr)) return out;
    // rgvarg holds the last argument first.
    std::vector<VARIANT> rgvarg;
    // These are bitwise copies that share their strings with args, so args must stay alive through
    // Invoke and the copies must not be cleared.
    for (auto it = args.rbegin(); it != args.rend(); ++it) rgvarg.push_back(it->v.get());
    DISPPARAMS params{};
    params.cArgs = static_cast<UINT>(rgvarg.size());
    params.rgvarg = rgvarg.empty() ? nullptr : rgvarg.data();
    params.cNamedArgs = static_cast<UINT>(named.size());
    params.rgdispidNamedArgs = named.empty() ? nullptr : named.data();
    EXCEPINFO exception{};
    // A property put has no result, so Invoke is given no place for one.
    const bool isPut = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    out.hr = object->Invoke(id, IID_NULL, kLocale, flags, &params,
                            isPut ? nullptr : out.value.put(), &exception, &out.argError);
    // The stand-in's fill-in is an address in its own process: never called from here.
    out.deferredFillIn = exception.pfnDeferredFillIn != nullptr;
    if (exception.bstrDescription) out.description = exception.bstrDescription;
    if (exception.bstrSource) out.source = exception.bstrSource;
    // The caller of Invoke owns these strings, so they are freed once copied; SysFreeString
    // accepts null.
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrHelpFile);
    return out;
}

CallResult get(IDispatch* object, const wchar_t* name, std::vector<Arg> args) {
    return call(object, name, DISPATCH_PROPERTYGET, std::move(args));
}

CallResult put(IDispatch* object, const wchar_t* name, Arg value) {
    std::vector<Arg> args;
    args.push_back(std::move(value));
    // The named id marks the argument as the value being assigned, which Automation requires of a
    // put.
    return call(object, name, DISPATCH_PROPERTYPUT, std::move(args), {DISPID_PROPERTYPUT});
}

ComPtr<IDispatch> getObject(IDispatch* object, const wchar_t* name, std::optional<int> index) {
    std::vector<Arg> args;
    if (index) args.push_back(Arg::i4(*index));
    CallResult r = get(object, name, std::move(args));
    if (FAILED(r.hr) || V_VT(&r.value.get()) != VT_DISPATCH || !V_DISPATCH(&r.value.get())) {
        throw std::runtime_error("get did not return an object: " + hex(r.hr));
    }
    IDispatch* d = V_DISPATCH(&r.value.get());
    // The variant in r holds its own reference, so the returned pointer needs one more before
    // adoptCom takes charge of it.
    d->AddRef();
    return ocutwin::adoptCom(d);
}

ComPtr<IDispatch> attachApplication() {
    IUnknown* unknown = nullptr;
    const HRESULT hr = ocutwin::testing::attachStandin(&unknown);
    if (FAILED(hr)) throw std::runtime_error("GetActiveObject failed: " + hex(hr));
    // Takes charge of the first reference at once, so it is released even when the query below
    // fails and throws.
    const auto holder = ocutwin::adoptCom(unknown);
    IDispatch* d = nullptr;
    const HRESULT qi = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d));
    if (FAILED(qi)) throw std::runtime_error("no IDispatch: " + hex(qi));
    return ocutwin::adoptCom(d);
}

// chart counts from 1. The sheet and chart object on the way are released on return.
ComPtr<IDispatch> chartOf(IDispatch* application, int chart) {
    const auto sheet = getObject(application, L"ActiveSheet");
    const auto chartObject = getObject(sheet.Get(), L"ChartObjects", chart);
    return getObject(chartObject.Get(), L"Chart");
}

std::string hex(HRESULT hr) {
    char text[16];
    // Two characters for 0x, eight digits and the terminator make 11, which fits in 16.
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

}  // namespace standin_tests
