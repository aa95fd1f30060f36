/*
 * Answers COM calls from fields a test has set and keeps a record of what arrived. Lookups and
 * invocations are recorded before the scripted result is consulted, so failed calls are in the
 * record too. Reference counts are plain numbers that free nothing; each destructor reports a
 * count that has not returned to 0.
 */
#include "scripted_dispatch.h"

#include <gtest/gtest.h>

namespace ocutwin::test {
namespace {

// The caller owns the three strings. E_INVALIDARG differs from the E_FAIL set by a direct fill,
// which tells the two sources apart.
HRESULT STDMETHODCALLTYPE deferredFillIn(EXCEPINFO* exception) {
    ++ScriptedDispatch::fillInRuns;
    exception->bstrSource = SysAllocString(L"Scripted");
    exception->bstrDescription = SysAllocString(L"Filled in later");
    exception->bstrHelpFile = SysAllocString(L"scripted.hlp");
    exception->scode = E_INVALIDARG;
    return S_OK;
}

}  // namespace

// Shared by all objects and not reset here, so a test should compare it with an earlier reading.
int ScriptedDispatch::fillInRuns = 0;

HRESULT(STDMETHODCALLTYPE* foreignFillIn())(EXCEPINFO*) {
    // One page for the whole run, of breakpoints and not executable: run, it ends the process.
    static void* const page = [] {
        // If the allocation fails the result is null, which Invoke treats as no address given.
        void* p = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (p) FillMemory(p, 4096, 0xCC);
        return p;
    }();
    return reinterpret_cast<HRESULT(STDMETHODCALLTYPE*)(EXCEPINFO*)>(page);
}

ScriptedDispatch::~ScriptedDispatch() {
    EXPECT_EQ(references_, 0u) << "a reference to the scripted object was never released";
}

HRESULT ScriptedDispatch::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    // Both interfaces give the same pointer, and success hands the caller a counted reference.
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ScriptedDispatch::AddRef() {
    return ++references_;
}
ULONG ScriptedDispatch::Release() {
    // Unsigned: a release too many turns 0 into 4294967295, which the destructor reports as well.
    return --references_;
}

HRESULT ScriptedDispatch::GetTypeInfoCount(UINT* count) {
    *count = 0;
    return S_OK;
}

HRESULT ScriptedDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    *info = nullptr;
    return E_NOTIMPL;
}

HRESULT ScriptedDispatch::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                        DISPID* ids) {
    NamesCall call{iid, {}, count, locale};
    for (UINT i = 0; i < count; ++i) call.names.emplace_back(names[i]);
    namesCalls.push_back(call);
    if (FAILED(namesResult)) return namesResult;
    // Ids run on from memberId: with 7, two names get 7 and 8.
    for (UINT i = 0; i < count; ++i) ids[i] = memberId + static_cast<DISPID>(i);
    return S_OK;
}

HRESULT ScriptedDispatch::Invoke(DISPID member, REFIID iid, LCID locale, WORD flags,
                                 DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT*) {
    InvokeCall call{member, iid, locale, flags, {}, {}, result != nullptr, exception != nullptr};
    // Copied because the caller's arguments need not outlive the call.
    for (UINT i = 0; i < params->cArgs; ++i)
        call.arguments.push_back(OleVariant::copyOf(params->rgvarg[i]));
    for (UINT i = 0; i < params->cNamedArgs; ++i)
        call.named.push_back(params->rgdispidNamedArgs[i]);
    invokeCalls.push_back(std::move(call));

    if (exception && leaveDeferredFillIn) exception->pfnDeferredFillIn = deferredFillIn;
    // Set after the line above, so this address wins when both are asked for.
    if (exception && leaveFillInAt) exception->pfnDeferredFillIn = leaveFillInAt;
    if (invokeResult == DISP_E_EXCEPTION && exception && fillDirectly) {
        exception->bstrSource = SysAllocString(L"Scripted");
        exception->bstrDescription = SysAllocString(L"Refused by the scripted object");
        exception->scode = E_FAIL;
    }
    if (FAILED(invokeResult)) return invokeResult;
    // VariantCopy adds a reference when the value is an object; the caller must clear the result.
    if (result) return VariantCopy(result, const_cast<VARIANT*>(&value.get()));
    return S_OK;
}

PlainUnknown::~PlainUnknown() {
    EXPECT_EQ(references_, 0u) << "a reference to the plain object was never released";
}

HRESULT PlainUnknown::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown) {
        *object = this;
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

}  // namespace ocutwin::test
