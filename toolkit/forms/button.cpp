#include "button.h"

#include "utf16.h"

namespace ocutwin {

TButton::TButton(const CreateArgs& args) : TControl(args.name) {
    createSystemControl(L"BUTTON", args, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
}

void TButton::setCaption(const std::string& utf8) {
    SetWindowTextW(handle(), utf8ToWide(utf8).c_str());
}

std::string TButton::caption() const {
    return windowTextUtf8(handle());
}

LRESULT TButton::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_GETDLGCODE) {
        // Claiming to be the default button while focused makes the loop's dialog keys send
        // Enter to this button as a click, as Space already does.
        const LRESULT code = defaultProc(msg, wp, lp);
        return (code & ~DLGC_UNDEFPUSHBUTTON) | DLGC_DEFPUSHBUTTON;
    }
    return TControl::onMessage(msg, wp, lp);
}

bool TButton::onCommandNotification(WORD code) {
    if (code != BN_CLICKED) return false;
    if (onClick) onClick();
    return true;
}

}  // namespace ocutwin
