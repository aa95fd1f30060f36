"""Windows in front at set-up that the other tests do not reach: a frame taller than 2048 rows
(on a screen tall enough to show it) and a minimised window. Nothing may crash, show a box or
read outside the frame; a later Start on an ordinary window works as ever."""

import time

import pytest

from ocutwin_e2e import flows, screen, wintool
from ocutwin_e2e.nested import on_own_screen
from ocutwin_e2e.processes import wait_until

TALL_SCREEN = (1400, 3300)
TALL_FRAME = (0, 0, 640, 3100)


def test_a_frame_taller_than_2048_rows_is_mixed_to_its_last_row(
        request, tmp_path, start_standin, start_ocutwin):
    if not on_own_screen(request, TALL_SCREEN, tmp_path):
        return
    standin = start_standin(window=TALL_FRAME)
    app = start_ocutwin()
    # Right of the frame and high enough that the whole resized window stays on the screen.
    wintool.place(app.hwnd, 700, 0, 330, 90)
    flows.start_anaglyph(app, standin, timeout=10)
    assert app.msgbox() is None
    # The rectangle stays where the set-up fixed it: move the charts into its rows past the
    # 2048th, so that those rows hold a picture whose mix differs from the capture itself.
    left, top, right, bottom = standin.window_rect
    wintool.place(standin.hwnd, left, 2200, right - left, bottom - 2200)
    box = app.control(cls=flows.SCROLL_BOX_CLASS)["hwnd"]
    for code in (wintool.SB_TOP, wintool.SB_BOTTOM):
        wintool.scroll_vertically(box, code)
        wrong, size = flows.wait_preview_matches(app, standin, 30, timeout=5)
        assert wrong == 0, f"{wrong} of {size[0] * size[1]} shown pixels differ from the mix"
    image_rect, shown = flows.preview_rects(app)
    assert shown[3] - image_rect[1] == bottom - top, "the last row of the frame is not shown"
    _, expected, _ = flows.preview_against_mix(app, standin, 30)
    picture = expected.crop((0, expected.size[1] - 800, expected.size[0], expected.size[1]))
    assert len(set(picture.getdata())) > 16, "no picture in the rows past the 2048th"
    assert app.msgbox() is None


def minimised_by_the_system(standin):
    return wintool.minimise(standin.hwnd)


def where_windows_puts_a_minimised_window(standin):
    # Windows reports a minimised window at (-32000, -32000), 160 x 28; Wine draws its icon on
    # the screen instead. The program sees only the rectangle.
    return tuple(wintool.place(standin.hwnd, -32000, -32000, 160, 28)["rect"])


def brought_to_front(hwnd):
    """The foreground window's description once it is hwnd (asking for it if need be)."""
    front = wintool.foreground()
    if (front or {}).get("hwnd") != hwnd:
        front = wintool.foreground(hwnd)
    return front if (front or {}).get("hwnd") == hwnd else None


@pytest.mark.parametrize("minimise", [minimised_by_the_system, where_windows_puts_a_minimised_window],
                         ids=["minimised", "at-minus-32000"])
def test_a_minimised_window_in_front_at_set_up(ocutwin, standin, minimise):
    # Raised while it is still on the screen, where it can take the focus, then minimised.
    clicked = flows.press_start_and_raise(ocutwin, standin)
    rect = minimise(standin)
    front = wait_until(lambda: brought_to_front(standin.hwnd), 1.5, interval=0.2,
                       what="the minimised window in front")
    assert tuple(front["rect"]) == rect
    assert time.monotonic() - clicked < flows.START_DELAY, "minimised after the set-up"
    width, height = screen.size(rect)
    min_w, min_h = wintool.min_track_size()
    ocutwin.wait_size(max(width // 2 + 40, min_w), max(height + 40, min_h), timeout=8)
    time.sleep(1.0)
    assert ocutwin.msgbox() is None
    assert ocutwin.process.alive()

    wintool.restore(standin.hwnd)
    placed = wintool.place(standin.hwnd, 0, 0, 640, 400)
    standin.window_rect = tuple(placed["rect"])
    flows.start_anaglyph(ocutwin, standin)
    assert flows.wait_preview_matches(ocutwin, standin, 30)[0] == 0
