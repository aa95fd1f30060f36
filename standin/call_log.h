// One line per event, appended to the file given with --log and written through at once, so a
// test reading the file right after a call returns sees that call. Without a path nothing is
// written.
#pragma once

#include <string>
#include <string_view>

#include "unique_handle.h"

namespace standin {

class CallLog {
  public:
    CallLog() = default;
    explicit CallLog(const std::wstring& path);  // throws ocutwin::Exception if it cannot open

    void line(std::string_view text) const;

  private:
    ocutwin::UniqueHandle file_;
};

}  // namespace standin
