// A COM message filter of ours: its IUnknown (it lives as long as its owner, not by its count)
// and its registration as the thread's filter, which puts the earlier filter back at the end.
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

}  // namespace ocutwin
