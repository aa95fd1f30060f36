/*
 * Puts a message filter in front of the thread's COM calls on construction and restores the
 * earlier one on destruction. In between, COM calls back into the object, which hands rejected
 * calls to the shared retry policy.
 */
#include "message_filter.h"

#include "call_retry_policy.h"

namespace ocutwin {

BusyCallRetry::BusyCallRetry() noexcept {
    registered_ = SUCCEEDED(CoRegisterMessageFilter(this, previous_.ReleaseAndGetAddressOf()));
}

BusyCallRetry::~BusyCallRetry() {
    if (!registered_) return;
    ComPtr<IMessageFilter> ours;
    // COM hands back its pointer to this filter; ours releases it, which frees nothing as the
    // count is fixed.
    CoRegisterMessageFilter(previous_.Get(), ours.ReleaseAndGetAddressOf());
}

HRESULT STDMETHODCALLTYPE BusyCallRetry::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IMessageFilter)) {
        *object = static_cast<IMessageFilter*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

DWORD STDMETHODCALLTYPE BusyCallRetry::HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO) {
    return SERVERCALL_ISHANDLED;
}

DWORD STDMETHODCALLTYPE BusyCallRetry::RetryRejectedCall(HTASK, DWORD tickCount, DWORD rejectType) {
    // Any reject type other than SERVERCALL_RETRYLATER counts as a refusal.
    const Rejection rejection =
        rejectType == SERVERCALL_RETRYLATER ? Rejection::RetryLater : Rejection::Refused;
    return static_cast<DWORD>(rejectedCallRetry(rejection, tickCount));
}

DWORD STDMETHODCALLTYPE BusyCallRetry::MessagePending(HTASK, DWORD, DWORD) {
    return PENDINGMSG_WAITDEFPROCESS;
}

}  // namespace ocutwin
