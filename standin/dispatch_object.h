// The IDispatch every automation object of the stand-in shares. It checks a call the way a
// type-library driven server does (interface id, member, flags, argument count, named
// arguments) before the object sees it, logs every GetIDsOfNames and Invoke, and counts itself
// among the live objects. Derived objects only answer gets and puts of their members.
#pragma once

#include <windows.h>

#include <oaidl.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "com_ptr.h"
#include "live_objects.h"
#include "server_context.h"

namespace standin {

using ocutwin::ComPtr;

struct Member {
    const wchar_t* name;
    DISPID id;
    UINT getArgCount;  // positional arguments a get takes
    bool writable;     // takes DISPATCH_PROPERTYPUT
};

// Fills an EXCEPINFO the way a server must across processes: strings set here, no deferred
// fill-in. Returns DISP_E_EXCEPTION.
HRESULT raiseException(EXCEPINFO* info, const std::wstring& description);

class DispatchObject : public IDispatch {
  public:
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

    // Makes a new object with one reference owned by the returned pointer.
    template <class T, class... Args>
    static ComPtr<IDispatch> make(Args&&... args) {
        return ocutwin::adoptCom<IDispatch>(new T(std::forward<Args>(args)...));
    }

  protected:
    DispatchObject(std::shared_ptr<ServerContext> context, ObjectKind kind,
                   std::vector<Member> members);
    virtual ~DispatchObject();

    // `args` is rgvarg as received (last argument first); its size is the member's
    // getArgCount. `result` may be null.
    virtual HRESULT get(const Member& member, const VARIANT* args, VARIANT* result,
                        EXCEPINFO* exception, UINT* argError) = 0;
    virtual HRESULT put(const Member& member, const VARIANT& value, EXCEPINFO* exception,
                        UINT* argError);

    ServerContext& context() const { return *context_; }
    const std::shared_ptr<ServerContext>& sharedContext() const { return context_; }

    // The argument coerced to VT_I4 as a server coerces (VT_I2, VT_R8 rounded, numeric text);
    // on failure the coercion's HRESULT with *argError set to `position` (its rgvarg index).
    static HRESULT intArgument(const VARIANT& arg, UINT position, int& out, UINT* argError);

  private:
    const Member* findMember(DISPID id) const;
    HRESULT dispatchCall(const Member* member, WORD flags, const DISPPARAMS& params,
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
    ObjectKind kind_;
    std::vector<Member> members_;
    int serial_;  // last: counted live only once nothing else can fail
    LONG references_ = 1;
};

}  // namespace standin
