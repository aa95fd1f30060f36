// A top-level window holding controls and timers. The main form is owned by the application
// window (so it has no taskbar button of its own and the application's title is what the
// taskbar shows). It lays out its Align::Top and Align::Client children whenever its client
// area changes, and on its first showing can centre itself on the primary screen. Closing runs
// onClose, then hides the form and tells onClosed, which for the main form ends the message loop.
//
// Lengths of the program's own are given at 96 pixels per inch and scaled to the form's
// density. When the form moves to a screen of another density (WM_DPICHANGED), its font and its
// controls follow and it takes the rectangle the system suggests.
#pragma once

#include "control.h"
#include "gdi_handles.h"
#include "timer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ocutwin {

enum class CloseAction { None, Hide };
enum class FormPosition { Designed, ScreenCenter };

struct FontSpec {
    int height = -12;  // character height in pixels as CreateFont takes it
    int charset = DEFAULT_CHARSET;
    std::string name = "MS Shell Dlg";
};

class TForm : public WindowBase {
  public:
    // The owner is the window the form's window will belong to (the application's for the main
    // form), or null.
    explicit TForm(std::string name, HWND owner = nullptr);
    ~TForm() override;

    const std::string& name() const { return name_; }

    // Makes the top-level window, hidden, with a window class of that name.
    void createWindow(const std::wstring& className, const std::string& caption, int left, int top,
                      int width, int height);

    void setCaption(const std::string& utf8);
    std::string caption() const;
    // A system colour index (COLOR_BTNFACE) painted behind the controls.
    void setColor(int systemColor);
    // The font every control of the form takes.
    void setFont(const FontSpec& font);
    // The font as designed at designDpi: shown at the form's density now and after every change.
    void setDesignFont(const FontSpec& font, int designDpi);
    HFONT font() const { return font_.get(); }
    void setPosition(FormPosition position) { position_ = position; }

    // Outer size, frame included; the top-left corner stays. A maximised form is restored to
    // it, a minimised one stays so and comes back at it.
    void setWidth(int width);
    void setHeight(int height);
    int width() const;
    int height() const;

    // The form's pixels per inch, and a length given at 96 of them in the form's pixels.
    int dpi() const { return dpi_; }
    int scaled(int at96) const;

    // Shows the form (SW_ constants); the first showing centres it when Position says so.
    void show(int showCommand = SW_SHOWNORMAL);
    // Closes as the close box does.
    void close();

    // Controls and timers belong to the form. A control whose parent is the form itself takes
    // part in the alignment layout, which runs again when a top-aligned one changes its bounds
    // (childBoundsChangedMessage: a dock fitting its height to its tool windows).
    template <typename Control, typename... Args>
    Control& addControl(Args&&... args) {
        auto control = std::make_unique<Control>(std::forward<Args>(args)...);
        Control& ref = *control;
        adopt(std::move(control));
        return ref;
    }
    TTimer& addTimer(std::string name);

    // Sets an event of the form, of one of its controls or of one of its timers to a handler,
    // which the form clears again as it goes, before any control or timer does: a handler may
    // reach into the derived form, whose part is gone by then, and destroying a window still
    // sends it messages (a lost capture ends a drag). What a handler reaches beyond the derived
    // form must outlive the controls: a base of the derived form declared before TForm does.
    // The loader wires every event the form text names this way.
    template <typename Signature>
    void bindEvent(std::function<Signature>& event, std::function<Signature> handler) {
        event = std::move(handler);
        unbindEvents_.push_back([&event] { event = nullptr; });
    }

    TControl* findControl(const std::string& name) const;
    TTimer* findTimer(const std::string& name) const;

    // Places the aligned children: Top ones stacked from the top edge at their own height, the
    // Client one in the rest.
    void layout();

    std::function<void(CloseAction&)> onClose;
    // For whoever holds the form as the program's main window: a close went through (the form is
    // hidden by now), and a minimise asked of the form, which is then theirs to do.
    std::function<void()> onClosed;
    std::function<void()> onMinimize;

  protected:
    void onSize(int width, int height) override;
    bool onEraseBackground(HDC dc) override;
    void onCloseRequest() override;
    void onSysCommand(UINT command) override;
    void onActivate(bool active, bool minimized, HWND other) override;
    void onCommand(WORD id, WORD code, HWND control) override;
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;

  private:
    void adopt(std::unique_ptr<TControl> control);
    void centreOnScreen();
    void placeAligned();
    void childBoundsChanged(HWND child);
    void doClose();
    void dpiChanged(int dpi, const RECT& suggested);
    FontSpec fontAt(int dpi) const;

    std::string name_;
    HWND owner_;
    std::vector<std::unique_ptr<TControl>> controls_;
    std::vector<std::unique_ptr<TTimer>> timers_;
    std::vector<std::function<void()>> unbindEvents_;
    GdiObject<HFONT> font_;
    FontSpec designFont_;
    int designFontDpi_ = 0;  // 0: no design font, setFont alone decides
    int dpi_ = 96;
    int color_ = COLOR_BTNFACE;
    FormPosition position_ = FormPosition::Designed;
    bool shown_ = false;
    bool layingOut_ = false;
    bool layoutAgain_ = false;
    HWND focused_ = nullptr;  // the control that had the focus when the form was deactivated
};

// The first-show position: centred on a screen of that size, never left of or above 0.
POINT centredPosition(int screenWidth, int screenHeight, int width, int height);

}  // namespace ocutwin
