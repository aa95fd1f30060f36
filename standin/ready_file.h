// The file --ready names: it appears once the Application is in the running object table, so a
// test knows when to start attaching. It holds "pid=<process id>".
#pragma once

#include <string>

namespace standin {

void writeReadyFile(const std::wstring& path);  // throws ocutwin::Exception

}  // namespace standin
