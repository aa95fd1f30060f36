/*
 * Lets a class object hand out an object that already exists. The factory holds its own reference
 * to the application, and CreateInstance is a QueryInterface on that object, so successive calls
 * reach the same instance.
 */
#include "class_factory.h"

namespace standin {

namespace {

class ApplicationFactory final : public IClassFactory {
  public:
    explicit ApplicationFactory(ComPtr<IUnknown> application)
        : application_(std::move(application)) {}
    ApplicationFactory(const ApplicationFactory&) = delete;
    ApplicationFactory& operator=(const ApplicationFactory&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        return static_cast<ULONG>(InterlockedIncrement(&references_));
    }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        // Made by makeApplicationFactory alone.
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // An object that already exists cannot be built into an outer one, so aggregation is
        // refused, with the out pointer already null.
        if (outer) return CLASS_E_NOAGGREGATION;
        return application_->QueryInterface(iid, out);
    }
    // Locks are accepted but not counted: the factory's lifetime rests on its references alone.
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

  private:
    ~ApplicationFactory() = default;

    ComPtr<IUnknown> application_;
    // Starts at the reference that makeApplicationFactory adopts without an AddRef.
    LONG references_ = 1;
};

}  // namespace

ComPtr<IClassFactory> makeApplicationFactory(ComPtr<IUnknown> application) {
    return ComPtr<IClassFactory>::adopt(new ApplicationFactory(std::move(application)));
}

}  // namespace standin
