#include "busy_filter.h"

#include <string>

#include "exceptions.h"

namespace standin {

BusyFilter::BusyFilter(ServerContext& context) : context_(context) {
    const HRESULT hr = CoRegisterMessageFilter(this, previous_.ReleaseAndGetAddressOf());
    if (FAILED(hr)) throw ocutwin::EOleSysError("CoRegisterMessageFilter failed", hr);
}

BusyFilter::~BusyFilter() {
    ocutwin::ComPtr<IMessageFilter> ours;
    CoRegisterMessageFilter(previous_.Get(), ours.ReleaseAndGetAddressOf());
}

HRESULT STDMETHODCALLTYPE BusyFilter::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IMessageFilter)) {
        *object = static_cast<IMessageFilter*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

DWORD STDMETHODCALLTYPE BusyFilter::HandleInComingCall(DWORD callType, HTASK, DWORD,
                                                       LPINTERFACEINFO info) {
    if (!context_.sheet.takeRejection()) return SERVERCALL_ISHANDLED;
    const unsigned method = info ? info->wMethod : 0;
    context_.log.line("rejected calltype=" + std::to_string(callType) +
                      " method=" + std::to_string(method));
    return SERVERCALL_RETRYLATER;
}

// The stand-in makes no calls of its own.
DWORD STDMETHODCALLTYPE BusyFilter::RetryRejectedCall(HTASK, DWORD, DWORD) {
    return static_cast<DWORD>(-1);
}

DWORD STDMETHODCALLTYPE BusyFilter::MessagePending(HTASK, DWORD, DWORD) {
    return PENDINGMSG_WAITDEFPROCESS;
}

}  // namespace standin
