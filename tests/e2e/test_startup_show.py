"""The show command a shortcut starts the program with ("Maximised", "Minimised") is the main
window's: Windows applies it to the process's first ShowWindow, whatever that call asks for, so
that call must be the main window's. The application window, there for the taskbar button, is
never seen in any of them.

Wine does not override the first call's command as Windows does, so besides the states the test
reads, from Wine's own trace of the program, which window the first ShowWindow of a top-level
window went to and with what command."""

import pytest

from ocutwin_e2e import screen, wintool
from ocutwin_e2e.processes import wait_until

SW_SHOWNORMAL, SW_SHOWMAXIMIZED, SW_SHOWMINNOACTIVE = 1, 3, 7
TRACE = {"WINEDEBUG": "trace+win"}


def assert_never_seen(window):
    rect = tuple(window["rect"])
    assert not window["zoomed"] and not window["iconic"], window
    assert screen.size(rect) == (0, 0), window
    width, height = wintool.screen_size()
    assert screen.intersect((rect[0], rect[1], rect[0] + 1, rect[1] + 1),
                            (0, 0, width, height)) is None, window


def centred_rect():
    width, height = wintool.screen_size()
    left, top = max(0, (width - 330) // 2), max(0, (height - 90) // 2)
    return left, top, left + 330, top + 90


CASES = [
    # show command, zoomed, iconic, in front
    (SW_SHOWNORMAL, False, False, True),
    (SW_SHOWMAXIMIZED, True, False, True),
    (SW_SHOWMINNOACTIVE, False, True, False),
]


@pytest.mark.parametrize("show, zoomed, iconic, in_front", CASES,
                         ids=["normal", "maximised", "minimised-no-activate"])
def test_startup_show_command_reaches_the_main_window(start_ocutwin, show, zoomed, iconic,
                                                      in_front):
    app = start_ocutwin(show=show, env=TRACE)
    main = wait_until(lambda: (w := app.window()) and w["iconic"] == iconic and w, 10.0,
                      what="the main window's start-up state")
    assert main["visible"] and main["zoomed"] == zoomed, main
    if not zoomed and not iconic:
        assert tuple(main["rect"]) == centred_rect()
    front = wintool.foreground()["hwnd"]
    assert (front == app.hwnd) == in_front, (front, app.hwnd)
    application = app.application_window()
    assert front != application["hwnd"]
    assert_never_seen(application)
    assert app.first_top_level_show() == (app.hwnd, show)


@pytest.mark.parametrize("show", [SW_SHOWMAXIMIZED, SW_SHOWMINNOACTIVE],
                         ids=["maximised", "minimised-no-activate"])
def test_restored_after_the_start_up_state_the_window_is_centred(start_ocutwin, show):
    """Restoring goes back to the first show's place and size; a minimised start comes back
    when the application is activated, as through its taskbar button."""
    app = start_ocutwin(show=show)
    wait_until(lambda: app.window()["iconic"] == (show == SW_SHOWMINNOACTIVE), 10.0,
               what="the start-up state")
    if show == SW_SHOWMINNOACTIVE:
        wintool.foreground(app.application_window()["hwnd"])
    else:
        wintool.post(app.hwnd, 0x0112, 0xF120)  # WM_SYSCOMMAND, SC_RESTORE
    main = wait_until(lambda: (w := app.window()) and not w["iconic"] and not w["zoomed"] and w,
                      10.0, what="the restored main window")
    assert tuple(main["rect"]) == centred_rect()
    assert wait_until(lambda: wintool.foreground()["hwnd"] == app.hwnd, 5.0,
                      what="the main window in front")
    assert_never_seen(app.application_window())
    wintool.post(app.hwnd, 0x0010)  # WM_CLOSE
    assert app.exit_code() == 0, "the launcher ends with the program's exit code"
