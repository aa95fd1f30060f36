// Push buttons. TBitBtn is the same button without a glyph: nothing here draws one.
#pragma once

#include "control.h"

#include <functional>
#include <string>

namespace ocutwin {

class TButton : public TControl {
  public:
    // A visible push button at the args' bounds, in the keyboard order.
    explicit TButton(const CreateArgs& args);

    void setCaption(const std::string& utf8);
    std::string caption() const;

    // Mouse, Space, Enter while focused, BM_CLICK.
    std::function<void()> onClick;

  protected:
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    bool onCommandNotification(WORD code) override;
};

class TBitBtn : public TButton {
  public:
    using TButton::TButton;
};

}  // namespace ocutwin
