// The thread's COM message filter while this object lives: calls the server turns away as busy
// are tried again for about a second (call_retry_policy.h). Messages that arrive while a call
// waits are handled as without a filter of ours (PENDINGMSG_WAITDEFPROCESS), so the program's
// re-entry rules stay as they are; incoming calls are accepted.
#pragma once

#include <windows.h>

#include <objbase.h>

#include "com_ptr.h"

namespace ocutwin {

class BusyCallRetry final : public IMessageFilter {
  public:
    // Registers this filter for the calling thread (which must be in a single-threaded
    // apartment); registered() says whether that worked. The earlier filter comes back at
    // destruction.
    BusyCallRetry() noexcept;
    ~BusyCallRetry();
    BusyCallRetry(const BusyCallRetry&) = delete;
    BusyCallRetry& operator=(const BusyCallRetry&) = delete;

    bool registered() const noexcept { return registered_; }

    // IUnknown: the object lives as long as its owner, not by its count.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // IMessageFilter
    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD callType, HTASK caller, DWORD tickCount,
                                               LPINTERFACEINFO info) override;
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK callee, DWORD tickCount,
                                              DWORD rejectType) override;
    DWORD STDMETHODCALLTYPE MessagePending(HTASK callee, DWORD tickCount,
                                           DWORD pendingType) override;

  private:
    ComPtr<IMessageFilter> previous_;  // the registration holds its own
    bool registered_ = false;
};

}  // namespace ocutwin
