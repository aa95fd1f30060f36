/*
 * Wraps the system EDIT window, which alone holds the text; each call converts between the
 * caller's UTF-8 and the window's UTF-16.
 */
#include "edit.h"

#include "utf16.h"

namespace ocutwin {

TEdit::TEdit(const CreateArgs& args) : TControl(args.name) {
    createSystemControl(L"EDIT", args, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                        WS_EX_CLIENTEDGE);
}

std::string TEdit::text() const {
    return windowTextUtf8(handle());
}

void TEdit::setText(const std::string& utf8) {
    SetWindowTextW(handle(), utf8ToWide(utf8).c_str());
}

}  // namespace ocutwin
