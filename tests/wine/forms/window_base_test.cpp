// The one window procedure: which hook a message reaches and with what, what the message then
// answers, passOn inside and outside a delivery, notifications handed back to the control that
// sent them, the end of a subclass at WM_NCDESTROY and a window that goes inside its own hook.
#include "window_base.h"
#include "callback_guard.h"
#include "exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ocutwin {
namespace {

constexpr wchar_t kProbeClass[] = L"OcutwinWindowBaseProbe";
constexpr UINT kNoHookMessage = WM_APP + 3;  // seen only by onMessage
// Differs from the 0 a class's procedure gives to a message it does not know, so an answer of 42
// shows that onMessage was reached.
constexpr LRESULT kNoHookAnswer = 42;
constexpr int kButtonId = 101;

std::string hex(unsigned value) {
    char text[16];
    snprintf(text, sizeof text, "%x", value);
    return text;
}

// Names come out in the order of the table, whatever order the bits were set in: MK_LBUTTON with
// MK_SHIFT gives " shift left". The expected strings in the tests depend on this order.
std::string shiftText(unsigned s) {
    std::string t;
    const struct {
        unsigned bit;
        const char* name;
    } bits[] = {{shift_state::Shift, " shift"},  {shift_state::Alt, " alt"},
                {shift_state::Ctrl, " ctrl"},    {shift_state::Left, " left"},
                {shift_state::Right, " right"},  {shift_state::Middle, " middle"},
                {shift_state::Double, " double"}};
    for (const auto& b : bits)
        if (s & b.bit) t += b.name;
    return t;
}

const char* buttonName(MouseButton b) {
    return b == MouseButton::Left ? "left" : b == MouseButton::Right ? "right" : "middle";
}

// Runs a copy: the function may end the object that holds it.
void runCopy(const std::function<void()>& f) {
    const std::function<void()> copy = f;
    copy();
}

// A window that writes down each hook it reaches. Its hooks answer as told and, when told,
// also hand the message to the class's procedure.
class Probe : public WindowBase {
  public:
    // Own makes a window of a class registered here, whose messages come to the object from
    // WM_CREATE on. Button makes a system button and takes over its messages once it exists.
    enum class Kind { Own, Button };

