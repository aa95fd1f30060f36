/*
 * Keeps one client window alive and moves it between two shells: the docked window, which paints
 * the frame and grip, and a floating frame made on first use. docked_ says which shell holds the
 * client, shown_ whether the program wants it seen. Presses on the grip or empty client space pass
 * through grabbed() to beginDrag(), whose modal loop ends in dock(), floatAt(), a re-arranged row
 * or no change. While floating, a registered filter answers for focus, activation and Esc. docked_
 * turns false only after frame_ exists, so code that has seen it false may use frame_ directly.
 */
#include "tool_window97.h"

#include "form_scaling.h"
#include "tool_drag.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace ocutwin {

namespace {

constexpr wchar_t kClass[] = L"OcutwinToolWindow97";
constexpr wchar_t kClientClass[] = L"OcutwinToolClient97";

// How a docked tool window looks: a 2-pixel raised frame and, in the 9-pixel band at its left,
// two raised vertical ridges to grab it by. System colours only.
constexpr int kToolFrameWidth = 2;
constexpr int kToolGripWidth = 9;
// The client starts at (11, 2): the grip widens the left side only.
constexpr int kClientLeft = kToolFrameWidth + kToolGripWidth;
constexpr int kClientTop = kToolFrameWidth;

// IsChild accepts descendants at any depth, so a control nested in a panel counts too. A null on
// either side gives false.
bool isSelfOrChild(HWND parent, HWND window) {
    return parent && window && (window == parent || IsChild(parent, window));
}

// Text boxes take the keyboard when clicked; buttons and the like work without it.
bool wantsKeyboard(HWND window) {
    // Asks the control itself instead of comparing class names: a standard edit control reports
    // both flags, a push button neither.
    const LRESULT code = SendMessageW(window, WM_GETDLGCODE, 0, 0);
    return (code & (DLGC_WANTCHARS | DLGC_HASSETSEL)) != 0;
}

// Paints the whole docked window; the client window covers the middle.
void paintDockedToolFrame(HDC dc, HWND window) {
    RECT all{};
    GetClientRect(window, &all);
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &all, EDGE_RAISED, BF_RECT);

    constexpr int ridgeWidth = 3;
    constexpr int inset = 2;  // keeps the ridges off the frame at the top and bottom
    const int top = kToolFrameWidth + inset;
    const int bottom = all.bottom - kToolFrameWidth - inset;
    if (bottom <= top) return;
    for (int i = 0; i < 2; ++i) {
        // The ridges cover x 3 to 6 and 6 to 9 inside the band from 2 to 11, which leaves one free
        // pixel on the left and two on the right.
        const int left = kToolFrameWidth + 1 + i * ridgeWidth;
        RECT ridge{left, top, left + ridgeWidth, bottom};
        DrawEdge(dc, &ridge, BDR_RAISEDINNER, BF_RECT);
    }
}

