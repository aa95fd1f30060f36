/*
 * Implements the chart object, whose rotation and elevation can be read and set. The object stores
 * only its chart number; the angles live in the sheet state of the shared context, so separate
 * wrappers for one chart agree. get prefers an override over the stored angle, and put checks the
 * value before it stores and logs it.
 */
#include <windows.h>

#include <oleauto.h>

#include <string>

#include "automation_objects.h"
#include "dispatch_object.h"

namespace standin {

namespace {

constexpr DISPID kRotation = 401;
constexpr DISPID kElevation = 402;

// Null and Empty set only the type, having no payload. A string is allocated for the receiver, who
// frees it with the variant.
void returnValue(VARIANT* result, const ReadValue& value) {
    switch (value.kind) {
        case ReadValue::Kind::R8:
            V_VT(result) = VT_R8;
            V_R8(result) = value.number;
            break;
        case ReadValue::Kind::Bstr:
            V_VT(result) = VT_BSTR;
            V_BSTR(result) =
                SysAllocStringLen(value.text.data(), static_cast<UINT>(value.text.size()));
            break;
        case ReadValue::Kind::Null:
            V_VT(result) = VT_NULL;
            break;
        case ReadValue::Kind::Empty:
            V_VT(result) = VT_EMPTY;
            break;
    }
}

class Chart : public DispatchObject {
  public:
    Chart(std::shared_ptr<ServerContext> context, int chart)
        : DispatchObject(std::move(context), ObjectKind::Chart,
                         {{L"Rotation", kRotation, 0, true}, {L"Elevation", kElevation, 0, true}}),
          chart_(chart) {}

  protected:
    HRESULT get(const Member& member, const VARIANT*, VARIANT* result, EXCEPINFO*, UINT*) override {
        if (!result) return S_OK;
        const ChartProperty property = propertyOf(member);
        if (const auto read = context().sheet.readOverride(chart_, property)) {
            returnValue(result, *read);
            return S_OK;
        }
        const ChartAngles angles = context().sheet.angles(chart_);
        // The answer is a double even after an integer put.
        V_VT(result) = VT_R8;
        V_R8(result) = property == ChartProperty::Rotation ? angles.rotation : angles.elevation;
        return S_OK;
    }

    HRESULT put(const Member& member, const VARIANT& value, EXCEPINFO* exception,
                UINT* argError) override {
        int degrees = 0;
        // A value that does not convert ends the put before the sheet is consulted.
        if (const HRESULT hr = intArgument(value, 0, degrees, argError); FAILED(hr)) return hr;
        const std::wstring failure =
            L"Unable to set the " + std::wstring(member.name) + L" property of the Chart class";
        // Comes before the range check, so while changes are refused an angle out of range is
        // reported as refused.
        if (context().sheet.refusePuts()) {
            return raiseException(exception, failure + L": changes are refused");
        }
        // Works on a copy holding both angles: setting elevation to 20 on a chart at rotation 30
        // stores 30 and 20.
        ChartAngles angles = context().sheet.angles(chart_);
        if (propertyOf(member) == ChartProperty::Rotation) {
            if (degrees < kMinRotation || degrees > kMaxRotation) {
                return raiseException(exception, failure + L": " + std::to_wstring(degrees) +
                                                     L" is outside 0 to 360");
            }
            angles.rotation = degrees;
        } else {
            if (degrees < kMinElevation || degrees > kMaxElevation) {
                return raiseException(exception, failure + L": " + std::to_wstring(degrees) +
                                                     L" is outside -90 to 90");
            }
            angles.elevation = degrees;
        }
        // Until here only the local copy has changed, so the earlier returns leave the chart's
        // angles as they were.
        context().sheet.setAngles(chart_, angles);
        context().log.line("angles chart=" + std::to_string(chart_) +
                           " rotation=" + std::to_string(angles.rotation) +
                           " elevation=" + std::to_string(angles.elevation));
        return S_OK;
    }

  private:
    static ChartProperty propertyOf(const Member& member) {
        // Elevation is the fallback for every id but kRotation; the table holds just the two.
        return member.id == kRotation ? ChartProperty::Rotation : ChartProperty::Elevation;
    }

    int chart_;
};

}  // namespace

ComPtr<IDispatch> makeChart(std::shared_ptr<ServerContext> context, int chart) {
    return DispatchObject::make<Chart>(std::move(context), chart);
}

}  // namespace standin
