// The tests' own callback error handler: a box would block the run, so errors escaping a window
// procedure are counted and printed, and each test checks that none did.
#include "dock_fixture.h"

#include <atomic>
#include <cstdio>

namespace ocutwin::test {

namespace {
std::atomic<int> errors{0};
}  // namespace

void countCallbackError(std::exception_ptr error) {
    ++errors;
    std::fprintf(stderr, "callback error: %s\n", callbackErrorText(error).c_str());
}

int callbackErrors() {
    return errors.load();
}

}  // namespace ocutwin::test
