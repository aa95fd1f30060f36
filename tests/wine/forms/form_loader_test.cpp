/*
 * Builds forms from text, either the resource TTESTFORM or strings written in the tests, and
 * examines the resulting windows through Win32 calls as well as through the toolkit's own
 * accessors. Most tests share a fixture that supplies the application, a table of named handlers
 * and a form that stays empty until it is loaded. The handlers only count or record their calls,
 * so a test sends a message or calls an event and then looks at what was noted. Later tests resize
 * the form or change its density and compare the new layout with positions measured before.
 */
#include "form_loader.h"

#include "application.h"
#include "button.h"
#include "dock97.h"
#include "dock_form_kinds.h"
#include "edit.h"
#include "exceptions.h"
#include "form_scaling.h"
#include "image.h"
#include "scroll_box.h"
#include "shell_test_support.h"
#include "tool_window97.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace ocutwin {
namespace {

// The design's "0" height against what this screen measures in the same font, as the loader
// should scale by: computed here from a font of our own.
int measuredZeroHeight(int fontHeight, const wchar_t* face) {
    // A negative height asks for a character height rather than a cell height, and the character
    // set takes part in choosing the font, so both must match what the form uses.
    HFONT font = CreateFontW(fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, face);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, L"0", 1, &size);
    // The font has to be out of the DC before it is deleted, since GDI objects must not be deleted
    // while selected.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return size.cy;
}

