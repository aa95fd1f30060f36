/*
 * Frees the three strings of an EXCEPINFO and runs its deferred fill-in callback when present.
 */
#include "excep_info.h"

#include <ole2.h>

namespace ocutwin {

ExcepInfo::~ExcepInfo() {
    SysFreeString(info_.bstrSource);
    SysFreeString(info_.bstrDescription);
    SysFreeString(info_.bstrHelpFile);
}

void ExcepInfo::fillIn() noexcept {
    if (info_.pfnDeferredFillIn) info_.pfnDeferredFillIn(&info_);
}

}  // namespace ocutwin
