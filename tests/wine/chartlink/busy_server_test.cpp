// A spreadsheet that is busy turns calls away with SERVERCALL_RETRYLATER (the stand-in, told
// to, does so from its own message filter): with the program's filter registered the link tries
// such a call again for about a second; without it, or after that second, the call fails as
// rejected.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "application.h"
#include "chart_link.h"
#include "exceptions.h"
#include "link_test_support.h"
#include "message_filter.h"
#include "standin_process.h"

namespace ocutwin::test {
namespace {

using ocutwin::testing::StandinProcess;

int rejectionsLogged(StandinProcess& standin) {
    const auto lines = standin.logLines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("rejected ", 0) == 0;
    }));
}

class BusyServerTest : public ComTest {
  protected:
    void SetUp() override {
        ComTest::SetUp();
        application_ = ChartLink::attach("Excel.Application");
        // One call first, so that everything COM sets up for the object is done.
        ChartLink::get(application_, "ActiveSheet");
        // Wine 8 takes a server's SERVERCALL_RETRYLATER for SERVERCALL_ISHANDLED ("retry call
        // later not implemented"): the rejection never reaches the client. Where it does not,
        // the retry is proven natively (call_retry_policy_test.cpp) only.
        ASSERT_TRUE(standin_.command("reject-calls 1"));
        try {
            ChartLink::get(application_, "ActiveSheet");
        } catch (const EOleSysError& error) {
            ASSERT_EQ(error.errorCode(), RPC_E_CALL_REJECTED);
            rejectionsReachTheClient_ = true;
        }
        ASSERT_EQ(rejectionsLogged(standin_), 1) << "the stand-in rejected nothing";
        if (!rejectionsReachTheClient_) {
            GTEST_SKIP() << "this COM handles a server's retry-later as accepted";
        }
    }

    StandinProcess standin_;
    OleVariant application_;
    bool rejectionsReachTheClient_ = false;
};

TEST(BusyCallRetryRegistration, IsTheThreadsFilterWhileItLivesThenTheEarlierOneIsBack) {
    const ComInit com;
    ASSERT_TRUE(com.succeeded());
    IMessageFilter* before = nullptr;
    ASSERT_EQ(CoRegisterMessageFilter(nullptr, &before), S_OK);
    {
        const BusyCallRetry retry;
        ASSERT_TRUE(retry.registered());
        IMessageFilter* current = nullptr;
        ASSERT_EQ(CoRegisterMessageFilter(nullptr, &current), S_OK);
        EXPECT_EQ(current, static_cast<const IMessageFilter*>(&retry));
        // Put back what the look took out.
        ASSERT_EQ(CoRegisterMessageFilter(current, nullptr), S_OK);
        if (current) current->Release();
    }
    IMessageFilter* after = nullptr;
    ASSERT_EQ(CoRegisterMessageFilter(nullptr, &after), S_OK);
    EXPECT_EQ(after, nullptr);
    EXPECT_EQ(before, nullptr);
}

// Messages that arrive while a call waits are dispatched as without the filter, so the
// program's re-entry rules see the same messages as before.
TEST(BusyCallRetryRegistration, MessagesDuringASlowCallAreDispatchedAsWithout) {
    const ComInit com;
    ASSERT_TRUE(com.succeeded());
    StandinProcess standin({L"--delay-ms", L"300"});
    const OleVariant application = ChartLink::attach("Excel.Application");
    UINT_PTR left[2] = {};
    for (const bool withFilter : {false, true}) {
        SCOPED_TRACE(withFilter);
        std::optional<BusyCallRetry> retry;
        if (withFilter) retry.emplace();
        UINT_PTR& fired = left[withFilter ? 1 : 0];
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, nullptr);
        ASSERT_NE(timer, 0u);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        }
        ChartLink::get(application, "ActiveSheet");
        while (PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) ++fired;
        KillTimer(nullptr, timer);
    }
    EXPECT_EQ(left[1] > 0, left[0] > 0);
}

void expectRejected(const OleVariant& application) {
    try {
        ChartLink::get(application, "ActiveSheet");
        ADD_FAILURE() << "the rejected call succeeded";
    } catch (const EOleSysError& error) {
        EXPECT_EQ(error.errorCode(), RPC_E_CALL_REJECTED);
    }
}

// The fault: without a filter of ours the first rejection is the end of the call.
TEST_F(BusyServerTest, WithoutTheFilterARejectedCallFailsAtOnce) {
    const int before = rejectionsLogged(standin_);
    ASSERT_TRUE(standin_.command("reject-calls 1"));
    const DWORD start = GetTickCount();
    expectRejected(application_);
    EXPECT_LT(GetTickCount() - start, 500u);
    EXPECT_EQ(rejectionsLogged(standin_) - before, 1);
}

TEST_F(BusyServerTest, WithTheFilterACallRejectedForLessThanASecondGoesThrough) {
    const BusyCallRetry retry;
    ASSERT_TRUE(retry.registered());
    for (const int rejections : {1, 3, 8}) {
        SCOPED_TRACE(rejections);
        const int before = rejectionsLogged(standin_);
        ASSERT_TRUE(standin_.command("reject-calls " + std::to_string(rejections)));
        const OleVariant sheet = ChartLink::get(application_, "ActiveSheet");
        EXPECT_FALSE(sheet.empty());
        EXPECT_EQ(rejectionsLogged(standin_) - before, rejections);
    }
}

TEST_F(BusyServerTest, WithTheFilterACallStillRejectedAfterASecondFails) {
    const BusyCallRetry retry;
    ASSERT_TRUE(retry.registered());
    ASSERT_TRUE(standin_.command("reject-calls 1000"));
    const DWORD start = GetTickCount();
    expectRejected(application_);
    const DWORD took = GetTickCount() - start;
    EXPECT_GE(took, 900u);
    EXPECT_LT(took, 3000u);
    ASSERT_TRUE(standin_.command("reject-calls 0"));
    EXPECT_FALSE(ChartLink::get(application_, "ActiveSheet").empty());
}

}  // namespace
}  // namespace ocutwin::test
