#include "com_init.h"

#include <objbase.h>

namespace ocutwin {

ComInit::ComInit() noexcept : result_(CoInitialize(nullptr)) {}

// S_FALSE also counts one initialisation that must be balanced.
ComInit::~ComInit() {
    if (SUCCEEDED(result_)) CoUninitialize();
}

}  // namespace ocutwin
