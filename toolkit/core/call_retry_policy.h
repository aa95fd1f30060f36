// How long an outgoing COM call that the server turned away is tried again. A busy server (a
// cell being edited, a macro running) answers "retry later"; the call is repeated after a
// pause until about a second has passed since it was first made, then it fails as rejected.
// A call the server refused outright is not repeated.
#pragma once

#include <cstdint>

namespace ocutwin {

enum class Rejection { RetryLater, Refused };

constexpr std::uint32_t kRejectedCallBudgetMs = 1000;
// At least 100: a shorter answer makes COM try again at once, which would spin.
constexpr std::uint32_t kRejectedCallPauseMs = 100;
constexpr std::int32_t kCancelRejectedCall = -1;

// The answer to give COM for a call rejected `elapsedMs` after it was first made: the pause
// before the next try, or kCancelRejectedCall to let the call fail.
std::int32_t rejectedCallRetry(Rejection rejection, std::uint32_t elapsedMs) noexcept;

}  // namespace ocutwin