RECT rectInParent(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    // Passing two points makes the call treat them as the corners of one rectangle. The result is
    // in the parent's client coordinates, the same ones a control's designed Left and Top are
    // given in.
    MapWindowPoints(HWND_DESKTOP, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

SIZE clientSizeOf(HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    // A client rectangle starts at (0, 0), so its right and bottom are the width and height.
    return SIZE{r.right, r.bottom};
}

std::wstring windowText(HWND w) {
    wchar_t text[256]{};
    GetWindowTextW(w, text, 256);
    return text;
}

// The member order matters: the form is owned by the application's window and its handlers write
// to calls, so the form is declared last and destroyed first.
class LoadedForm : public ::testing::Test {
  protected:
    LoadedForm() {
        using Notify = void();
        // The type given to add is the event's signature, and the loader compares it with the
        // event a property names. The counter needs no setup, as the map starts a new entry at 0.
        handlers.add<Notify>("FirstClick", [this] { ++calls["FirstClick"]; });
        handlers.add<Notify>("LaterClick", [this] { ++calls["LaterClick"]; });
        handlers.add<Notify>("SlowTimer", [this] { ++calls["SlowTimer"]; });
        handlers.add<Notify>("FastTimer", [this] { ++calls["FastTimer"]; });
        handlers.add<void(CloseAction&)>("FormClose",
                                         [this](CloseAction&) { ++calls["FormClose"]; });
        using ButtonEvent = void(MouseButton, unsigned, int, int);
        handlers.add<ButtonEvent>(
            "PictureDown", [this](MouseButton, unsigned, int, int) { ++calls["PictureDown"]; });
        handlers.add<void(unsigned, int, int)>(
            "PictureMove", [this](unsigned, int, int) { ++calls["PictureMove"]; });
        handlers.add<ButtonEvent>(
            "PictureUp", [this](MouseButton, unsigned, int, int) { ++calls["PictureUp"]; });
    }

    template <typename T>
    T& get(const std::string& name) {
        // The cast gives null both for a missing name and for a control of another kind, so either
        // one ends the test with an exception instead of a null dereference.
        auto* control = dynamic_cast<T*>(form.findControl(name));
        if (!control) throw Exception("no " + name);
        return *control;
    }

    Application app;
    FormHandlers handlers;
    std::map<std::string, int> calls;
    TForm form{"TestForm", app.handle()};
};

TEST_F(LoadedForm, BuildsEveryControlWithItsSettings) {
    loadForm(form, L"TTESTFORM", handlers, dockFormKinds());
    wchar_t cls[64] = {};
    GetClassNameW(form.handle(), cls, 64);
    EXPECT_STREQ(cls, L"TTestForm");
    EXPECT_EQ(form.caption(), "テスト::Form");
    EXPECT_EQ(GetWindow(form.handle(), GW_OWNER), app.handle());
    EXPECT_FALSE(IsWindowVisible(form.handle())) << "shown only when asked";
    EXPECT_EQ(form.width(), 400) << "the form's own size is not scaled";
    EXPECT_EQ(form.height(), 300);

    EXPECT_EQ(get<TButton>("First").caption(), "最初");
    EXPECT_EQ(get<TBitBtn>("Later").caption(), "Later");
    EXPECT_EQ(get<TEdit>("Box").text(), "30");
    EXPECT_EQ(windowText(get<TToolWindow97>("Tool1").handle()), L"Tool1");
    // No result is needed here: get throws when the control is missing or of the wrong kind.
    get<TDock97>("Dock1");
    get<TScrollBox>("Scroll");
    get<TImage>("Picture");

    // The controls sit in the tool window's client window, the picture in the scroll box.
    EXPECT_EQ(GetParent(get<TButton>("First").handle()),
              get<TToolWindow97>("Tool1").clientHandle());
    EXPECT_EQ(GetParent(get<TImage>("Picture").handle()), get<TScrollBox>("Scroll").handle());

    TTimer* slow = form.findTimer("Slow");
    TTimer* fast = form.findTimer("Fast");
    // The pointers are checked before use because findTimer may return null for an unknown name.
    ASSERT_TRUE(slow && fast);
    EXPECT_FALSE(slow->enabled());
    EXPECT_EQ(slow->interval(), 3000u);
    EXPECT_TRUE(fast->enabled()) << "Enabled is True unless the text says otherwise";
    EXPECT_EQ(fast->interval(), 100u);

    // The controls take the form's font.
    const auto font =
        reinterpret_cast<HFONT>(SendMessageW(get<TEdit>("Box").handle(), WM_GETFONT, 0, 0));
    // The handles themselves are compared: the control must use the form's own font object, not an
    // equal copy.
    EXPECT_EQ(font, form.font());
    LOGFONTW lf{};
    GetObjectW(form.font(), sizeof lf, &lf);
    // The designed height of -12 belongs to 96 dots per inch; on a 144 dpi screen it becomes -18.
    EXPECT_EQ(lf.lfHeight, mulDiv(-12, screenPixelsPerInch(), 96));
    EXPECT_STREQ(lf.lfFaceName, L"ＭＳ Ｐゴシック");
    EXPECT_EQ(lf.lfCharSet, SHIFTJIS_CHARSET);
}

TEST_F(LoadedForm, EventsReachTheHandlersTheTextNames) {
    loadForm(form, L"TTESTFORM", handlers, dockFormKinds());
    // BM_CLICK makes the button act as if pressed and released, so the click travels the normal
    // way, through the notification to its parent.
    SendMessageW(get<TButton>("First").handle(), BM_CLICK, 0, 0);
    SendMessageW(get<TBitBtn>("Later").handle(), BM_CLICK, 0, 0);
    SendMessageW(get<TBitBtn>("Later").handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(calls["FirstClick"], 1);
    EXPECT_EQ(calls["LaterClick"], 2);

    // Slow is disabled and would never tick, so its event is called directly. Fast is enabled and
    // has to fire by itself while messages are pumped.
    form.findTimer("Slow")->onTimer();
    EXPECT_EQ(calls["SlowTimer"], 1);
    EXPECT_TRUE(testing::pumpUntil([&] { return calls["FastTimer"] > 0; }, 5000));

    TImage& picture = get<TImage>("Picture");
    picture.onMouseDown(MouseButton::Left, 0, 1, 2);
    picture.onMouseMove(0, 3, 4);
    picture.onMouseUp(MouseButton::Left, 0, 3, 4);
    EXPECT_EQ(calls["PictureDown"], 1);
    EXPECT_EQ(calls["PictureMove"], 1);
    EXPECT_EQ(calls["PictureUp"], 1);

    // The form is shown first, because a hidden one would pass the visibility check below without
    // close having done anything.
    form.show();
    form.close();
    EXPECT_EQ(calls["FormClose"], 1);
    EXPECT_FALSE(IsWindowVisible(form.handle()));
}

// Handlers that are member functions of the object handling the events, each taking what it
// needs of its event: from the end of the event's arguments.
struct Picture {
    // The event supplies button, shift, x and y; this function takes just the last two.
    void down(int x, int y) { seen.push_back({"down", 0, x, y}); }
    void move(unsigned shift, int x, int y) { seen.push_back({"move", shift, x, y}); }
    void up(MouseButton button, unsigned shift, int x, int y) {
        seen.push_back({button == MouseButton::Left ? "left up" : "other up", shift, x, y});
    }
    void click() { seen.push_back({"click", 0, 0, 0}); }
    void closing(CloseAction& action) {
        seen.push_back({"close", 0, 0, 0});
        // This answer refuses the close, so the form stays on screen.
        action = CloseAction::None;
    }
    struct Seen {
        std::string what;
        unsigned shift;
        int x, y;
        // Lets the whole record be compared with an expected list in one step, order included.
        bool operator==(const Seen& o) const {
            return what == o.what && shift == o.shift && x == o.x && y == o.y;
        }
    };
    std::vector<Seen> seen;
};

// The test framework uses this to print readable entries when two lists differ.
std::ostream& operator<<(std::ostream& out, const Picture::Seen& s) {
    return out << s.what << " " << s.shift << " (" << s.x << ", " << s.y << ")";
}

// The handlers act on the caller's Picture, not on a copy, since the test reads seen from its own
// object afterwards.
FormHandlers memberHandlers(Picture& picture) {
    using Notify = void();
    using ButtonEvent = void(MouseButton, unsigned, int, int);
    FormHandlers h;
    h.add<Notify>("FirstClick", picture, &Picture::click);
    h.add<Notify>("LaterClick", picture, &Picture::click);
    h.add<Notify>("SlowTimer", picture, &Picture::click);
    // The fast timer starts as soon as the form is loaded. An empty handler keeps its ticks out of
    // seen, whose exact contents are compared.
    h.add<Notify>("FastTimer", [] {});
    h.add<void(CloseAction&)>("FormClose", picture, &Picture::closing);
    h.add<ButtonEvent>("PictureDown", picture, &Picture::down);
    h.add<void(unsigned, int, int)>("PictureMove", picture, &Picture::move);
    h.add<ButtonEvent>("PictureUp", picture, &Picture::up);
    return h;
}

TEST_F(LoadedForm, MemberHandlersTakeTheLastArgumentsOfTheirEvent) {
    Picture picture;
    loadForm(form, L"TTESTFORM", memberHandlers(picture), dockFormKinds());
    form.show();
    const HWND image = get<TImage>("Picture").handle();
    SendMessageW(image, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 7));
    // The key flags of the message arrive as the toolkit's shift state: MK_LBUTTON | MK_SHIFT
    // becomes Left | Shift.
    SendMessageW(image, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(9, 11));
    // The released button is no longer among the flags, so only Ctrl is expected, and the button
    // is known from the message itself.
    SendMessageW(image, WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(13, 17));
    SendMessageW(get<TBitBtn>("Later").handle(), BM_CLICK, 0, 0);
    form.close();
    using shift_state::Ctrl;
    using shift_state::Left;
    using shift_state::Shift;
    // The first entry has shift 0 because down does not take that argument, not because the event
    // carried none.
    const std::vector<Picture::Seen> expected{{"down", 0, 5, 7},
                                              {"move", Left | Shift, 9, 11},
                                              {"left up", Ctrl, 13, 17},
                                              {"click", 0, 0, 0},
                                              {"close", 0, 0, 0}};
    EXPECT_EQ(picture.seen, expected);
    EXPECT_TRUE(IsWindowVisible(form.handle())) << "the handler's answer refused the close";
}

// Destroying a window still sends it messages (a lost capture ends a drag), and a handler may
// reach what the derived form held, gone by then: the form lets go of every handler before its
// first control or timer goes. Seen here through the handler of the control made first, which
// goes last: when its last copy goes, the control made last must still be there.
TEST_F(LoadedForm, EveryHandlerIsReleasedBeforeAnyControlGoes) {
    // Notes, at the moment it is destroyed, whether a given window still exists.
    class ReleaseProbe {
      public:
        // Both are held by reference: the window is not known until the form is loaded, after the
        // probe is made, and the answer must outlive the probe.
        ReleaseProbe(const HWND& lastMade, bool& wasThere)
            : lastMade_(lastMade), wasThere_(wasThere) {}
        ~ReleaseProbe() { wasThere_ = IsWindow(lastMade_) != FALSE; }
        ReleaseProbe(const ReleaseProbe&) = delete;
        ReleaseProbe& operator=(const ReleaseProbe&) = delete;

      private:
        const HWND& lastMade_;
        bool& wasThere_;
    };
    // These locals are declared before the doomed form, so they are still alive whenever the
    // probe's destructor runs, even if the test ends early.
    HWND lastMade = nullptr;
    bool lastMadeWasThere = false;
    Picture picture;
    auto doomed = std::make_unique<TForm>("Doomed", app.handle());
    {
        // The table lives only in this block. Once it is gone, the copies held by the form are the
        // only ones keeping the probe alive.
        FormHandlers h = memberHandlers(picture);
        // This handler takes the place of the FirstClick added by memberHandlers. The probe sits
        // in a shared_ptr because a handler may be copied, and only the end of the last copy
        // should count.
        h.add<void()>("FirstClick",
                      [probe = std::make_shared<ReleaseProbe>(lastMade, lastMadeWasThere)] {});
        loadForm(*doomed, L"TTESTFORM", h, dockFormKinds());
    }
    // Set after loading: had the probe been released any earlier, it would have found a null
    // handle and left the flag false.
    lastMade = doomed->findControl("Picture")->handle();  // the text's last control
    doomed.reset();
    EXPECT_TRUE(lastMadeWasThere);
}

TEST_F(LoadedForm, PositionsAndSizesFollowTheMeasuredTextHeight) {
    loadForm(form, L"TTESTFORM", handlers, dockFormKinds());
    const int fontHeight = mulDiv(-12, screenPixelsPerInch(), 96);
    const int measured = measuredZeroHeight(fontHeight, L"ＭＳ Ｐゴシック");
    ASSERT_GT(measured, 0);
    // The design was made with a "0" 12 pixels high. If this screen measures 16, a width of 89
    // becomes 89 * 16 / 12 = 118.67, rounded to 119; at 12 nothing changes.
    const auto scaled = [&](int v) { return measured == 12 ? v : MulDiv(v, measured, 12); };
    const struct {
        const char* name;
        // These are the unscaled numbers of the form's text and must be changed together with it.
        int left, top, width, height;
    } designed[] = {{"First", 0, 0, 89, 32}, {"Later", 100, 0, 89, 33}, {"Box", 200, 3, 49, 20}};
    for (const auto& d : designed) {
        // Position and size are scaled separately, so the right edge is not compared with a scaled
        // right edge, which could round differently by a pixel.
        const RECT r = rectInParent(form.findControl(d.name)->handle());
        EXPECT_EQ(r.left, scaled(d.left)) << d.name;
        EXPECT_EQ(r.top, scaled(d.top)) << d.name;
        EXPECT_EQ(r.right - r.left, scaled(d.width)) << d.name;
        EXPECT_EQ(r.bottom - r.top, scaled(d.height)) << d.name;
    }
    const RECT picture = rectInParent(get<TImage>("Picture").handle());
    EXPECT_EQ(picture.right - picture.left, scaled(428));
    EXPECT_EQ(picture.bottom - picture.top, scaled(247));
    // For the tool window the design gives the client area; its frame comes on top and is not
    // scaled.
    const SIZE toolClient = clientSizeOf(get<TToolWindow97>("Tool1").clientHandle());
    EXPECT_EQ(toolClient.cx, scaled(300));
    EXPECT_EQ(toolClient.cy, scaled(32));
}

TEST_F(LoadedForm, TheScrollBoxFillsTheClientAreaBelowTheDock) {
    loadForm(form, L"TTESTFORM", handlers, dockFormKinds());
    // Everything is measured anew on each call, so the same conditions can be checked before and
    // after the form changes size.
    const auto check = [&] {
        RECT client{};
        GetClientRect(form.handle(), &client);
        const RECT dock = rectInParent(get<TDock97>("Dock1").handle());
        const RECT box = rectInParent(get<TScrollBox>("Scroll").handle());
        EXPECT_EQ(dock.top, 0);
        EXPECT_EQ(dock.right - dock.left, client.right);
        EXPECT_GT(dock.bottom, 0);
        EXPECT_EQ(box.left, 0);
        // The box starts exactly where the dock ends and reaches the other three edges, leaving
        // neither gap nor overlap.
        EXPECT_EQ(box.top, dock.bottom);
        EXPECT_EQ(box.right, client.right);
        EXPECT_EQ(box.bottom, client.bottom);
    };
    check();
    form.setWidth(500);
    form.setHeight(420);
    check();
}

// The dock changes its own height when its only tool window goes or comes back; the form hears
// of it and the scroll box follows.
TEST_F(LoadedForm, TheScrollBoxFollowsTheDocksOwnHeight) {
    loadForm(form, L"TTESTFORM", handlers, dockFormKinds());
    auto& tool = get<TToolWindow97>("Tool1");
    const HWND dock = get<TDock97>("Dock1").handle();
    const HWND box = get<TScrollBox>("Scroll").handle();
    // The dock lies at the top of the client area, so its bottom edge equals its height.
    const int docked = rectInParent(dock).bottom;
    ASSERT_GT(docked, 0);
    // Hiding the window leaves the dock empty without the form being resized, so the box can only
    // move if the dock's change reaches the form.
    tool.setVisible(false);
    EXPECT_EQ(rectInParent(dock).bottom, 0) << "an empty dock has no height";
    EXPECT_EQ(rectInParent(box).top, 0);
    EXPECT_EQ(rectInParent(box).bottom, clientSizeOf(form.handle()).cy);
    tool.setVisible(true);
    EXPECT_EQ(rectInParent(dock).bottom, docked);
    EXPECT_EQ(rectInParent(box).top, docked);
}

TEST_F(LoadedForm, TabOrderDecidesTheKeyboardOrder) {
    loadForm(form, L"TTESTFORM", handlers, dockFormKinds());
    const HWND first = get<TButton>("First").handle();
    const HWND box = get<TEdit>("Box").handle();
    const HWND later = get<TBitBtn>("Later").handle();
    // First and Box are neighbours in the keyboard order although Later lies between them on
    // screen, at 100 against 0 and 200.
    EXPECT_EQ(GetNextDlgTabItem(form.handle(), first, FALSE), box);
    EXPECT_EQ(GetNextDlgTabItem(form.handle(), box, FALSE), later);
    // TRUE asks for the previous control instead of the next.
    EXPECT_EQ(GetNextDlgTabItem(form.handle(), later, TRUE), box);

    // Tab through the application's loop moves the focus as a dialog would.
    form.show();
    SetForegroundWindow(form.handle());
    SetFocus(first);
    ASSERT_EQ(GetFocus(), first);
    // The key is posted, not sent: a sent message would go straight to the button and bypass the
    // message loop, where Tab is turned into a change of focus.
    PostMessageW(first, WM_KEYDOWN, VK_TAB, 0);
    testing::pumpUntil([&] { return GetFocus() != first; }, 2000);
    EXPECT_EQ(GetFocus(), box);

    // Enter on a focused button clicks it, whichever window is its parent.
    SetFocus(first);
    // Again posted, so that the loop sees Enter. The focused button has to be the one clicked, and
    // the count of Later below shows that no other button took the key.
    PostMessageW(first, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(testing::pumpUntil([&] { return calls["FirstClick"] == 1; }, 2000));
    EXPECT_EQ(calls["LaterClick"], 0);
}

TEST_F(LoadedForm, AMissingResourceIsResourceNotFound) {
    try {
        loadForm(form, L"TNOSUCHFORM", handlers, dockFormKinds());
        // Reached only if no exception came; it ends the test here, outside the reach of the
        // handler below.
        FAIL() << "loaded";
    } catch (const EResNotFound& e) {
        // The message carries the name exactly as it was asked for.
        EXPECT_EQ(e.message(), "Resource TNOSUCHFORM not found");
    }
}

// A faulty form text, the line its error must report, counted from 1, and a part of the message to
// look for.
struct BadForm {
    const char* text;
    int line;
    const char* what;
};

TEST_F(LoadedForm, MistakesInTheTextNameTheirLine) {
    const BadForm cases[] = {
        {"object F: TBadForm\n  OnClose = Nobody\nend\n", 2, "no handler named Nobody"},
        {"object F: TBadForm\n  OnClose = FirstClick\nend\n", 2, "does not fit OnClose"},
        {"object F: TBadForm\n  object B: TButton\n    OnClick = PictureDown\n  end\nend\n", 3,
         "does not fit OnClick"},
        {"object F: TBadForm\n  object B: TButton\n    Capton = \"x\"\n  end\nend\n", 3,
         "unknown property Capton of TButton"},
        {"object F: TBadForm\n  object B: TLabel\n  end\nend\n", 2, "unknown kind TLabel"},
        {"object F: TBadForm\n  object T: TTimer\n    Interval = -1\n  end\nend\n", 3,
         "negative Interval"},
        {"object F: TBadForm\n  object T: TTimer\n    Enabled = 1\n  end\nend\n", 3,
         "Enabled needs a boolean"},
        {"object F: TBadForm\n  Color = clPurple\nend\n", 2, "unknown colour clPurple"},
        {"object F: TBadForm\n  Position = poSomewhere\nend\n", 2, "unknown position"},
        {"object F: TBadForm\n  object S: TScrollBox\n    Align = alBottom\n  end\nend\n", 3,
         "unknown alignment"},
        {"object F: TBadForm\n  object W: TToolWindow97\n  end\nend\n", 2, "needs a TDock97"},
    };
    for (const BadForm& c : cases) {
        // Each case gets a form of its own, so none starts with what a failed load left behind.
        TForm bad("Bad");
        try {
            loadFormText(bad, c.text, handlers, dockFormKinds());
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "loaded: " << c.text;
        } catch (const EFormTextError& e) {
            // An exception of another type is not caught here and fails the test.
            EXPECT_EQ(e.line(), c.line) << e.message();
            EXPECT_NE(e.message().find(c.what), std::string::npos) << e.message();
        }
    }
}

TEST_F(LoadedForm, FontFollowsTheScreenWhenTheDesignDensityDiffers) {
    const char text[] =
        "object F: TDenseForm\n  Font.Height = -12\n  Font.Name = \"Tahoma\"\n"
        "  PixelsPerInch = 48\n  TextHeight = 12\nend\n";
    loadFormText(form, text, handlers, dockFormKinds());
    LOGFONTW lf{};
    GetObjectW(form.font(), sizeof lf, &lf);
    // The text declares 48 dots per inch, so on a 96 dpi screen the height doubles from -12 to
    // -24.
    EXPECT_EQ(lf.lfHeight, MulDiv(-12, screenPixelsPerInch(), 48));
}

// Moved to a screen of another density, the form takes the rectangle the system suggests, its
// font follows the new density, its controls scale by new / old and the preview keeps its
// pixels. Moved to a denser screen and back, every control is where it was.
TEST_F(LoadedForm, AChangeOfDensityRescalesFontAndControlsAndTakesTheSuggestedRectangle) {
    loadForm(form, L"TTESTFORM", handlers, dockFormKinds());
    // All densities below are derived from the one the form starts with, so the test does not
    // depend on the screen it runs on.
    const int first = form.dpi();
    ASSERT_GT(first, 0);
    const char* const scaledNames[] = {"First", "Later", "Box"};
    const auto bounds = [&] {
        std::map<std::string, RECT> all;
        for (const char* name : scaledNames)
            all[name] = rectInParent(form.findControl(name)->handle());
        return all;
    };
    const auto original = bounds();
    // Measured once, after loading: the preview is compared with this size after every move,
    // however many came before.
    const RECT picture = rectInParent(get<TImage>("Picture").handle());

    const struct {
        int dpi;
        RECT suggested;
        bool backToFirst;
    } moves[] = {{first * 3 / 2, {100, 80, 800, 480}, false},
                 {first, {10, 20, 410, 320}, true},
                 {first * 2, {50, 40, 950, 640}, false},
                 {first * 5 / 4, {60, 30, 660, 430}, false}};
    // The moves build on each other: every one starts from the layout the last one left, so the
    // expected factor is the new density over the previous one, not over the first.
    for (const auto& move : moves) {
        const int dpi = move.dpi;
        const int was = form.dpi();
        const auto before = bounds();
        const SIZE client = clientSizeOf(get<TToolWindow97>("Tool1").clientHandle());
        // The message takes a pointer to a writable rectangle, so a copy is passed and the result
        // is compared with the untouched original.
        RECT suggested = move.suggested;
        // This is the form in which the system sends the message: the density for both axes in
        // wParam, and the suggested window rectangle behind lParam.
        SendMessageW(form.handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        EXPECT_EQ(form.dpi(), dpi);
        RECT now{};
        GetWindowRect(form.handle(), &now);
        EXPECT_TRUE(EqualRect(&now, &move.suggested))
            << dpi << ": " << now.left << "," << now.top << " " << now.right << "," << now.bottom;
        LOGFONTW lf{};
        GetObjectW(form.font(), sizeof lf, &lf);
        // The font is always worked out from the design's -12 at 96, not from the font before it,
        // so rounding does not add up over several moves.
        EXPECT_EQ(lf.lfHeight, mulDiv(-12, dpi, 96)) << dpi;
        const auto font =
            reinterpret_cast<HFONT>(SendMessageW(get<TEdit>("Box").handle(), WM_GETFONT, 0, 0));
        EXPECT_EQ(font, form.font()) << "every control takes the new font";
        // A width of 89 moved from 96 to 144 gives 133.5, rounded to 134.
        const auto s = [&](LONG v) { return mulDiv(v, dpi, was); };
        for (const auto& [name, o] : before) {
            const RECT r = rectInParent(form.findControl(name)->handle());
            EXPECT_EQ(r.left, s(o.left)) << name << " at " << dpi;
            EXPECT_EQ(r.top, s(o.top)) << name << " at " << dpi;
            EXPECT_EQ(r.right - r.left, s(o.right - o.left)) << name << " at " << dpi;
            EXPECT_EQ(r.bottom - r.top, s(o.bottom - o.top)) << name << " at " << dpi;
            // Going back also rounds, and must undo the first rounding: 134 * 96 / 144 = 89.33,
            // which is 89 again.
            if (move.backToFirst) {
                const RECT& home = original.at(name);
                EXPECT_TRUE(EqualRect(&r, &home)) << name << " is back where it was";
            }
        }
        const SIZE c = clientSizeOf(get<TToolWindow97>("Tool1").clientHandle());
        EXPECT_EQ(c.cx, s(client.cx)) << dpi;
        EXPECT_EQ(c.cy, s(client.cy)) << dpi;
        const TToolWindow97& tool = get<TToolWindow97>("Tool1");
        // The difference between outer and client size stays 13 across and 4 down at every
        // density, so only the client part may be scaled.
        EXPECT_EQ(tool.width(), c.cx + 13) << "the frame and the grip keep their pixels";
        EXPECT_EQ(tool.height(), c.cy + 4);
        EXPECT_EQ(get<TDock97>("Dock1").height(), tool.height())
            << "the dock follows its tool window";
        // The heights form a chain: the tool window sets the dock's, and the dock's sets where the
        // scroll box begins, so a step left out of the relayout shows here.
        EXPECT_EQ(get<TScrollBox>("Scroll").top(), get<TDock97>("Dock1").height());
        const RECT p = rectInParent(get<TImage>("Picture").handle());
        EXPECT_EQ(p.right - p.left, picture.right - picture.left) << "the preview keeps its pixels";
        EXPECT_EQ(p.bottom - p.top, picture.bottom - picture.top);
        // Here the base is 96, whatever density the form was loaded at: 40 becomes 60 at 144.
        EXPECT_EQ(form.scaled(40), mulDiv(40, dpi, 96));
        EXPECT_EQ(form.scaled(330), mulDiv(330, dpi, 96));
    }
}

TEST(FormScaling, PortableMulDivRoundsAsTheSystem) {
    // The largest values overflow when multiplied by ratios such as 2/1, where the system function
    // returns -1 instead of a result, and the portable one must do the same.
    const int values[] = {0, 1, 3, 6, 7, 89, 272, 474, -12, -13, 2147483647, -2147483647};
    // The negative ratios cover signs on either side of the division, together with halves: 3 * 1
    // / -2 is -1.5 and rounds away from zero to -2, just as 6 * 13 / 12 = 6.5 rounds to 7.
    const int ratios[][2] = {{13, 12},  {15, 12}, {11, 12}, {16, 12}, {120, 96},
                             {144, 96}, {-5, 3},  {1, -2},  {2, 1}};
    for (int v : values)
        for (const auto& r : ratios)
            EXPECT_EQ(mulDiv(v, r[0], r[1]), MulDiv(v, r[0], r[1]))
                << v << " " << r[0] << "/" << r[1];
}

}  // namespace
}  // namespace ocutwin
