// Windows calls back into us from frames that C++ exceptions must not cross. Every callback
// body runs inside guardCallback, which hands whatever escapes to the callback error handler and
// carries on. The handler is installed explicitly: the application shows its error box, the
// stand-in writes to its log, a test counts. Without one an error goes to OutputDebugString.
// Callbacks run on the thread of the windows, and so does the handler.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace ocutwin {

using CallbackErrorHandler = std::function<void(std::exception_ptr)>;

// Installs the handler and returns the one it replaces; a null handler restores the default.
CallbackErrorHandler setCallbackErrorHandler(CallbackErrorHandler handler);

// Installs a handler for its lifetime and restores the one before.
class ScopedCallbackErrorHandler {
  public:
    explicit ScopedCallbackErrorHandler(CallbackErrorHandler handler)
        : previous_(setCallbackErrorHandler(std::move(handler))) {}
    ~ScopedCallbackErrorHandler() { setCallbackErrorHandler(std::move(previous_)); }
    ScopedCallbackErrorHandler(const ScopedCallbackErrorHandler&) = delete;
    ScopedCallbackErrorHandler& operator=(const ScopedCallbackErrorHandler&) = delete;

  private:
    CallbackErrorHandler previous_;
};

// Hands the error to the installed handler. Never throws: what the handler throws is dropped.
void reportCallbackError(std::exception_ptr error) noexcept;

// The text a handler without a display of its own writes: the message of an Exception, what()
// of another std::exception.
std::string callbackErrorText(std::exception_ptr error);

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