// The notifications a control sends its parent, but for WM_COMMAND: that one comes through the
// onCommand hook.
bool isControlNotification(UINT msg) {
    switch (msg) {
        case WM_NOTIFY:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSCROLLBAR:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The window that holds a tool window's controls. It moves between the docked window and the
// floating frame with SetParent, so the controls never have to be re-created and their
// coordinates stay client coordinates. Notifications of the controls go on to the main form,
// which handles them as for its own children.
class TToolWindow97::ClientWindow : public WindowBase {
  public:
    ClientWindow(TToolWindow97& owner, HWND parent, int x, int y, int width, int height)
        : owner_(owner) {
        registerClass(kClientClass, CS_DBLCLKS, GetSysColorBrush(COLOR_BTNFACE));
        create(kClientClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
               WS_EX_CONTROLPARENT, x, y, width, height, parent);
    }

    void moveTo(HWND parent, int x, int y, int width, int height) {
        // Resizing within the same shell comes here too and must not re-parent the window each
        // time.
        if (GetParent(handle()) != parent) SetParent(handle(), parent);
        SetWindowPos(handle(), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }

  protected:
    void onMouseButtonDown(MouseButton button, POINT at, unsigned shiftState) override {
        if (!owner_.grabbed(handle(), button, at, shiftState)) passOn();
    }

    void onCommand(WORD id, WORD code, HWND control) override {
        if (!toMain(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control))) passOn();
    }

    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        // Esc is swallowed in both states; escapePressed() acts on it only while floating.
        if (msg == WM_KEYDOWN && wp == VK_ESCAPE) {
            owner_.escapePressed();
            return 0;
        }
        if (isControlNotification(msg)) {
            if (const std::optional<LRESULT> r = toMain(msg, wp, lp)) return *r;
        }
        return WindowBase::onMessage(msg, wp, lp);
    }

  private:
    // The main form's answer to a notification of a control; nothing once the form is gone.
    std::optional<LRESULT> toMain(UINT msg, WPARAM wp, LPARAM lp) const {
        const HWND main = owner_.mainWindow();
        if (!main) return std::nullopt;
        // Sent, not posted, because the control needs the answer at once, such as the brush for a
        // WM_CTLCOLOR message.
        return SendMessageW(main, msg, wp, lp);
    }

    TToolWindow97& owner_;
};

// The order matters: dockedSize() needs clientSize_, the client window needs this window as its
// parent, and the dock is told last, when both windows exist. A 200 x 26 client gives a 213 x 30
// docked window.
TToolWindow97::TToolWindow97(TDock97& dock, const CreateArgs& args, std::wstring caption)
    : TControl(args.name),
      dock_(&dock),
      caption_(std::move(caption)),
      clientSize_{args.width, args.height},
      floatingClient_{args.width, args.height} {
    // Without CS_DBLCLKS the system sends no double-click messages, and grabbed() could not toggle
    // the docking.
    registerClass(kClass, CS_DBLCLKS);
    const SIZE outer = dockedSize();
    create(kClass, caption_, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
           WS_EX_CONTROLPARENT, 0, 0, outer.cx, outer.cy, dock.handle());
    client_ = std::make_unique<ClientWindow>(*this, handle(), kClientLeft, kClientTop, args.width,
                                             args.height);
    dock.attach(static_cast<DockedTool&>(*this));
}

TToolWindow97::~TToolWindow97() {
    // Unregistered first, so that no hook asks an object that is being taken apart. dock_ is null
    // here if the dock went first, and then there is nothing to detach from.
    filterRegistration_.reset();
    if (dock_) dock_->detach(static_cast<DockedTool&>(*this));
}

HWND TToolWindow97::clientHandle() const {
    return client_ ? client_->handle() : nullptr;
}

HWND TToolWindow97::floatingHandle() const {
    return frame_ ? frame_->handle() : nullptr;
}

SIZE TToolWindow97::dockedSize() const {
    return SIZE{clientSize_.cx + 2 * kToolFrameWidth + kToolGripWidth,
                clientSize_.cy + 2 * kToolFrameWidth};
}

// The focus leaves before the window disappears, and shown_ is set before the dock arranges,
// because inDockRow() answers from it. Hiding keeps docked_ as it is, so a tool closed while
// floating comes back floating.
void TToolWindow97::setVisible(bool visible) {
    if (!visible) {
        moveFocusOutOfClient();
        hiddenWhileInactive_ = false;
    }
    shown_ = visible;
    if (docked_) {
        ShowWindow(handle(), visible ? SW_SHOWNA : SW_HIDE);
        if (dock_) dock_->arrange();
    } else {
        showFloating(visible);
    }
}

// Negative positions become 0. While floating the value is only stored, and the next dock() uses
// it.
void TToolWindow97::setDockPos(int pos) {
    dockPos_ = std::max(0, pos);
    if (docked_ && dock_) dock_->arrange();
}

// The two states keep separate sizes. Until the frame exists the floating size follows this one;
// after that it changes only through the frame. While floating, the new docked size is stored and
// applied by dock().
void TToolWindow97::setClientSize(int width, int height) {
    clientSize_ = SIZE{width, height};
    if (!frame_) floatingClient_ = clientSize_;
    if (!docked_) return;
    const SIZE outer = dockedSize();
    SetWindowPos(handle(), nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    client_->moveTo(handle(), kClientLeft, kClientTop, width, height);
    if (dock_) dock_->arrange();
}

void TToolWindow97::setBounds(int left, int /*top*/, int /*width*/, int /*height*/) {
    setDockPos(left);
}

// Scales the docked size and position only: rescale(120, 96) turns a 200-pixel client width into
// 250. A floating size already split off by an existing frame stays.
void TToolWindow97::rescale(int numerator, int denominator) {
    const auto s = [&](LONG v) { return mulDiv(v, numerator, denominator); };
    setClientSize(s(clientSize_.cx), s(clientSize_.cy));
    setDockPos(s(dockPos_));
}

// Also moves a window that already floats; then only the frame is placed. When coming off the
// dock, the frame gets its place and size while docked_ is still true, so floatingClientResized()
// ignores those size messages and the client moves once, below.
void TToolWindow97::floatAt(POINT topLeft) {
    if (!frame_) {
        frame_ = std::make_unique<FloatingToolFrame>(static_cast<FloatingToolFrame::Host&>(*this),
                                                     mainWindow(), caption_);
    }
    floatingPos_ = topLeft;
    frame_->place(topLeft, floatingClient_);
    if (docked_) {
        // A focused control must not end up in a window that is not active.
        moveFocusOutOfClient();
        // The hooks cost every message of the thread a few server requests under Wine, and
        // a docked tool window needs none of them: they come and go with the floating.
        filterRegistration_.emplace(static_cast<ToolWindowFilter&>(*this));
        docked_ = false;
        client_->moveTo(frame_->handle(), 0, 0, floatingClient_.cx, floatingClient_.cy);
        ShowWindow(handle(), SW_HIDE);
        // Called after docked_ has changed, since inDockRow() must already say that this tool left
        // the row.
        if (dock_) dock_->arrange();
    }
    // Passing shown_ lets a tool the program has hidden change to floating without appearing.
    showFloating(shown_);
}

void TToolWindow97::dock() {
    if (docked_ || !dock_) return;
    // Done while the frame is still visible and active; hiding an active window would leave the
    // choice of the next active one to the system.
    if (frame_ && GetActiveWindow() == frame_->handle()) returnFocusToMain();
    docked_ = true;
    hiddenWhileInactive_ = false;
    // The client leaves the frame before the frame is hidden, and takes back its docked size
    // whatever size it had while floating.
    client_->moveTo(handle(), kClientLeft, kClientTop, clientSize_.cx, clientSize_.cy);
    showFloating(false);
    filterRegistration_.reset();
    if (shown_) ShowWindow(handle(), SW_SHOWNA);
    dock_->arrange();
}

void TToolWindow97::dockDestroyed() {
    dock_ = nullptr;
}

void TToolWindow97::returnFocusToMain() {
    // Taken out and cleared, so a remembered control is used for one return only.
    const HWND back = std::exchange(focusBefore_, nullptr);
    const HWND main = mainWindow();
    if (!main || !IsWindow(main)) return;
    if (GetActiveWindow() != main) SetActiveWindow(main);
    // The remembered control may have been destroyed, hidden or disabled since, or may lie in our
    // own client, which is below the main window when docked. In these cases the main window
    // itself gets the focus.
    const bool usable = back && IsWindow(back) && isSelfOrChild(main, back) &&
                        !isSelfOrChild(clientHandle(), back) && IsWindowVisible(back) &&
                        IsWindowEnabled(back);
    SetFocus(usable ? back : main);
}

bool TToolWindow97::filterMessage(MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_ESCAPE) return false;
    // During a drag Esc belongs to the drag loop, which cancels on it.
    if (docked_ || toolDragInProgress()) return false;
    if (!isSelfOrChild(clientHandle(), msg.hwnd)) return false;
    returnFocusToMain();
    return true;
}

bool TToolWindow97::onEraseBackground(HDC) {
    return true;  // the paint covers every pixel
}

void TToolWindow97::onPaint(HDC dc, const RECT&) {
    paintDockedToolFrame(dc, handle());
}

void TToolWindow97::onMouseButtonDown(MouseButton button, POINT at, unsigned shiftState) {
    if (!grabbed(handle(), button, at, shiftState)) passOn();
}

LRESULT TToolWindow97::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // Lets a caller that supplies its own device context get the same picture as a normal paint.
    if (msg == WM_PRINTCLIENT) {
        paintDockedToolFrame(reinterpret_cast<HDC>(wp), handle());
        return 0;
    }
    return TControl::onMessage(msg, wp, lp);
}