    // The window is made in the body of this constructor, when seen is already built and virtual
    // calls reach Probe. WM_CREATE arrives inside create(), so making the window any earlier would
    // lose the "create" note.
    explicit Probe(Kind kind = Kind::Own, HWND parent = nullptr) {
        if (kind == Kind::Own) {
            // The background brush matters to the erase tests: DefWindowProc fills with it and
            // answers 1 when a hook passes WM_ERASEBKGND on. Each Probe of this kind comes through
            // here with the same class name.
            registerClass(kProbeClass, CS_DBLCLKS, GetSysColorBrush(COLOR_WINDOW));
            create(kProbeClass, L"", parent ? WS_CHILD | WS_VISIBLE : WS_POPUP, 0, 0, 0, 120, 80,
                   parent);
        } else {
            createSystem(L"BUTTON", L"Press", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 0, 80,
                         24, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtonId)));
        }
    }

    std::vector<std::string> seen;
    // Read at the moment a hook runs, so a test can set it after construction and leave the
    // creation messages out of it.
    bool passOnInHooks = false;
    // The answer of the erase hook; it counts only when the hook has not passed the message on.
    bool eraseAnswer = false;
    // True means the control took its own notification and the parent is not to hear of it.
    bool notificationAnswer = false;
    HWND other = nullptr;  // named "other" where a hook is given it
    std::function<void()> duringTick;
    std::function<void()> duringErase;
    std::function<void()> whenDestroyed;

    // From outside any delivery, or from another window's hook.
    void passOnNow() { passOn(); }

  protected:
    // Written down before passing on, because the class's procedure may send further messages or
    // destroy the window. The outer message thus stands in seen ahead of those it causes.
    void note(std::string what) {
        seen.push_back(std::move(what));
        if (passOnInHooks) passOn();
    }
    // The handle in other is compared before the window's own, and "some" marks a handle the test
    // did not expect.
    std::string windowName(HWND w) const {
        return !w ? "null" : w == other ? "other" : w == handle() ? "self" : "some";
    }

    void onCreate() override { seen.push_back("create"); }
    bool onEraseBackground(HDC) override {
        seen.push_back("erase");
        // Comes before passOn, so that whole nested deliveries, even the end of another window,
        // happen while this erase is still open and has yet to be passed on.
        if (duringErase) runCopy(duringErase);
        if (passOnInHooks) passOn();
        return eraseAnswer;
    }
    void onSize(int width, int height) override {
        note("size " + std::to_string(width) + " " + std::to_string(height));
    }
    void onMouseButtonDown(MouseButton b, POINT at, unsigned shift) override {
        note(std::string("down ") + buttonName(b) + " " + std::to_string(at.x) + " " +
             std::to_string(at.y) + shiftText(shift));
    }
    void onMouseButtonUp(MouseButton b, POINT at, unsigned shift) override {
        note(std::string("up ") + buttonName(b) + " " + std::to_string(at.x) + " " +
             std::to_string(at.y) + shiftText(shift));
    }
    void onMouseMotion(POINT at, unsigned shift) override {
        note("motion " + std::to_string(at.x) + " " + std::to_string(at.y) + shiftText(shift));
    }
    void onCaptureLost() override { note("captureLost"); }
    void onWheel(int delta, bool horizontal) override {
        note("wheel " + std::to_string(delta) + (horizontal ? " horizontal" : " vertical"));
    }
    void onScroll(int bar, WORD request) override {
        note(std::string("scroll ") + (bar == SB_HORZ ? "horz " : "vert ") +
             std::to_string(request));
    }
    void onTick(UINT_PTR id) override {
        note("tick " + std::to_string(id));
        // Has to stay the last step: the function may delete this object, and after that no member
        // can be touched. passOn has already been called in note by then.
        if (duringTick) runCopy(duringTick);
    }
    void onCloseRequest() override { note("closeRequest"); }
    void onActivate(bool active, bool minimized, HWND otherSide) override {
        note(std::string("activate ") + (active ? "1 " : "0 ") + (minimized ? "1 " : "0 ") +
             windowName(otherSide));
    }
    void onSysCommand(UINT command) override { note("sysCommand " + hex(command)); }
    void onCommand(WORD id, WORD code, HWND control) override {
        note("command " + std::to_string(id) + " " + std::to_string(code) + " " +
             windowName(control));
    }
    // Does not go through note, so passOnInHooks has no effect here and the return value alone
    // decides who gets the notification.
    bool onCommandNotification(WORD code) override {
        seen.push_back("notification " + std::to_string(code));
        return notificationAnswer;
    }
    void onDestroyed() override {
        seen.push_back("destroyed");
        if (whenDestroyed) runCopy(whenDestroyed);
    }
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        // Other messages without a hook go on to the base, which is how WM_GETTEXTLENGTH still
        // gets its answer from the button's class.
        if (msg == kNoHookMessage) {
            seen.push_back("message " + std::to_string(wp) + " " + std::to_string(lp));
            return kNoHookAnswer;
        }
        return WindowBase::onMessage(msg, wp, lp);
    }
};

// What escapes a hook, in place of the error box.
struct Recorder {
    // Declared before scope, so it is destroyed after it: the handler writes into this vector for
    // as long as it is installed. The handler also holds this, so a Recorder has to stay where it
    // was made.
    std::vector<std::string> errors;
    ScopedCallbackErrorHandler scope{
        [this](std::exception_ptr e) { errors.push_back(callbackErrorText(e)); }};
};

using Seen = std::vector<std::string>;

// A button of ours in a window of ours.
struct ButtonOnParent {
    // Members are built in this order and destroyed in reverse: the button needs the parent's
    // handle when it is made, and its object goes while the parent window still stands.
    Probe parent;
    Probe button{Probe::Kind::Button, parent.handle()};
};

