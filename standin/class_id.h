// Who the stand-in says it is: the real application's class name, but a class id of its own.
#pragma once

#include <windows.h>

namespace standin {

// {5B0E7C4D-2F61-4D8A-9E3B-7A1C6D2E4F80}
constexpr CLSID kClassId = {
    0x5B0E7C4D, 0x2F61, 0x4D8A, {0x9E, 0x3B, 0x7A, 0x1C, 0x6D, 0x2E, 0x4F, 0x80}};
constexpr wchar_t kProgId[] = L"Excel.Application";
constexpr wchar_t kDescription[] = L"Ocutwin stand-in spreadsheet";

}  // namespace standin