bool TToolWindow97::grabbed(HWND window, MouseButton button, POINT at, unsigned shiftState) {
    if (button != MouseButton::Left) return false;
    // The first press of a double-click has already run a whole drag loop, which returned no
    // target because the pointer stayed within the threshold. The second press arrives here with
    // the Double flag.
    if (shiftState & shift_state::Double) {
        toggleDocking();
    } else {
        ClientToScreen(window, &at);
        beginDrag(window, at);
    }
    return true;
}

void TToolWindow97::beginDrag(HWND captureWindow, POINT start) {
    // The drag loop dispatches other messages, so a second drag could be asked for while one is
    // running.
    if (toolDragInProgress()) return;
    RECT current{};
    GetWindowRect(docked_ ? handle() : frame_->handle(), &current);
    const SIZE dockedOuter = dockedSize();
    const SIZE floatingOuter = FloatingToolFrame::outerSize(floatingClient_);
    const int grabX = start.x - current.left;
    // Where the pointer holds the outline: the same spot of the window, or on the floating
    // caption when a docked window comes off the dock.
    const POINT floatGrab =
        docked_ ? POINT{std::clamp<int>(grabX, 0, floatingOuter.cx - 1),
                        GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYSMCAPTION) / 2}
                : POINT{grabX, start.y - current.top};
    // A floating window can be wider than the docked one. Grabbed at x 300 with a docked width of
    // 213, the pointer holds the docked outline at 212, its last pixel.
    const int dockGrabX = std::clamp<int>(grabX, 0, dockedOuter.cx - 1);

    // Called for each tracked move and once more at the drop, so the window lands by the same
    // rules that drew the outline. Capturing by reference works because runToolDrag() returns
    // before these locals go.
    const auto resolve = [&](POINT cursor, bool ctrlDown) {
        DragTarget target;
        if (!ctrlDown && dock_ && dock_->allowDrag()) {
            const RECT zone = dock_->dropZone(dockedOuter.cy);
            if (PtInRect(&zone, cursor)) {
                // With a zone from x 100 to 800 and a width of 213, room is 487. A pointer at 350
                // holding pixel 5 gives position 245; at 750 the 645 is cut to 487. The max keeps
                // room at 0 in a zone narrower than the tool, as clamp needs a lower bound no
                // greater than the upper.
                const int room = std::max<int>(0, zone.right - zone.left - dockedOuter.cx);
                const int pos = std::clamp<int>(cursor.x - dockGrabX - zone.left, 0, room);
                target.docked = true;
                target.dockPos = pos;
                target.outline = RECT{zone.left + pos, zone.top, zone.left + pos + dockedOuter.cx,
                                      zone.top + dockedOuter.cy};
                return target;
            }
        }
        const POINT topLeft{cursor.x - floatGrab.x, cursor.y - floatGrab.y};
        target.outline =
            RECT{topLeft.x, topLeft.y, topLeft.x + floatingOuter.cx, topLeft.y + floatingOuter.cy};
        return target;
    };

    const std::optional<DragTarget> drop = runToolDrag(captureWindow, start, resolve);
    if (!drop) return;
    if (drop->docked) {
        // Set before either branch, because both arrange the dock from it.
        dockPos_ = drop->dockPos;
        if (docked_) {
            dock_->arrange();
        } else {
            dock();
        }
    } else {
        floatAt(POINT{drop->outline.left, drop->outline.top});
    }
}