int count(const Seen& seen, const std::string& what) {
    return static_cast<int>(std::count(seen.begin(), seen.end(), what));
}

// A window of a system class that is none of ours.
struct ForeignButton {
    // No Probe stands behind this handle, so a WM_COMMAND carrying it has no object to go back to
    // and must stay with the window that received it.
    HWND handle = CreateWindowExW(0, L"BUTTON", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ForeignButton() = default;
    ForeignButton(const ForeignButton&) = delete;
    ForeignButton& operator=(const ForeignButton&) = delete;
    ~ForeignButton() { DestroyWindow(handle); }
};

// Where a row's handle argument comes from.
enum class Arg { Value, Self, Other };

struct Row {
    const char* name;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    // Window handles exist only once the test runs, so Self and Other tell the loop to put a
    // handle in place of lp.
    Arg lpIs;
    Seen hook;  // empty: the message goes to the class's procedure
    LRESULT result;
};

// Each row gets a new Probe, so a row that changes or loses its window cannot affect the next one.
TEST(WindowBaseRouting, EachMessageReachesItsHookWithItsArguments) {
    // Several rows pin down how arguments are unpacked. Coordinates are signed: -3 travels as the
    // word 0xFFFD and must come back as -3, not 65533. The wheel distance is the signed high word,
    // so a tilt of -2 * 120 reads -240. The low four bits of a system command are dropped: 0xF100
    // | 3 is noted as f100. Rows with an empty hook are messages that must be left to the class,
    // such as the size of 0 by 0 sent on minimising.
    const Row rows[] = {
        {"size", WM_SIZE, SIZE_RESTORED, MAKELPARAM(30, 40), Arg::Value, {"size 30 40"}, 0},
        {"minimised size", WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0), Arg::Value, {}, 0},
        {"left down with shift",
         WM_LBUTTONDOWN,
         MK_LBUTTON | MK_SHIFT,
         MAKELPARAM(5, 6),
         Arg::Value,
         {"down left 5 6 shift left"},
         0},
        {"left double-click",
         WM_LBUTTONDBLCLK,
         MK_LBUTTON,
         MAKELPARAM(1, 2),
         Arg::Value,
         {"down left 1 2 left double"},
         0},
        {"right up", WM_RBUTTONUP, 0, MAKELPARAM(3, 4), Arg::Value, {"up right 3 4"}, 0},
        {"middle down with ctrl",
         WM_MBUTTONDOWN,
         MK_MBUTTON | MK_CONTROL,
         MAKELPARAM(7, 8),
         Arg::Value,
         {"down middle 7 8 ctrl middle"},
         0},
        {"right double-click",
         WM_RBUTTONDBLCLK,
         MK_RBUTTON,
         MAKELPARAM(9, 10),
         Arg::Value,
         {"down right 9 10 right double"},
         0},
        {"move above and left of the window",
         WM_MOUSEMOVE,
         MK_LBUTTON,
         MAKELPARAM(-3, -4),
         Arg::Value,
         {"motion -3 -4 left"},
         0},
        {"capture taken by another window",
         WM_CAPTURECHANGED,
         0,
         0,
         Arg::Other,
         {"captureLost"},
         0},
        {"capture released", WM_CAPTURECHANGED, 0, 0, Arg::Value, {"captureLost"}, 0},
        {"capture moved to itself", WM_CAPTURECHANGED, 0, 0, Arg::Self, {}, 0},
        {"wheel away",
         WM_MOUSEWHEEL,
         MAKEWPARAM(0, WHEEL_DELTA),
         0,
         Arg::Value,
         {"wheel 120 vertical"},
         0},
        {"tilt left",
         WM_MOUSEHWHEEL,
         MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)),
         0,
         Arg::Value,
         {"wheel -240 horizontal"},
         0},
        {"own horizontal bar", WM_HSCROLL, SB_LINEDOWN, 0, Arg::Value, {"scroll horz 1"}, 0},
        {"own vertical bar", WM_VSCROLL, SB_PAGEUP, 0, Arg::Value, {"scroll vert 2"}, 0},
        {"a scroll bar control's", WM_HSCROLL, SB_LINEDOWN, 0, Arg::Other, {}, 0},
        {"timer", WM_TIMER, 7, 0, Arg::Value, {"tick 7"}, 0},
        {"close", WM_CLOSE, 0, 0, Arg::Value, {"closeRequest"}, 0},
        {"activated minimised",
         WM_ACTIVATE,
         MAKEWPARAM(WA_CLICKACTIVE, 1),
         0,
         Arg::Other,
         {"activate 1 1 other"},
         0},
        {"deactivated", WM_ACTIVATE, WA_INACTIVE, 0, Arg::Value, {"activate 0 0 null"}, 0},
        {"system command", WM_SYSCOMMAND, SC_KEYMENU | 3, 0, Arg::Value, {"sysCommand f100"}, 0},
        {"menu command", WM_COMMAND, MAKEWPARAM(12, 0), 0, Arg::Value, {"command 12 0 null"}, 0},
        {"accelerator", WM_COMMAND, MAKEWPARAM(13, 1), 0, Arg::Value, {"command 13 1 null"}, 0},
        {"foreign control's notification",
         WM_COMMAND,
         MAKEWPARAM(14, BN_CLICKED),
         0,
         Arg::Other,
         {"command 14 0 other"},
         0},
        {"without a hook", kNoHookMessage, 5, 6, Arg::Value, {"message 5 6"}, kNoHookAnswer},
    };
    Recorder recorder;
    const ForeignButton other;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Probe probe;
        probe.other = other.handle;
        // Drops "create" and whatever else creation brought, so that the comparison below covers
        // this row's message alone.
        probe.seen.clear();
        const LPARAM lp = row.lpIs == Arg::Self    ? reinterpret_cast<LPARAM>(probe.handle())
                          : row.lpIs == Arg::Other ? reinterpret_cast<LPARAM>(other.handle)
                                                   : row.lp;
        // Sent within one thread, the message is handled before the call returns, so seen is
        // complete without pumping.
        const LRESULT result = SendMessageW(probe.handle(), row.msg, row.wp, lp);
        EXPECT_EQ(probe.seen, row.hook);
        EXPECT_EQ(result, row.result);
        EXPECT_TRUE(IsWindow(probe.handle())) << "no hook passed the message on";
    }
    EXPECT_TRUE(recorder.errors.empty());
}

