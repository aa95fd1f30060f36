#include "gdi_test_support.h"

#include "callback_guard.h"

#include <cstdio>
#include <exception>

namespace ocutwin::test {
namespace {

// These tests run without the application object and its error box: an error escaping a
// window procedure is printed, for the whole run.
void printCallbackError(std::exception_ptr error) {
    std::fprintf(stderr, "callback error: %s\n", callbackErrorText(error).c_str());
}

const ScopedCallbackErrorHandler printing(&printCallbackError);

}  // namespace
}  // namespace ocutwin::test
