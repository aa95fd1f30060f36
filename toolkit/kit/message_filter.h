// The COM message filters of ours: their IUnknown (a filter lives as long as its owner, not by
// its count), their registration as the thread's filter, which puts the earlier filter back at
// the end, and the program's own filter, BusyCallRetry.
#pragma once

#include <windows.h>

#include <objbase.h>

#include "com_ptr.h"

namespace ocutwin {

class UncountedMessageFilter : public IMessageFilter {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

  protected:
    UncountedMessageFilter() = default;
    ~UncountedMessageFilter() = default;
};

// The calling thread's filter (it must be in a single-threaded apartment) while this lives.
// Declare it as the filter's last member: it then goes before anything the filter uses.
class MessageFilterRegistration {
  public:
    explicit MessageFilterRegistration(IMessageFilter& filter) noexcept;
    ~MessageFilterRegistration();
    MessageFilterRegistration(const MessageFilterRegistration&) = delete;
    MessageFilterRegistration& operator=(const MessageFilterRegistration&) = delete;

    // What CoRegisterMessageFilter answered; a failed registration changes nothing.
    HRESULT result() const noexcept { return result_; }

  private:
    ComPtr<IMessageFilter> previous_;  // the registration holds its own
    HRESULT result_;
};

// The thread's filter while this object lives: calls the server turns away as busy are tried
// again for about a second (call_retry_policy.h). Messages that arrive while a call waits are
// handled as without a filter of ours (PENDINGMSG_WAITDEFPROCESS), so the program's re-entry
// rules stay as they are; incoming calls are accepted.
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