TEST(WindowBaseRouting, CreationAndPaintReachAWindowOfOurClassOnly) {
    Probe own;
    // Stops the test here if nothing was noted, since front() on an empty vector is undefined.
    ASSERT_FALSE(own.seen.empty());
    EXPECT_EQ(own.seen.front(), "create") << "WM_CREATE of our own class, first";
    EXPECT_EQ(count(own.seen, "create"), 1);
    const ButtonOnParent scene;
    const Probe& button = scene.button;
    EXPECT_EQ(count(button.seen, "create"), 0)
        << "a subclass begins after the class made the window";
    // "Press", the caption given at creation, has 5 characters.
    EXPECT_EQ(SendMessageW(button.handle(), WM_GETTEXTLENGTH, 0, 0), 5)
        << "a message without a hook goes to the button's class";
}

// What a hook answers, and what the class answers when the hook passes the message on.
TEST(WindowBaseRouting, AMessagePassedOnAnswersWithTheClassesResult) {
    // In the last row the hook answers false and the sender still gets 1: once passed on, the
    // class's result replaces the hook's own.
    const struct {
        const char* name;
        bool passOn;
        bool hookAnswer;
        LRESULT result;
    } rows[] = {
        {"the hook erased", false, true, 1},
        {"the hook left it", false, false, 0},
        {"the class's brush erased", true, false, 1},
    };
    Recorder recorder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Probe probe;
        probe.passOnInHooks = row.passOn;
        probe.eraseAnswer = row.hookAnswer;
        // The class's procedure fills through the DC in wParam, so the passed-on row needs a real
        // one.
        HDC dc = GetDC(probe.handle());
        EXPECT_EQ(SendMessageW(probe.handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0),
                  row.result);
        ReleaseDC(probe.handle(), dc);
    }
    EXPECT_TRUE(recorder.errors.empty());
}

