/*
 * Answers COM's message filter callbacks: two return constants, while a rejected call goes to
 * rejectedCallRetry with its elapsed ticks.
 */
#include "message_filter.h"

#include "call_retry_policy.h"

namespace ocutwin {

DWORD STDMETHODCALLTYPE BusyCallRetry::HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO) {
    return SERVERCALL_ISHANDLED;
}

DWORD STDMETHODCALLTYPE BusyCallRetry::RetryRejectedCall(HTASK, DWORD tickCount, DWORD rejectType) {
    // Any reject type other than SERVERCALL_RETRYLATER counts as refused.
    const Rejection rejection =
        rejectType == SERVERCALL_RETRYLATER ? Rejection::RetryLater : Rejection::Refused;
    return static_cast<DWORD>(rejectedCallRetry(rejection, tickCount));
}

DWORD STDMETHODCALLTYPE BusyCallRetry::MessagePending(HTASK, DWORD, DWORD) {
    return PENDINGMSG_WAITDEFPROCESS;
}

}  // namespace ocutwin
