#include "callback_guard.h"

#include "utf16.h"

#include <windows.h>

namespace ocutwin {

namespace {

void writeToDebugger(std::exception_ptr error) {
    OutputDebugStringW(utf8ToWide("callback error: " + callbackErrorText(error) + "\n").c_str());
}

CallbackErrorHandler& installed() {
    static CallbackErrorHandler handler = &writeToDebugger;
    return handler;
}

}  // namespace

CallbackErrorHandler setCallbackErrorHandler(CallbackErrorHandler handler) {
    CallbackErrorHandler previous = std::move(installed());
    installed() = handler ? std::move(handler) : CallbackErrorHandler(&writeToDebugger);
    return previous;
}

void reportCallbackError(std::exception_ptr error) noexcept {
    try {
        // A copy: the handler may install another while it runs (a box whose timer ends a test).
        const CallbackErrorHandler handler = installed();
        handler(error);
    } catch (...) {
        // The handler is the last place an error can go.
    }
}

std::string callbackErrorText(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
        return "no error";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an error of unknown type";
    }
}

}  // namespace ocutwin