void TToolWindow97::toggleDocking() {
    if (docked_) {
        floatAt(defaultFloatPosition());
    } else {
        dock();
    }
}

POINT TToolWindow97::defaultFloatPosition() const {
    // The last point given to floatAt() wins, drags included; before the first float it is the
    // docked window's own corner on the screen.
    if (floatingPos_) return *floatingPos_;
    RECT r{};
    GetWindowRect(handle(), &r);
    return POINT{r.left, r.top};
}

void TToolWindow97::closeButtonClicked() {
    setVisible(false);
}

void TToolWindow97::closeRequested() {
    const HWND main = mainWindow();
    // Posted, so the frame's message handler returns before the main window starts to close and
    // perhaps destroys this object.
    if (main) PostMessageW(main, WM_CLOSE, 0, 0);
}

void TToolWindow97::floatingClientResized(SIZE client) {
    if (docked_) return;
    floatingClient_ = client;
    client_->moveTo(frame_->handle(), 0, 0, client.cx, client.cy);
}

void TToolWindow97::applicationActivated(bool active) {
    if (docked_ || !frame_) return;
    if (!active) {
        if (shown_ && IsWindowVisible(frame_->handle())) {
            // Records that the hiding was ours. Only then does the next activation show the frame
            // again, so one hidden by the program stays hidden.
            hiddenWhileInactive_ = true;
            showFloating(false);
        }
    } else if (hiddenWhileInactive_) {
        hiddenWhileInactive_ = false;
        if (shown_) showFloating(true);
    }
}

