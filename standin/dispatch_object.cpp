#include "dispatch_object.h"

#include <oleauto.h>

#include <new>
#include <string>

#include "ole_variant.h"
#include "utf16.h"
#include "variant_text.h"

namespace standin {

namespace {

// What a real spreadsheet puts in scode for an application-defined failure.
constexpr SCODE kApplicationError = static_cast<SCODE>(0x800A03EC);
constexpr wchar_t kSource[] = L"Standin";

// An ordinal comparison depends on no locale. The lengths of -1 mean that both strings must end in
// a null, so callers rule out null pointers first.
bool sameNameNoCase(const wchar_t* a, const wchar_t* b) {
    return CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
}

// An empty list becomes "-", so that its field in the log line is not blank.
std::string joined(const std::vector<std::string>& items) {
    if (items.empty()) return "-";
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += ',';
        out += item;
    }
    return out;
}

// Exceptions must not leave a COM method: they would unwind through the stub's frames.
template <class F>
HRESULT guarded(F&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// The routine a server that fills its errors in later leaves in the EXCEPINFO. It lives in this
// process: a caller in another one cannot run it.
HRESULT STDMETHODCALLTYPE fillInLater(EXCEPINFO* info) {
    if (!info) return E_POINTER;
    // The strings pass to the owner of the record, who has to free them.
    info->bstrSource = SysAllocString(kSource);
    info->bstrDescription = SysAllocString(L"Filled in later");
    info->scode = kApplicationError;
    return S_OK;
}

// DISP_E_EXCEPTION with nothing in the record but the deferred fill-in.
HRESULT raiseDeferredException(EXCEPINFO* info) {
    // A caller may pass no record; it still gets the failure code.
    if (info) {
        *info = EXCEPINFO{};
        info->pfnDeferredFillIn = fillInLater;
    }
    return DISP_E_EXCEPTION;
}

// One counted wrapper around a type's member table and a chart number. Only the reference count
// changes after construction.
class DispatchObject final : public IDispatch {
  public:
    DispatchObject(std::shared_ptr<ServerContext> context, const ObjectType& type, int chart)
        : context_(std::move(context)),
          type_(type),
          chart_(chart),
          serial_(context_->live.added(type.kind)) {}
    DispatchObject(const DispatchObject&) = delete;
    DispatchObject& operator=(const DispatchObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argError) override;

  private:
    // Private, so that no wrapper can be put on the stack or deleted from outside: Release is the
    // way out. The context is still held while this body runs, as members are destroyed after it.
    ~DispatchObject() { context_->live.removed(); }

    ServerContext& context() const { return *context_; }
    const Member* findMember(DISPID id) const;
    HRESULT dispatchCall(const Member& member, WORD flags, const DISPPARAMS& params,
                         VARIANT* result, EXCEPINFO* exception, UINT* argError);
    // Hangs, handling messages, while the sheet says this call is to hang.
    void hangIfAsked(const Member& member) const;
    // Brings the window to the front first when the sheet says this call is to.
    void raiseIfAsked(const Member& member) const;
    void logInvoke(DISPID id, const Member* member, WORD flags, LCID lcid, const DISPPARAMS* params,
                   HRESULT hr) const;
    std::string label() const;
    void delay() const;

    std::shared_ptr<ServerContext> context_;
    // Held by reference: the ObjectType has to outlive every wrapper made from it.
    const ObjectType& type_;
    // Not interpreted here, only handed on to the member's handler.
    int chart_;
    int serial_;  // last: counted live only once nothing else can fail
    // Starts at 1 for the reference the creator holds, so makeDispatchObject adopts the pointer
    // without another AddRef.
    LONG references_ = 1;
};

}  // namespace

ComPtr<IDispatch> makeDispatchObject(std::shared_ptr<ServerContext> context, const ObjectType& type,
                                     int chart) {
    return ocutwin::adoptCom<IDispatch>(new DispatchObject(std::move(context), type, chart));
}

// Moves the reference into the VARIANT, whose receiver must release it. If the caller wants no
// result, the parameter's destructor drops the reference instead. The old content of result is
// overwritten, not cleared, as it is a pure out parameter.
void returnObject(VARIANT* result, ComPtr<IDispatch> object) {
    if (!result) return;
    V_VT(result) = VT_DISPATCH;
    V_DISPATCH(result) = object.Detach();
}

// Fills the record at once, unlike raiseDeferredException, and leaves the strings for the caller
// to free. The return value is the same with or without a record, so a handler can return it
// directly.
HRESULT raiseException(EXCEPINFO* info, const std::wstring& description) {
    if (info) {
        *info = EXCEPINFO{};
        info->bstrSource = SysAllocString(kSource);
        info->bstrDescription = SysAllocString(description.c_str());
        info->scode = kApplicationError;
    }
    return DISP_E_EXCEPTION;
}

HRESULT DispatchObject::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    // Both interfaces get the same pointer, which keeps COM's identity rule: asking for IUnknown
    // gives the same address each time.
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG DispatchObject::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG DispatchObject::Release() {
    // The count is kept in a local because no member may be read once the object has deleted
    // itself.
    const LONG left = InterlockedDecrement(&references_);
    // Objects are made by makeDispatchObject alone, so the last reference owns the allocation.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

// A count of 0 tells clients that there is no type information, so they have to go through
// GetIDsOfNames. GetTypeInfo matches this by refusing every index.
HRESULT DispatchObject::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return DISP_E_BADINDEX;
}

// Looks up the first name as a member; further names would be its parameters. For a known member
// plus one parameter name, ids[0] gets the member's id, ids[1] gets -1 (DISPID_UNKNOWN), and the
// call returns DISP_E_UNKNOWNNAME although the member was found.
HRESULT DispatchObject::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid,
                                      DISPID* ids) {
    return guarded([&]() -> HRESULT {
        delay();
        HRESULT hr = S_OK;
        std::vector<std::string> given;
        if (iid != IID_NULL) {
            hr = DISP_E_UNKNOWNINTERFACE;
        } else if (!names || !ids || count == 0) {
            hr = E_INVALIDARG;
        } else {
            const Member* found = nullptr;
            for (const auto& m : type_.members) {
                if (names[0] && sameNameNoCase(names[0], m.name)) found = &m;
            }
            ids[0] = found ? found->id : DISPID_UNKNOWN;
            if (!found) hr = DISP_E_UNKNOWNNAME;
            // No member has named parameters.
            for (UINT i = 1; i < count; ++i) {
                ids[i] = DISPID_UNKNOWN;
                hr = DISP_E_UNKNOWNNAME;
            }
        }
        // Refused calls are logged as well, so neither the array nor its entries can be assumed
        // non-null here.
        if (names) {
            for (UINT i = 0; i < count; ++i)
                given.push_back(names[i] ? ocutwin::wideToUtf8(names[i]) : "");
        }
        context().log.line("names obj=" + label() + " names=" + joined(given) +
                           " count=" + std::to_string(count) + " lcid=" + std::to_string(lcid) +
                           " hr=" + formatHresult(hr));
        return hr;
    });
}

