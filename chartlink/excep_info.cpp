#include "excep_info.h"

#include <ole2.h>

#include "com_ptr.h"

namespace ocutwin {
namespace {

bool inAModuleLoadedHere(const void* address) {
    HMODULE module = nullptr;
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                  GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<LPCWSTR>(address), &module) != FALSE &&
           module != nullptr;
}

// COM's proxy manager answers these itself, without a call to the server; an object of this
// process has no reason to. Two processes may load their exes at the same base, so a foreign
// address can well lie in a module of ours.
bool isProxy(IUnknown& object) {
    ComPtr<IClientSecurity> security;
    if (SUCCEEDED(object.QueryInterface(IID_PPV_ARGS(security.ReleaseAndGetAddressOf())))) {
        return true;
    }
    ComPtr<IMultiQI> multi;
    return SUCCEEDED(object.QueryInterface(IID_PPV_ARGS(multi.ReleaseAndGetAddressOf())));
}

}  // namespace

ExcepInfo::~ExcepInfo() {
    SysFreeString(info_.bstrSource);
    SysFreeString(info_.bstrDescription);
    SysFreeString(info_.bstrHelpFile);
}

void ExcepInfo::fillIn(IUnknown& answeredBy) noexcept {
    const auto routine = info_.pfnDeferredFillIn;
    if (!routine || isProxy(answeredBy)) return;
    if (!inAModuleLoadedHere(reinterpret_cast<const void*>(routine))) return;
    routine(&info_);
}

}  // namespace ocutwin
