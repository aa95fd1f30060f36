// Windows calls back into us from frames that C++ exceptions must not cross. Every callback
// body runs inside guardCallback, which shows whatever escapes and carries on.
#pragma once

#include <exception>
#include <utility>

namespace ocutwin {

// Shows the exception in flight with the application's error display. Never throws.
void reportCallbackError(std::exception_ptr error) noexcept;

template <typename Result, typename Body>
Result guardCallback(Result onError, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        reportCallbackError(std::current_exception());
        return onError;
    }
}

}  // namespace ocutwin