TEST(WindowBaseRouting, PassingOnReachesTheClassOfAWindowOfOursAndOfASubclass) {
    Recorder recorder;
    for (const bool passOn : {false, true}) {
        SCOPED_TRACE(passOn ? "passed on" : "kept");
        ButtonOnParent scene;
        scene.button.passOnInHooks = passOn;
        const HWND button = scene.button.handle();
        SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        // The button's class sets the pushed state while handling the button-down, so the state
        // tells whether that message got through the hook.
        const bool pushed = (SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
        EXPECT_EQ(pushed, passOn) << "the button's class pushes it on its button-down";
        // A button that was pushed has taken the mouse capture; it is given back so that the next
        // round starts without it.
        ReleaseCapture();

        Probe own;
        own.passOnInHooks = passOn;
        // Kept apart because own.handle() turns null once the window is gone.
        const HWND ownHandle = own.handle();
        SendMessageW(ownHandle, WM_CLOSE, 0, 0);
        EXPECT_EQ(IsWindow(ownHandle) == FALSE, passOn) << "DefWindowProc destroys on WM_CLOSE";
        EXPECT_EQ(own.handle() == nullptr, passOn);
    }
    EXPECT_TRUE(recorder.errors.empty());
}

TEST(WindowBasePassOn, OutsideADeliveryIsAnError) {
    Probe probe;
    // No window procedure lies between this call and the test, so the exception arrives here
    // directly instead of at the callback handler.
    EXPECT_THROW(probe.passOnNow(), Exception);
    EXPECT_TRUE(IsWindow(probe.handle()));
}

TEST(WindowBasePassOn, InsideAnotherWindowsDeliveryIsAnErrorTheHandlerSees) {
    Recorder recorder;
    Probe probe;
    Probe bystander;
    // A delivery is under way, but it is the probe's. This catches a passOn that asks merely
    // whether some message is being handled, not whose it is.
    probe.duringTick = [&] { bystander.passOnNow(); };
    // The exception starts inside a window procedure and must not cross the system's frames, so
    // SendMessageW returns normally and the error turns up in the recorder.
    SendMessageW(probe.handle(), WM_TIMER, 1, 0);
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_NE(recorder.errors[0].find("passOn"), std::string::npos) << recorder.errors[0];
}

// A button's notification goes back to the button's object; the parent sees it only when that
// object did not take it.
TEST(WindowBaseCommand, ANotificationGoesBackToTheControlThatSentIt) {
    Recorder recorder;
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken ? "taken" : "not taken");
        ButtonOnParent scene;
        Probe& parent = scene.parent;
        Probe& button = scene.button;
        // Makes the parent note the button's handle as "other".
        parent.other = button.handle();
        parent.seen.clear();
        button.notificationAnswer = taken;
        button.passOnInHooks = true;  // the button's class makes the click
        // BM_CLICK has no hook and goes to the button's class, which sends itself a button-down
        // and button-up at 0, 0. These do reach hooks and must be passed on, or no BN_CLICKED
        // would follow.
        SendMessageW(button.handle(), BM_CLICK, 0, 0);
        EXPECT_EQ(count(button.seen, "down left 0 0"), 1);
        EXPECT_EQ(count(button.seen, "notification 0"), 1);
        // The parent may meet other messages during the click, so only the entries that begin with
        // "command " are compared.
        Seen commands;
        for (const std::string& s : parent.seen)
            if (s.rfind("command ", 0) == 0) commands.push_back(s);
        // When not taken, the parent sees "command 101 0 other": the button's id, BN_CLICKED,
        // which is 0, and the button's handle.
        const Seen parentSees =
            taken ? Seen{} : Seen{"command " + std::to_string(kButtonId) + " 0 other"};
        EXPECT_EQ(commands, parentSees);
    }
    EXPECT_TRUE(recorder.errors.empty());
}

