/*
 * Answers COM's interface queries for a message filter and swaps that filter in and out for the
 * thread.
 */
#include "message_filter_registration.h"

namespace ocutwin {

HRESULT STDMETHODCALLTYPE UncountedMessageFilter::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IMessageFilter)) {
        *object = static_cast<IMessageFilter*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// previous_ is declared before result_, so it is constructed before this call writes the earlier
// filter into it.
MessageFilterRegistration::MessageFilterRegistration(IMessageFilter& filter) noexcept
    : result_(CoRegisterMessageFilter(&filter, previous_.ReleaseAndGetAddressOf())) {}

MessageFilterRegistration::~MessageFilterRegistration() {
    if (FAILED(result_)) return;
    ComPtr<IMessageFilter> ours;
    CoRegisterMessageFilter(previous_.Get(), ours.ReleaseAndGetAddressOf());
}

}  // namespace ocutwin
