#include "gdi_test_support.h"

#include "callback_guard.h"

#include <cstdio>
#include <exception>

// The application object shows callback errors in a box; these tests run without one. A weak
// stand-in, so that the real one wins wherever it is linked in.
__attribute__((weak)) void ocutwin::reportCallbackError(std::exception_ptr error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "callback error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "callback error\n");
    }
}