// The delay, the raise and the hang come before the arguments are checked, so a call that is then
// refused goes through them too. An id outside the table skips the raise and the hang. The log
// line is written last, with the final result, and so appears after any hang has ended.
HRESULT DispatchObject::Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                               VARIANT* result, EXCEPINFO* exception, UINT* argError) {
    return guarded([&]() -> HRESULT {
        delay();
        const Member* member = findMember(id);
        if (member) raiseIfAsked(*member);
        if (member) hangIfAsked(*member);
        HRESULT hr;
        if (iid != IID_NULL) {
            hr = DISP_E_UNKNOWNINTERFACE;
        } else if (!params) {
            hr = E_INVALIDARG;
        } else if (!member) {
            hr = DISP_E_MEMBERNOTFOUND;
        } else {
            hr = dispatchCall(*member, flags, *params, result, exception, argError);
        }
        logInvoke(id, member, flags, lcid, params, hr);
        return hr;
    });
}

HRESULT DispatchObject::dispatchCall(const Member& member, WORD flags, const DISPPARAMS& params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argError) {
    // A count without its array is refused here, so that the code below and the handlers can index
    // by the counts.
    if (params.cArgs > 0 && !params.rgvarg) return E_INVALIDARG;
    if (params.cNamedArgs > 0 && !params.rgdispidNamedArgs) return E_INVALIDARG;
    // Tests the bit, not the whole value: clients often send 3, method (1) plus property get (2),
    // and are served as a get. A plain method call, 1, falls through to DISP_E_MEMBERNOTFOUND.
    if (flags & DISPATCH_PROPERTYGET) {
        if (params.cNamedArgs != 0) return DISP_E_NONAMEDARGS;
        if (params.cArgs != member.getArgCount) return DISP_E_BADPARAMCOUNT;
        // Asked only once the argument count fits, so a malformed call gets its own error and not
        // the deferred one.
        if (context().sheet.deferredError(member.name, false)) {
            return raiseDeferredException(exception);
        }
        return member.get(
            {context(), context_, member, chart_, params.rgvarg, result, exception, argError});
    }
    if (flags & DISPATCH_PROPERTYPUT) {
        // A member without a put handler is read-only.
        if (!member.put) return DISP_E_MEMBERNOTFOUND;
        if (params.cNamedArgs == 0) return DISP_E_PARAMNOTOPTIONAL;
        if (params.cNamedArgs != 1 || params.cArgs != 1) return DISP_E_BADPARAMCOUNT;
        // The single argument must be the new value, marked by this id. Any other name is reported
        // as the argument at index 0.
        if (params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
            if (argError) *argError = 0;
            return DISP_E_PARAMNOTFOUND;
        }
        if (context().sheet.deferredError(member.name, true)) {
            return raiseDeferredException(exception);
        }
        // The result pointer is withheld, since a put has no value to give back.
        return member.put(
            {context(), context_, member, chart_, params.rgvarg, nullptr, exception, argError});
    }
    return DISP_E_MEMBERNOTFOUND;
}

