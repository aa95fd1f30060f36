// A one-line text box.
#pragma once

#include "control.h"

#include <string>

namespace ocutwin {

class TEdit : public TControl {
  public:
    // A visible, sunken one-line box, child of parent, at (0, 0) with size 0 x 0.
    TEdit(std::string name, HWND parent);

    std::string text() const;  // UTF-8
    void setText(const std::string& utf8);
};

}  // namespace ocutwin