void TToolWindow97::floatingActivated(bool active, HWND other) {
    const HWND main = mainWindow();
    if (!main) return;
    // The main window's caption stays lit while a text box of ours has the keyboard.
    if (active) {
        // WM_NCACTIVATE only redraws the caption as active or inactive; it moves neither
        // activation nor focus.
        SendMessageW(main, WM_NCACTIVATE, TRUE, 0);
    } else if (other != main) {
        // Skipped when the main window is the one taking over, since its caption is to stay lit.
        SendMessageW(main, WM_NCACTIVATE, FALSE, 0);
    }
}

void TToolWindow97::escapePressed() {
    if (!docked_) returnFocusToMain();
}

HWND TToolWindow97::mainWindow() const {
    // The dock's root is the main window in both states. Once the dock is gone, the frame's owner
    // stands in for it; with neither, the result is null and callers must check.
    if (dock_ && dock_->handle()) return GetAncestor(dock_->handle(), GA_ROOT);
    if (frame_ && frame_->handle()) return GetWindow(frame_->handle(), GW_OWNER);
    return nullptr;
}

bool TToolWindow97::ownsFloating(HWND window) const {
    return !docked_ && frame_ && isSelfOrChild(frame_->handle(), window);
}

// True vetoes the focus change. Inside an already active frame the focus moves freely. Otherwise
// only a control that wants the keyboard gets it, and that leaves a grant for the activation that
// follows. A click on a button is thus refused focus, while one in a text box passes both checks.
bool TToolWindow97::blocksFocus(HWND target, HWND previous) {
    if (!ownsFloating(target)) return false;
    const HWND frame = frame_->handle();
    if (GetActiveWindow() == frame) return false;
    if (target == frame || !wantsKeyboard(target)) return true;
    activationGranted_ = true;
    const HWND main = mainWindow();
    // A previous focus outside the main window, or none, leaves the earlier remembered control in
    // place.
    if (isSelfOrChild(main, previous)) focusBefore_ = previous;
    return false;
}

bool TToolWindow97::blocksActivation(HWND target) {
    if (!frame_ || target != frame_->handle()) return false;
    // The grant serves one activation: reading it clears it, so the next attempt is vetoed unless
    // blocksFocus() grants again. Activations of other windows return above and do not use it up.
    return !std::exchange(activationGranted_, false);
}

void TToolWindow97::moveFocusOutOfClient() {
    if (isSelfOrChild(clientHandle(), GetFocus())) returnFocusToMain();
}

void TToolWindow97::showFloating(bool visible) {
    // Does nothing before the first float, when there is no frame yet.
    if (frame_) frame_->show(visible);
}

}  // namespace ocutwin
