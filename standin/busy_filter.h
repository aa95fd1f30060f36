// The stand-in's COM message filter: while told to (--reject-calls, "reject-calls N") it turns
// the next incoming calls away with SERVERCALL_RETRYLATER, as a spreadsheet does while a cell
// is being edited or a macro runs. Every other call is handled.
#pragma once

#include <windows.h>

#include <objbase.h>

#include "message_filter.h"

#include "server_context.h"

namespace standin {

class BusyFilter final : public ocutwin::UncountedMessageFilter {
  public:
    // Registers itself for this thread; the earlier filter comes back at destruction. Throws
    // ocutwin::EOleSysError when COM refuses it.
    explicit BusyFilter(ServerContext& context);
    BusyFilter(const BusyFilter&) = delete;
    BusyFilter& operator=(const BusyFilter&) = delete;

    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD callType, HTASK caller, DWORD tickCount,
                                               LPINTERFACEINFO info) override;
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK, DWORD, DWORD) override;
    DWORD STDMETHODCALLTYPE MessagePending(HTASK, DWORD, DWORD) override;

  private:
    ServerContext& context_;
    ocutwin::MessageFilterRegistration registration_;
};

}  // namespace standin
