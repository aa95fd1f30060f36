// What a get of Rotation or Elevation answers instead of the stored angle: lets tests feed the
// client values a real spreadsheet could return (fractions, text, null).
#pragma once

#include <string>
#include <string_view>

namespace standin {

enum class ChartProperty { Rotation, Elevation };

struct ReadValue {
    enum class Kind { R8, Bstr, Null, Empty };
    Kind kind = Kind::Empty;
    double number = 0;
    std::wstring text;
};

struct ReadOverride {
    int chart = 0;  // 1-based; 0 stands for every chart ("*")
    ChartProperty property = ChartProperty::Rotation;
    ReadValue value;

    bool applies(int chartIndex, ChartProperty prop) const {
        return property == prop && (chart == 0 || chart == chartIndex);
    }
};

// "CHART:PROP=VALUE" with CHART 1..3 or *, PROP Rotation|Elevation (any case) and VALUE
// r8:<number>, bstr:<text>, null or empty. Throws ocutwin::EConvertError.
ReadOverride parseReadOverride(std::string_view text);

}  // namespace standin
