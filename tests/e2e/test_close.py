"""Ending the program: 'Quit', the close box and Alt+F4 end it with exit code 0, and every
reference it took from the spreadsheet is given back while the spreadsheet still runs."""

import time

import pytest

from ocutwin_e2e import flows, wintool, xinput


# Each way of closing aims first (finds where to click) and returns the act itself, so that a
# test can aim before the window changes under it.
def quit_button(app):
    point = xinput.centre(app.button("Quit")["rect"])
    return lambda: xinput.click(*point)


def close_box(app):
    point = wintool.hit_point(app.hwnd, wintool.HTCLOSE)
    assert point is not None, "the main window has no close box"
    return lambda: xinput.click(*point)


def alt_f4(app):
    # Keyboard input goes to the active window: activate it by a click on its caption first.
    caption = wintool.hit_point(app.hwnd, wintool.HTCAPTION)
    assert caption is not None

    def act():
        xinput.click(*caption)
        time.sleep(0.3)
        xinput.key("alt+F4")
    return act


WAYS = {"quit-button": quit_button, "close-box": close_box, "alt-f4": alt_f4}


@pytest.mark.parametrize("close", WAYS.values(), ids=WAYS.keys())
def test_closing_ends_with_zero_and_releases_every_reference(ocutwin, standin, close):
    baseline = standin.live_objects()
    flows.start_anaglyph(ocutwin, standin)
    linked = standin.live_objects()
    assert linked > baseline, "Start took no reference"

    # Re-linking replaces the references: one kept by mistake shows as one more here.
    flows.start_anaglyph(ocutwin, standin)
    assert standin.wait_live_objects(linked) == linked

    close(ocutwin)()
    assert ocutwin.exit_code(timeout=15) == 0
    assert standin.process.alive()
    assert standin.wait_live_objects(baseline) == baseline


@pytest.mark.parametrize("close", WAYS.values(), ids=WAYS.keys())
def test_closing_during_the_start_delay(ocutwin, standin, close):
    baseline = standin.live_objects()
    act = close(ocutwin)
    ocutwin.click_button("Start")
    time.sleep(0.5)
    assert ocutwin.msgbox() is None
    act()
    assert ocutwin.exit_code(timeout=15) == 0
    assert standin.wait_live_objects(baseline) == baseline


def test_closing_before_any_start(ocutwin):
    quit_button(ocutwin)()
    assert ocutwin.exit_code(timeout=15) == 0


def test_floating_tool_window_closed_then_alt_f4(ocutwin):
    tool = ocutwin.control(text="ToolWindow971")
    grip = (tool["rect"][0] + 4, (tool["rect"][1] + tool["rect"][3]) // 2)
    xinput.click(*grip, repeat=2)
    floating = wintool.wait_window(title="ToolWindow971", pid=ocutwin.win_pid, timeout=5)

    point = wintool.hit_point(floating["hwnd"], wintool.HTCLOSE)
    assert point is not None, "the floating tool window has no close button"
    xinput.click(*point)
    time.sleep(0.5)
    assert not wintool.find(title="ToolWindow971", pid=ocutwin.win_pid)
    assert ocutwin.process.alive()
    # The dock shrinks to no height: no button of the toolbar is left on the window.
    assert all(not (c["class"].lower() == "button" and c["visible"]) for c in ocutwin.controls())

    alt_f4(ocutwin)()
    assert ocutwin.exit_code(timeout=15) == 0
