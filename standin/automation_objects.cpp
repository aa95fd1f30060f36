// The members of the four objects on the path. Each object is a table: what a get of each member
// answers and, for the chart's angles, what a put does.
#include "automation_objects.h"

#include <oleauto.h>

#include <string>

#include "dispatch_object.h"

namespace standin {

namespace {

// The members' dispatch ids, a hundred for each object along the path.
enum MemberId : DISPID {
    kActiveSheet = 101,
    kChartObjects = 201,
    kChart = 301,
    kRotation = 401,
    kElevation = 402,
};

// Declared ahead because tables and handlers refer to each other: the worksheet's table names
// getChartObjects, and getActiveSheet needs the worksheet's table.
HRESULT getActiveSheet(const Call& call);
HRESULT getChartObjects(const Call& call);
HRESULT getChart(const Call& call);
HRESULT getAngle(const Call& call);
HRESULT putAngle(const Call& call);

// The last two entries of a row are the get and put handlers; null stands where a member has no
// put.
const ObjectType kApplication{ObjectKind::Application,
                              {{L"ActiveSheet", kActiveSheet, 0, getActiveSheet, nullptr}}};
const ObjectType kWorksheet{ObjectKind::Worksheet,
                            {{L"ChartObjects", kChartObjects, 1, getChartObjects, nullptr}}};
const ObjectType kChartObject{ObjectKind::ChartObject, {{L"Chart", kChart, 0, getChart, nullptr}}};
const ObjectType kChartType{ObjectKind::Chart,
                            {{L"Rotation", kRotation, 0, getAngle, putAngle},
                             {L"Elevation", kElevation, 0, getAngle, putAngle}}};

HRESULT getActiveSheet(const Call& call) {
    if (call.result) returnObject(call.result, makeDispatchObject(call.shared, kWorksheet));
    return S_OK;
}

// Reads args[0] directly, so it must be reached with one argument.
HRESULT getChartObjects(const Call& call) {
    int index = 0;
    if (const HRESULT hr = intArgument(call.args[0], 0, index, call.argError); FAILED(hr))
        return hr;
    // Checked even when no result is wanted, so a missing chart fails either way.
    if (!call.context.sheet.hasChart(index)) {
        return raiseException(call.exception,
                              L"Unable to get the ChartObjects property of the Worksheet "
                              L"class: there is no chart object " +
                                  std::to_wstring(index));
    }
    // The index travels with the new wrapper as its chart number, by which getChart and the angle
    // handlers find the chart's state.
    if (call.result)
        returnObject(call.result, makeDispatchObject(call.shared, kChartObject, index));
    return S_OK;
}

HRESULT getChart(const Call& call) {
    VARIANT* const result = call.result;
    if (!result) return S_OK;
    // The sheet can order an answer without a chart. That is still a successful call, returning
    // Null, a null Dispatch or Empty, so the client has to inspect the value.
    if (const auto answer = call.context.sheet.noChart(call.chart)) {
        VariantInit(result);
        V_VT(result) = *answer == NoChart::Null           ? VT_NULL
                       : *answer == NoChart::NullDispatch ? VT_DISPATCH
                                                          : VT_EMPTY;
        // VariantInit promises only the type field, so the pointer is cleared by hand.
        if (*answer == NoChart::NullDispatch) V_DISPATCH(result) = nullptr;
        return S_OK;
    }
    returnObject(result, makeDispatchObject(call.shared, kChartType, call.chart));
    return S_OK;
}

// Any id other than kRotation counts as elevation, so a further member using these handlers needs
// a case here.
ChartProperty propertyOf(const Member& member) {
    return member.id == kRotation ? ChartProperty::Rotation : ChartProperty::Elevation;
}

// The type tag decides which field the receiver reads. A string is a new allocation that then
// belongs to the receiver.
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

// An override wins over the stored angle and need not be a number. Stored angles are answered as
// doubles although putAngle takes integers: after a put of 30 the get gives 30.0.
HRESULT getAngle(const Call& call) {
    VARIANT* const result = call.result;
    if (!result) return S_OK;
    SheetState& sheet = call.context.sheet;
    const ChartProperty property = propertyOf(call.member);
    if (const auto read = sheet.readOverride(call.chart, property)) {
        returnValue(result, *read);
        return S_OK;
    }
    const ChartAngles angles = sheet.angles(call.chart);
    V_VT(result) = VT_R8;
    V_R8(result) = property == ChartProperty::Rotation ? angles.rotation : angles.elevation;
    return S_OK;
}

// Checks run from argument to refusal to range, and the first failure decides the error: while
// puts are refused, a rotation of 400 reports the refusal, not the range.
HRESULT putAngle(const Call& call) {
    int degrees = 0;
    if (const HRESULT hr = intArgument(call.args[0], 0, degrees, call.argError); FAILED(hr))
        return hr;
    SheetState& sheet = call.context.sheet;
    const std::wstring failure =
        L"Unable to set the " + std::wstring(call.member.name) + L" property of the Chart class";
    if (sheet.refusePuts())
        return raiseException(call.exception, failure + L": changes are refused");
    // Both angles are read and written back together, so setting one keeps the other.
    ChartAngles angles = sheet.angles(call.chart);
    if (propertyOf(call.member) == ChartProperty::Rotation) {
        if (degrees < kMinRotation || degrees > kMaxRotation) {
            return raiseException(call.exception, failure + L": " + std::to_wstring(degrees) +
                                                      L" is outside 0 to 360");
        }
        angles.rotation = degrees;
    } else {
        if (degrees < kMinElevation || degrees > kMaxElevation) {
            return raiseException(call.exception, failure + L": " + std::to_wstring(degrees) +
                                                      L" is outside -90 to 90");
        }
        angles.elevation = degrees;
    }
    // Reached only when the checks have passed, so a failed put neither changes the sheet nor logs
    // new angles.
    sheet.setAngles(call.chart, angles);
    call.context.log.line("angles chart=" + std::to_string(call.chart) +
                          " rotation=" + std::to_string(angles.rotation) +
                          " elevation=" + std::to_string(angles.elevation));
    return S_OK;
}

}  // namespace

// Start of the path; the objects below it are made by the get handlers.
ComPtr<IDispatch> makeApplication(std::shared_ptr<ServerContext> context) {
    return makeDispatchObject(std::move(context), kApplication);
}

}  // namespace standin
