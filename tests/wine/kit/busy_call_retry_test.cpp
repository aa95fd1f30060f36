// The message filter the program registers, asked as COM asks it when a server turns a call
// away: a "retry later" is tried again after a pause for about a second from the first try,
// then given up; a refusal is given up at once.
#include <gtest/gtest.h>

#include "application.h"
#include "call_retry_policy.h"
#include "com_ptr.h"

#include <string>

namespace ocutwin {
namespace {

// The thread's filter as COM holds it, put back at once.
ComPtr<IMessageFilter> registeredFilter() {
    IMessageFilter* registered = nullptr;
    if (CoRegisterMessageFilter(nullptr, &registered) != S_OK) return {};
    ComPtr<IMessageFilter> filter = adoptCom<IMessageFilter>(registered);
    CoRegisterMessageFilter(filter.Get(), nullptr);
    return filter;
}

TEST(RegisteredBusyCallRetry, RetriesARetryLaterForASecondAndARefusalNever) {
    constexpr DWORD kGiveUp = static_cast<DWORD>(kCancelRejectedCall);
    const struct {
        DWORD rejectType;
        DWORD elapsedMs;
        DWORD answer;
    } rows[] = {
        {SERVERCALL_RETRYLATER, 0, kRejectedCallPauseMs},
        {SERVERCALL_RETRYLATER, 1, kRejectedCallPauseMs},
        {SERVERCALL_RETRYLATER, 500, kRejectedCallPauseMs},
        {SERVERCALL_RETRYLATER, 999, kRejectedCallPauseMs},
        {SERVERCALL_RETRYLATER, 1000, kGiveUp},
        {SERVERCALL_RETRYLATER, 1001, kGiveUp},
        {SERVERCALL_RETRYLATER, 60000, kGiveUp},
        {SERVERCALL_REJECTED, 0, kGiveUp},
        {SERVERCALL_REJECTED, 500, kGiveUp},
        {SERVERCALL_REJECTED, 1000, kGiveUp},
    };
    const Application application;  // COM and its filter, as the program's entry makes them
    const ComPtr<IMessageFilter> filter = registeredFilter();
    ASSERT_TRUE(filter) << "the application registered no message filter";
    for (const auto& row : rows) {
        SCOPED_TRACE(
            (row.rejectType == SERVERCALL_RETRYLATER ? "retry later after " : "rejected after ") +
            std::to_string(row.elapsedMs) + " ms");
        EXPECT_EQ(filter->RetryRejectedCall(nullptr, row.elapsedMs, row.rejectType), row.answer);
    }
    // Calls into the program are taken, and messages during a call are handled as without it.
    EXPECT_EQ(filter->HandleInComingCall(CALLTYPE_TOPLEVEL, nullptr, 0, nullptr),
              static_cast<DWORD>(SERVERCALL_ISHANDLED));
    EXPECT_EQ(filter->MessagePending(nullptr, 0, PENDINGTYPE_TOPLEVEL),
              static_cast<DWORD>(PENDINGMSG_WAITDEFPROCESS));
}

TEST(RegisteredBusyCallRetry, GoesWithTheApplication) {
    const ComInit com;  // COM outlives the application here, so the thread's filter can be read
    ASSERT_TRUE(com.succeeded());
    { const Application application; }
    EXPECT_FALSE(registeredFilter()) << "the filter outlived its application";
}

}  // namespace
}  // namespace ocutwin
