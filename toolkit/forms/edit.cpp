#include "edit.h"

#include "utf16.h"

namespace ocutwin {

TEdit::TEdit(std::string name, HWND parent) : TControl(std::move(name)) {
    createSystem(L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                 WS_EX_CLIENTEDGE, 0, 0, 0, 0, parent);
}

std::string TEdit::text() const {
    return windowTextUtf8(handle());
}

void TEdit::setText(const std::string& utf8) {
    SetWindowTextW(handle(), utf8ToWide(utf8).c_str());
}

}  // namespace ocutwin
