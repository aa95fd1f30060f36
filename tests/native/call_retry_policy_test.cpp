// Calls a busy server turns away, on a fake clock: COM asks the policy after each rejection,
// with the time since the call was first made, and waits the pause it answers before trying
// again (an answer below 100 would mean "at once").
#include "call_retry_policy.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>

namespace ocutwin {
namespace {

struct Outcome {
    bool succeeded = false;
    int tries = 0;
    std::uint32_t elapsedMs = 0;  // when the call succeeded or was given up
};

// A server that turns the first `rejections` tries away; each try costs `tripMs`.
Outcome call(int rejections, Rejection rejection, std::uint32_t tripMs) {
    Outcome out;
    for (;;) {
        ++out.tries;
        out.elapsedMs += tripMs;
        if (out.tries > rejections) {
            out.succeeded = true;
            return out;
        }
        const std::int32_t answer = rejectedCallRetry(rejection, out.elapsedMs);
        if (answer < 0) return out;
        EXPECT_GE(answer, 100) << "a retry at once spins against the busy server";
        out.elapsedMs += static_cast<std::uint32_t>(answer);
        if (out.tries > 1000) {
            ADD_FAILURE() << "never gives up";
            return out;
        }
    }
}

struct Busy {
    const char* what;
    int rejections;
    Rejection rejection;
    std::uint32_t tripMs;
    bool succeeds;
    int tries;
};

// The case as a failure names it.
void PrintTo(const Busy& b, std::ostream* os) {
    *os << b.what;
}

class BusyServer : public ::testing::TestWithParam<Busy> {};

TEST_P(BusyServer, IsTriedAgainForAboutASecond) {
    const Busy& b = GetParam();
    const Outcome out = call(b.rejections, b.rejection, b.tripMs);
    EXPECT_EQ(out.succeeded, b.succeeds);
    EXPECT_EQ(out.tries, b.tries);
    // Given up only once about a second has passed, and not much later.
    if (!out.succeeded && b.rejection == Rejection::RetryLater) {
        EXPECT_GE(out.elapsedMs, kRejectedCallBudgetMs);
        EXPECT_LE(out.elapsedMs, kRejectedCallBudgetMs + kRejectedCallPauseMs + 2 * b.tripMs);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BusyServer,
    ::testing::Values(Busy{"not busy", 0, Rejection::RetryLater, 1, true, 1},
                      Busy{"busy once", 1, Rejection::RetryLater, 1, true, 2},
                      Busy{"busy for half a second", 5, Rejection::RetryLater, 1, true, 6},
                      Busy{"busy for just under a second", 9, Rejection::RetryLater, 1, true, 10},
                      Busy{"busy for good", 1000000, Rejection::RetryLater, 1, false, 11},
                      Busy{"slow round trips", 1000000, Rejection::RetryLater, 40, false, 8},
                      Busy{"refused outright", 1, Rejection::Refused, 1, false, 1},
                      Busy{"refused after a wait", 1, Rejection::Refused, 900, false, 1}),
    [](const ::testing::TestParamInfo<Busy>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p) {
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        }
        return name;
    });

TEST(RejectedCallRetry, TheAnswerAtTheEdgesOfTheBudget) {
    EXPECT_EQ(rejectedCallRetry(Rejection::RetryLater, 0), 100);
    EXPECT_EQ(rejectedCallRetry(Rejection::RetryLater, 999), 100);
    EXPECT_EQ(rejectedCallRetry(Rejection::RetryLater, 1000), kCancelRejectedCall);
    EXPECT_EQ(rejectedCallRetry(Rejection::RetryLater, 0xFFFFFFFFu), kCancelRejectedCall);
    EXPECT_EQ(rejectedCallRetry(Rejection::Refused, 0), kCancelRejectedCall);
}

}  // namespace
}  // namespace ocutwin
