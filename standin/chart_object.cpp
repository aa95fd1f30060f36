/*
 * Implements the chart container, whose one member answers with a new chart wrapper for the same
 * chart number. The sheet state can order an answer without a chart instead, in one of three
 * forms.
 */
#include "automation_objects.h"
#include "dispatch_object.h"

#include <oleauto.h>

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
        if (!result) return S_OK;
        // All three forms return S_OK, so the client must look at the value and not only at the
        // HRESULT.
        if (const auto answer = context().sheet.noChart(chart_)) {
            VariantInit(result);
            V_VT(result) = *answer == NoChart::Null           ? VT_NULL
                           : *answer == NoChart::NullDispatch ? VT_DISPATCH
                                                              : VT_EMPTY;
            // A Dispatch variant needs its pointer set too; a stale one would be taken for an
            // object.
            if (*answer == NoChart::NullDispatch) V_DISPATCH(result) = nullptr;
            return S_OK;
        }
        returnObject(result, makeChart(sharedContext(), chart_));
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
