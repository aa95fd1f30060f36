// A one-line text box.
#pragma once

#include "control.h"

#include <string>

namespace ocutwin {

class TEdit : public TControl {
  public:
    // A visible, sunken one-line box at the args' bounds.
    explicit TEdit(const CreateArgs& args);

    std::string text() const;  // UTF-8
    void setText(const std::string& utf8);
};

}  // namespace ocutwin
