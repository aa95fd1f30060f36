/*
 * Converts into a separate variant and maps a failed conversion to one of two exceptions naming
 * the source type.
 */
#include "variant_to_int.h"

#include "exceptions.h"
#include "ole_variant.h"
#include "variant_type_name.h"

namespace ocutwin {

std::int32_t variantToInt32(const VARIANT& value) {
    OleVariant converted;
    // The source is only read, because the destination is another variant. A Double of 2.5 gives
    // 2; one of 3e9 overflows.
    const HRESULT hr = VariantChangeType(converted.put(), const_cast<VARIANT*>(&value), 0, VT_I4);
    if (SUCCEEDED(hr)) return converted.get().lVal;
    const std::string from = variantTypeName(value.vt);
    if (hr == DISP_E_OVERFLOW)
        throw EVariantOverflowError("Overflow while converting variant of type (" + from +
                                    ") into type (Integer)");
    throw EVariantTypeCastError("Could not convert variant of type (" + from +
                                ") into type (Integer)");
}

}  // namespace ocutwin
