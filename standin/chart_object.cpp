#include "automation_objects.h"
#include "dispatch_object.h"

namespace standin {

namespace {

constexpr DISPID kChart = 301;

class ChartObject : public DispatchObject {
  public:
    ChartObject(std::shared_ptr<ServerContext> context, int chart)
        : DispatchObject(std::move(context), ObjectKind::ChartObject,
                         {{L"Chart", kChart, 0, false}}),
          chart_(chart) {}

  protected:
    HRESULT get(const Member&, const VARIANT*, VARIANT* result, EXCEPINFO*, UINT*) override {
        if (result) returnObject(result, makeChart(sharedContext(), chart_));
        return S_OK;
    }

  private:
    int chart_;
};

}  // namespace

ComPtr<IDispatch> makeChartObject(std::shared_ptr<ServerContext> context, int chart) {
    return DispatchObject::make<ChartObject>(std::move(context), chart);
}

}  // namespace standin
