/*
 * Turns one text into a ReadOverride. parseReadOverride splits it at the first colon and the first
 * equals sign, reads the chart and the property itself and hands the rest to parseValue. Missing
 * separators, an unknown property or an unknown form of value end in fail(), which throws with the
 * whole text quoted.
 */
#include "read_override.h"

#include "exceptions.h"
#include "parse_text.h"
#include "utf16.h"

namespace standin {

namespace {

constexpr std::string_view kWhat = "read override";

[[noreturn]] void fail(std::string_view text) {
    throw ocutwin::EConvertError(std::string(kWhat) + ": '" + std::string(text) +
                                 "' is not CHART:PROP=VALUE");
}

ReadValue parseValue(std::string_view whole, std::string_view value) {
    ReadValue out;
    const auto startsWith = [&](std::string_view prefix) {
        return value.size() >= prefix.size() &&
               equalsAsciiNoCase(value.substr(0, prefix.size()), prefix);
    };
    if (startsWith("r8:")) {
        out.kind = ReadValue::Kind::R8;
        out.number = parseReal(value.substr(3), kWhat);
    } else if (startsWith("bstr:")) {
        out.kind = ReadValue::Kind::Bstr;
        // A bare "bstr:" is still of kind Bstr; only the word "empty" gives Empty.
        out.text = ocutwin::utf8ToWide(value.substr(5));
    } else if (equalsAsciiNoCase(value, "null")) {
        out.kind = ReadValue::Kind::Null;
    } else if (equalsAsciiNoCase(value, "empty")) {
        out.kind = ReadValue::Kind::Empty;
    } else {
        fail(whole);
    }
    return out;
}

}  // namespace

ReadOverride parseReadOverride(std::string_view text) {
    const size_t colon = text.find(':');
    const size_t equals = text.find('=');
    // Only the first of each sign splits, so "1:Rotation=bstr:a=b" gives "1", "Rotation" and
    // "bstr:a=b". An equals sign before the colon is refused here because the length of the
    // property, equals - colon - 1, would wrap around.
    if (colon == std::string_view::npos || equals == std::string_view::npos || equals < colon) {
        fail(text);
    }
    ReadOverride out;
    const std::string_view chart = text.substr(0, colon);
    out.chart = chart == "*" ? 0 : parseInt(chart, 1, 3, kWhat);
    const std::string_view prop = text.substr(colon + 1, equals - colon - 1);
    if (equalsAsciiNoCase(prop, "Rotation")) {
        out.property = ChartProperty::Rotation;
    } else if (equalsAsciiNoCase(prop, "Elevation")) {
        out.property = ChartProperty::Elevation;
    } else {
        fail(text);
    }
    out.value = parseValue(text, text.substr(equals + 1));
    return out;
}

}  // namespace standin
