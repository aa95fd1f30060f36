// How values appear in the log: VT_I4:30, VT_R8:20.5, VT_BSTR:abc, VT_NULL, VT_BYREF|VT_I4:7.
#pragma once

#include <windows.h>

#include <oaidl.h>

#include <string>

namespace standin {

std::string describeVariant(const VARIANT& v);
// Shortest text that reads back as the same double ("20.5", "3e+10", "0.1").
std::string formatReal(double value);
// "0x80020009": eight upper-case hexadecimal digits.
std::string formatHresult(HRESULT hr);

}  // namespace standin
