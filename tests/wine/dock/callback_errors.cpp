// The tests' own error display: a box would block the run, so errors escaping a window
// procedure are counted and printed, and each test checks that none did.
#include "dock_fixture.h"

#include "exceptions.h"

#include <atomic>
#include <cstdio>

namespace ocutwin {

namespace {
std::atomic<int> errors{0};
}

void reportCallbackError(std::exception_ptr error) noexcept {
    ++errors;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "callback error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "callback error of unknown type\n");
    }
}

namespace test {
int callbackErrors() {
    return errors.load();
}
}  // namespace test

}  // namespace ocutwin
