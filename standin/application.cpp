/*
 * Implements the root automation object, whose single member answers with a newly made worksheet
 * over the same shared context.
 */
#include "automation_objects.h"
#include "dispatch_object.h"

namespace standin {

namespace {

constexpr DISPID kActiveSheet = 101;

class Application : public DispatchObject {
  public:
    explicit Application(std::shared_ptr<ServerContext> context)
        : DispatchObject(std::move(context), ObjectKind::Application,
                         {{L"ActiveSheet", kActiveSheet, 0, false}}) {}

  protected:
    HRESULT get(const Member&, const VARIANT*, VARIANT* result, EXCEPINFO*, UINT*) override {
        // A caller that wants no result still gets success, and no worksheet is made.
        if (result) returnObject(result, makeWorksheet(sharedContext()));
        return S_OK;
    }
};

}  // namespace

ComPtr<IDispatch> makeApplication(std::shared_ptr<ServerContext> context) {
    return DispatchObject::make<Application>(std::move(context));
}

void returnObject(VARIANT* result, ComPtr<IDispatch> object) {
    if (!result) return;
    V_VT(result) = VT_DISPATCH;
    // Detach hands the reference to the variant, whose receiver releases it.
    V_DISPATCH(result) = object.Detach();
}

}  // namespace standin