// After WM_NCDESTROY the object hears nothing more from the handle it had.
TEST(WindowBaseDestruction, TheObjectLetsGoOfItsWindowAtNcDestroy) {
    Recorder recorder;
    for (const Probe::Kind kind : {Probe::Kind::Own, Probe::Kind::Button}) {
        SCOPED_TRACE(kind == Probe::Kind::Own ? "own class" : "subclass");
        // Held by pointer so that it can end first. Its window takes the child window along while
        // the child object lives on, which is the case under test.
        auto parent = std::make_unique<Probe>();
        Probe child(kind, parent->handle());
        child.seen.clear();
        const HWND dying = child.handle();
        // Neither 0 nor 42, so it shows if the late message was never sent.
        LRESULT lateAnswer = -1;
        child.whenDestroyed = [&] {
            EXPECT_EQ(child.handle(), nullptr);
            // Sent while WM_NCDESTROY is still being handled, when the old handle still takes
            // messages. An answer of 42 would mean that the object was still listening.
            lateAnswer = SendMessageW(dying, kNoHookMessage, 1, 2);
        };
        parent.reset();
        EXPECT_EQ(count(child.seen, "destroyed"), 1);
        EXPECT_EQ(count(child.seen, "message 1 2"), 0);
        EXPECT_EQ(lateAnswer, 0) << "the class's procedure answered";
        EXPECT_FALSE(IsWindow(dying));
    }
    EXPECT_TRUE(recorder.errors.empty());
}

// A window that goes inside its own hook, by DestroyWindow or with its object, leaves the
// delivery of the message around it as it was.
TEST(WindowBaseDestruction, AWindowGoneInsideItsOwnHookLeavesTheOuterDeliveryWhole) {
    Recorder recorder;
    for (const Probe::Kind kind : {Probe::Kind::Own, Probe::Kind::Button}) {
        // With both kinds this makes four cases: the window alone goes, or the object goes while
        // its own onTick is still on the stack.
        for (const bool withItsObject : {false, true}) {
            SCOPED_TRACE(std::string(kind == Probe::Kind::Own ? "own class" : "subclass") +
                         (withItsObject ? ", object deleted" : ", window destroyed"));
            Probe outer;
            outer.passOnInHooks = true;
            auto inner = std::make_unique<Probe>(kind, outer.handle());
            // Copied because inner may be null by the time the handle is checked.
            const HWND innerHandle = inner->handle();
            bool innerDestroyed = false;
            inner->whenDestroyed = [&] { innerDestroyed = true; };
            if (withItsObject) {
                // Deletes the Probe from within its own hook. The function itself survives since
                // runCopy runs a copy of it, and the code that called the hook must not use the
                // object afterwards.
                inner->duringTick = [&] { inner.reset(); };
            } else {
                inner->duringTick = [&] { DestroyWindow(inner->handle()); };
            }
            // The order is: outer erase begins, inner gets tick 3 and goes, control returns to the
            // outer hook, and that hook calls passOn. If the inner window's end upset the record
            // of the current message, that passOn would fail or answer wrongly.
            outer.duringErase = [&] { SendMessageW(innerHandle, WM_TIMER, 3, 0); };
            HDC dc = GetDC(outer.handle());
            // The outer hook passes its erase on after the inner window went: the class's
            // brush erased.
            EXPECT_EQ(SendMessageW(outer.handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0),
                      1);
            ReleaseDC(outer.handle(), dc);
            EXPECT_FALSE(IsWindow(innerHandle));
            // innerDestroyed is checked in the other case alone: once Probe's destructor is done,
            // virtual calls from the base's destructor no longer reach Probe::onDestroyed, so the
            // flag would say nothing here.
            if (withItsObject) {
                EXPECT_EQ(inner, nullptr);
            } else {
                EXPECT_TRUE(innerDestroyed);
                EXPECT_EQ(inner->handle(), nullptr);
            }
        }
    }
    EXPECT_TRUE(recorder.errors.empty());
}

}  // namespace
}  // namespace ocutwin
