/*
 * Installs a message filter for the current thread and asks the sheet state about each incoming
 * call: either it is let through, or it is logged and turned away for the caller to retry.
 */
#include "busy_filter.h"

#include <string>

#include "exceptions.h"

namespace standin {

BusyFilter::BusyFilter(ServerContext& context) : context_(context), registration_(*this) {
    if (const HRESULT hr = registration_.result(); FAILED(hr))
        throw ocutwin::EOleSysError("CoRegisterMessageFilter failed", hr);
}

DWORD STDMETHODCALLTYPE BusyFilter::HandleInComingCall(DWORD callType, HTASK, DWORD,
                                                       LPINTERFACEINFO info) {
    if (!context_.sheet.takeRejection()) return SERVERCALL_ISHANDLED;
    // The interface info may be absent; the log then shows method 0.
    const unsigned method = info ? info->wMethod : 0;
    context_.log.line("rejected calltype=" + std::to_string(callType) +
                      " method=" + std::to_string(method));
    return SERVERCALL_RETRYLATER;
}

// The stand-in makes no calls of its own.
DWORD STDMETHODCALLTYPE BusyFilter::RetryRejectedCall(HTASK, DWORD, DWORD) {
    // COM takes -1 as an order to cancel the rejected call.
    return static_cast<DWORD>(-1);
}

DWORD STDMETHODCALLTYPE BusyFilter::MessagePending(HTASK, DWORD, DWORD) {
    return PENDINGMSG_WAITDEFPROCESS;
}

}  // namespace standin