// Converts into a temporary, so the client's argument stays as it was; a double of 2.5 becomes 2,
// as ties go to even. On failure out is left untouched and position, the caller's index for the
// argument, goes into argError.
HRESULT intArgument(const VARIANT& arg, UINT position, int& out, UINT* argError) {
    ocutwin::OleVariant converted;
    const HRESULT hr = VariantChangeType(converted.put(), const_cast<VARIANT*>(&arg), 0, VT_I4);
    if (FAILED(hr)) {
        if (argError) *argError = position;
        return hr;
    }
    out = V_I4(&converted.get());
    return S_OK;
}

// Gives null for an id not in the table, DISPID_UNKNOWN among them unless a member uses it; Invoke
// turns that into DISP_E_MEMBERNOTFOUND.
const Member* DispatchObject::findMember(DISPID id) const {
    for (const auto& m : type_.members) {
        if (m.id == id) return &m;
    }
    return nullptr;
}

// Copes with the calls Invoke refused: params, its arrays and member may each be null. Arguments
// appear in the order of rgvarg, which COM fills from last to first. A normal put shows named=-3,
// the value of DISPID_PROPERTYPUT.
void DispatchObject::logInvoke(DISPID id, const Member* member, WORD flags, LCID lcid,
                               const DISPPARAMS* params, HRESULT hr) const {
    std::vector<std::string> args;
    std::vector<std::string> named;
    if (params && params->rgvarg) {
        for (UINT i = 0; i < params->cArgs; ++i) args.push_back(describeVariant(params->rgvarg[i]));
    }
    if (params && params->rgdispidNamedArgs) {
        for (UINT i = 0; i < params->cNamedArgs; ++i) {
            named.push_back(std::to_string(params->rgdispidNamedArgs[i]));
        }
    }
    context().log.line(
        "invoke obj=" + label() + " dispid=" + std::to_string(id) +
        " member=" + (member ? ocutwin::wideToUtf8(member->name) : std::string("?")) +
        " flags=" + std::to_string(flags) + " lcid=" + std::to_string(lcid) +
        " argc=" + std::to_string(params ? params->cArgs : 0) + " args=" + joined(args) +
        " named=" + joined(named) + " hr=" + formatHresult(hr));
}

// The serial tells apart several wrappers of the same kind, even those for the same chart.
std::string DispatchObject::label() const {
    return std::string(kindName(type_.kind)) + "#" + std::to_string(serial_);
}

void DispatchObject::raiseIfAsked(const Member& member) const {
    if (!context().sheet.takeRaise(member.name)) return;
    context().log.line("raise member=" + ocutwin::wideToUtf8(member.name));
    context().sheet.raiseWindow();
}

void DispatchObject::hangIfAsked(const Member& member) const {
    if (!context().sheet.takeHang(member.name)) return;
    context().log.line("hang member=" + ocutwin::wideToUtf8(member.name));
    // Messages go on meanwhile, so that "go-on" (and "quit") can arrive. Commands come as sent
    // messages, which a GetMessage would handle without returning: peek instead.
    MSG msg{};
    while (context().sheet.hanging()) {
        // With MWMO_INPUTAVAILABLE the wait also returns for input that is already queued but was
        // seen by an earlier peek; without it the thread could sleep on. The wait has no time
        // limit, so only a message can bring the end of the hang.
        MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The peek has removed the quit message, so it is posted again with its exit code
                // for the outer message loop. goOn then ends the hang, as the break leaves only
                // the inner loop.
                PostQuitMessage(static_cast<int>(msg.wParam));
                context().sheet.goOn();
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    context().log.line("go-on member=" + ocutwin::wideToUtf8(member.name));
}

// Unlike a hang, Sleep handles no messages, so control commands wait until the delay is over. A
// setting of 0 skips it.
void DispatchObject::delay() const {
    if (const int ms = context().sheet.delayMs(); ms > 0) Sleep(static_cast<DWORD>(ms));
}

}  // namespace standin
