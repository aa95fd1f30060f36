// The thread's COM message filter while this object lives: calls the server turns away as busy
// are tried again for about a second (call_retry_policy.h). Messages that arrive while a call
// waits are handled as without a filter of ours (PENDINGMSG_WAITDEFPROCESS), so the program's
// re-entry rules stay as they are; incoming calls are accepted.
#pragma once

#include <windows.h>

#include <objbase.h>

#include "message_filter_registration.h"

namespace ocutwin {

class BusyCallRetry final : public UncountedMessageFilter {
  public:
    // Registers this filter for the calling thread (which must be in a single-threaded
    // apartment); registered() says whether that worked. The earlier filter comes back at
    // destruction.
    BusyCallRetry() noexcept : registration_(*this) {}
    BusyCallRetry(const BusyCallRetry&) = delete;
    BusyCallRetry& operator=(const BusyCallRetry&) = delete;

    bool registered() const noexcept { return SUCCEEDED(registration_.result()); }

    // IMessageFilter
    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD callType, HTASK caller, DWORD tickCount,
                                               LPINTERFACEINFO info) override;
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK callee, DWORD tickCount,
                                              DWORD rejectType) override;
    DWORD STDMETHODCALLTYPE MessagePending(HTASK callee, DWORD tickCount,
                                           DWORD pendingType) override;

  private:
    MessageFilterRegistration registration_;
};

}  // namespace ocutwin
