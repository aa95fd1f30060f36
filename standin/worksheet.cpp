/*
 * An automation object with one member, ChartObjects. Its name and id go to the DispatchObject
 * base, and a get turns the argument into an index, checks it against the sheet and hands out the
 * chart object for it.
 */
#include "automation_objects.h"
#include "dispatch_object.h"

namespace standin {

namespace {

constexpr DISPID kChartObjects = 201;

class Worksheet : public DispatchObject {
  public:
    explicit Worksheet(std::shared_ptr<ServerContext> context)
        : DispatchObject(std::move(context), ObjectKind::Worksheet,
                         {{L"ChartObjects", kChartObjects, 1, false}}) {}

  protected:
    HRESULT get(const Member&, const VARIANT* args, VARIANT* result, EXCEPINFO* exception,
                UINT* argError) override {
        int index = 0;
        if (const HRESULT hr = intArgument(args[0], 0, index, argError); FAILED(hr)) return hr;
        // Indexes are 1-based: with two charts, 0 and 3 both raise the exception.
        if (!context().sheet.hasChart(index)) {
            return raiseException(exception,
                                  L"Unable to get the ChartObjects property of the Worksheet "
                                  L"class: there is no chart object " +
                                      std::to_wstring(index));
        }
        // A caller may pass no result; the index has been checked by then, so a wrong one is still
        // reported.
        if (result) returnObject(result, makeChartObject(sharedContext(), index));
        return S_OK;
    }
};

}  // namespace

ComPtr<IDispatch> makeWorksheet(std::shared_ptr<ServerContext> context) {
    return DispatchObject::make<Worksheet>(std::move(context));
}

}  // namespace standin
