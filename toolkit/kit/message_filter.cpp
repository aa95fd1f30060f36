/*
 * Installs a filter for the calling thread's COM calls and answers COM while such a call is
 * rejected or waiting; how long a rejected call waits before its retry is left to
 * rejectedCallRetry.
 */
#include "message_filter.h"

#include "call_retry_policy.h"

namespace ocutwin {

HRESULT STDMETHODCALLTYPE UncountedMessageFilter::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IMessageFilter)) {
        *object = static_cast<IMessageFilter*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// previous_ is declared before result_, so it is already constructed when this call writes the
// earlier filter into it.
MessageFilterRegistration::MessageFilterRegistration(IMessageFilter& filter) noexcept
    : result_(CoRegisterMessageFilter(&filter, previous_.ReleaseAndGetAddressOf())) {}

MessageFilterRegistration::~MessageFilterRegistration() {
    if (FAILED(result_)) return;
    ComPtr<IMessageFilter> ours;
    // A null previous_ leaves the thread without a filter. The out parameter receives COM's
    // reference to our filter, which must be released here.
    CoRegisterMessageFilter(previous_.Get(), ours.ReleaseAndGetAddressOf());
}

DWORD STDMETHODCALLTYPE BusyCallRetry::HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO) {
    return SERVERCALL_ISHANDLED;
}

DWORD STDMETHODCALLTYPE BusyCallRetry::RetryRejectedCall(HTASK, DWORD tickCount, DWORD rejectType) {
    const Rejection rejection =
        rejectType == SERVERCALL_RETRYLATER ? Rejection::RetryLater : Rejection::Refused;
    return static_cast<DWORD>(rejectedCallRetry(rejection, tickCount));
}

DWORD STDMETHODCALLTYPE BusyCallRetry::MessagePending(HTASK, DWORD, DWORD) {
    return PENDINGMSG_WAITDEFPROCESS;
}

}  // namespace ocutwin
