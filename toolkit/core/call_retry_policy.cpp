/*
 * Chooses between pausing and cancelling a rejected COM call, from the rejection's kind and the
 * elapsed time.
 */
#include "call_retry_policy.h"

namespace ocutwin {

std::int32_t rejectedCallRetry(Rejection rejection, std::uint32_t elapsedMs) noexcept {
    if (rejection != Rejection::RetryLater) return kCancelRejectedCall;
    // At 999 ms one more pause is granted; at 1000 the call fails.
    if (elapsedMs >= kRejectedCallBudgetMs) return kCancelRejectedCall;
    return static_cast<std::int32_t>(kRejectedCallPauseMs);
}

}  // namespace ocutwin
