// An in-process automation object that records every call and answers as a test tells it.
// It lives on the test's stack: its reference count is checked, never used to free it.
#pragma once

#include <ole2.h>

#include <string>
#include <vector>

#include "ole_variant.h"

namespace ocutwin::test {

struct NamesCall {
    IID iid;
    std::vector<std::wstring> names;
    UINT count;
    LCID locale;
};

struct InvokeCall {
    DISPID member;
    IID iid;
    LCID locale;
    WORD flags;
    std::vector<OleVariant> arguments;  // in the order received (last argument first)
    std::vector<DISPID> named;
    bool resultGiven;
    bool exceptionGiven;
};

class ScriptedDispatch : public IDispatch {
  public:
    ScriptedDispatch() = default;
    ScriptedDispatch(const ScriptedDispatch&) = delete;
    ScriptedDispatch& operator=(const ScriptedDispatch&) = delete;
    ~ScriptedDispatch();

    // How the next calls answer.
    HRESULT namesResult = S_OK;
    DISPID memberId = 7;
    HRESULT invokeResult = S_OK;
    OleVariant value;                  // copied into the result of a successful get
    bool fillDirectly = false;         // on DISP_E_EXCEPTION: source and description set now
    bool leaveDeferredFillIn = false;  // on any Invoke: the fill-in left in the record
    // On any Invoke: this address left as the fill-in instead (see foreignFillIn).
    HRESULT(STDMETHODCALLTYPE* leaveFillInAt)(EXCEPINFO*) = nullptr;

    std::vector<NamesCall> namesCalls;
    std::vector<InvokeCall> invokeCalls;
    ULONG references() const { return references_; }

    // How often the deferred fill-in ran, across all objects.
    static int fillInRuns;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override;

  private:
    ULONG references_ = 0;
};

// An address in no module of this process, in memory that faults when run: what a fill-in of
// another process looks like here.
HRESULT(STDMETHODCALLTYPE* foreignFillIn())(EXCEPINFO*);

// An object that is not an automation object: it answers IUnknown only.
class PlainUnknown : public IUnknown {
  public:
    ~PlainUnknown();
    ULONG references() const { return references_; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }

  private:
    ULONG references_ = 0;
};

}  // namespace ocutwin::test
