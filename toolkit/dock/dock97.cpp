/*
 * Lays docked tool windows out left to right in one row and keeps the dock as high as the tallest
 * of them. Attaching or detaching edits the shared list, then runs arrange(), which moves the
 * windows before it fits the height. The list holds plain pointers the dock does not own, so a
 * tool must detach before it is destroyed.
 */
#include "dock97.h"

#include <algorithm>

namespace ocutwin {

namespace {
constexpr wchar_t kClass[] = L"OcutwinDock97";

int clientWidthOf(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return r.right - r.left;
}
}  // namespace

TDock97::TDock97(const CreateArgs& args) : TControl(args.name) {
    registerClass(kClass, CS_DBLCLKS, GetSysColorBrush(COLOR_BTNFACE));
    CreateArgs placed = args;
    if (placed.width == 0) placed.width = clientWidthOf(args.parent);
    placed.height = 0;
    createControl(kClass, placed, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                  WS_EX_CONTROLPARENT);
    setAlign(Align::Top);
}

TDock97::~TDock97() {
    // Loops over a copy, so a tool that calls detach() from dockDestroyed() does not invalidate
    // the iteration.
    for (DockedTool* tool : std::vector<DockedTool*>(tools_)) tool->dockDestroyed();
}

void TDock97::setBounds(int left, int top, int width, int /*height*/) {
    TControl::setBounds(left, top, width, arrangedHeight());
}

void TDock97::attach(DockedTool& tool) {
    // Attaching a tool twice keeps one entry but still arranges the row again.
    if (std::find(tools_.begin(), tools_.end(), &tool) == tools_.end()) tools_.push_back(&tool);
    arrange();
}

void TDock97::detach(DockedTool& tool) {
    tools_.erase(std::remove(tools_.begin(), tools_.end(), &tool), tools_.end());
    arrange();
}

int TDock97::arrangedHeight() const {
    int h = 0;
    for (const DockedTool* tool : tools_) {
        if (tool->inDockRow()) h = std::max<int>(h, tool->dockedSize().cy);
    }
    return h;
}

void TDock97::arrange() {
    if (!handle()) return;
    std::vector<DockedTool*> row;
    for (DockedTool* tool : tools_) {
        if (tool->inDockRow()) row.push_back(tool);
    }
    // Equal positions keep the order in which the tool windows were added.
    std::stable_sort(row.begin(), row.end(), [](const DockedTool* a, const DockedTool* b) {
        return a->dockPos() < b->dockPos();
    });
    int next = 0;
    for (DockedTool* tool : row) {
        // Tools never overlap, but gaps stay: positions 0, 50 and 200 with widths 80, 40 and 30
        // land at 0, 80 and 200.
        const int x = std::max(tool->dockPos(), next);
        SetWindowPos(tool->dockedWindow(), nullptr, x, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        next = x + tool->dockedSize().cx;
    }
    const int wanted = arrangedHeight();
    if (wanted != height()) {
        // The form hears of it (childBoundsChangedMessage) and lays out again.
        SetWindowPos(handle(), nullptr, 0, 0, width(), wanted,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

RECT TDock97::dropZone(int toolHeight) const {
    RECT r{};
    GetWindowRect(handle(), &r);
    // An empty dock at top 100 with toolHeight 26 gives a zone from 100 to 126.
    r.bottom = std::max(r.bottom, r.top + toolHeight);
    return r;
}

}  // namespace ocutwin
