// The text of a form resource compiled into the executable: RCDATA named after the form's
// class, upper-case (TMAINFORM), UTF-8.
#pragma once

#include <windows.h>

#include <string>

namespace ocutwin {

// The resource's bytes; EResNotFound ("Resource TMAINFORM not found") when there is none.
std::string loadFormResource(const std::wstring& name, HMODULE module = nullptr);

}  // namespace ocutwin
