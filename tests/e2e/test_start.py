"""'Start': linking to the spreadsheet, the capture set-up three seconds later, the refresh and
'Stop', judged by the error boxes, the window's size and the preview's pixels."""

import time

import pytest

from ocutwin_e2e import flows, screen, wintool
from ocutwin_e2e.ocutwin import APP_TITLE
from ocutwin_e2e.standin import register_class_name, unregister_class_name

CO_E_CLASSSTRING = 0x800401F3  # CLSIDFromProgID: the class name is not registered
MK_E_UNAVAILABLE = 0x800401E3  # GetActiveObject: registered, but no instance is running


@pytest.fixture
def class_name_registered():
    register_class_name()
    yield
    unregister_class_name()


@pytest.mark.parametrize("registered, hr", [(False, CO_E_CLASSSTRING), (True, MK_E_UNAVAILABLE)],
                         ids=["class-name-unknown", "no-instance-running"])
def test_start_without_spreadsheet_shows_system_text_and_carries_on(
        request, start_ocutwin, start_standin, registered, hr):
    if registered:
        request.getfixturevalue("class_name_registered")
    else:
        unregister_class_name()
    app = start_ocutwin()
    expected = wintool.hr_text(hr)["box"]

    app.click_button("Start")
    box = app.msgbox(wait=5)
    assert box is not None, "no error box after Start without a spreadsheet"
    assert box["text"] == expected
    assert box["title"] == APP_TITLE
    assert box["icon"] == "error"
    assert box["buttons"] == "OK"
    app.msgbox(press=True)

    # The start delay was not armed: no set-up resizes the window.
    time.sleep(flows.START_DELAY + 0.5)
    assert app.process.alive()
    assert screen.size(app.rect()) == (330, 90)

    standin = start_standin()
    flows.start_anaglyph(app, standin)
    names = [f["names"] for _, f in standin.events("names")]
    for member in ("ActiveSheet", "ChartObjects", "Chart"):
        assert member in names


def test_start_shows_the_anaglyph_of_the_window_in_front(ocutwin, standin):
    first = ocutwin.rect()
    after = flows.start_anaglyph(ocutwin, standin)
    width, height = screen.size(standin.window_rect)

    assert after[:2] == first[:2], "the window must keep its top-left corner"
    image_rect, shown = flows.preview_rects(ocutwin)
    assert screen.size(image_rect) == (width // 2, height)
    assert screen.size(after) == (width // 2 + 40, height + 40)
    # Most of the preview shows despite the frame, the dock and the scroll bars.
    shown_w, shown_h = screen.size(shown)
    assert shown_w * shown_h > 0.6 * (width // 2) * height

    wrong, size = flows.wait_preview_matches(ocutwin, standin, 30)
    assert wrong == 0, f"{wrong} of {size[0] * size[1]} preview pixels differ from the mix"


def test_the_refresh_follows_the_window_until_stop(ocutwin, standin):
    flows.start_anaglyph(ocutwin, standin)
    assert flows.wait_preview_matches(ocutwin, standin, 30)[0] == 0

    # Running: a new picture in the stand-in reaches the preview.
    assert standin.command("set", "1", "60", "30")
    assert flows.wait_preview_matches(ocutwin, standin, 30)[0] == 0

    ocutwin.click_button("Stop")
    flows.park_pointer()
    time.sleep(0.5)
    _, shown = flows.preview_rects(ocutwin)
    frozen = screen.grab(shown)
    before = screen.grab(standin.window_rect)
    assert standin.command("set", "1", "120", "10")
    assert standin.command("set", "2", "122", "10")
    time.sleep(1.0)
    assert screen.differing_pixels(before, screen.grab(standin.window_rect)) > 0, \
        "the stand-in's picture did not change"
    assert screen.differing_pixels(frozen, screen.grab(shown)) == 0, \
        "the preview changed after Stop"
    assert ocutwin.msgbox() is None


def test_text_that_is_not_an_integer_at_the_first_set_up_starts_no_refresh(
        ocutwin, standin):
    first = ocutwin.rect()
    ocutwin.set_shift("abc")
    clicked = flows.press_start_and_raise(ocutwin, standin)
    box = ocutwin.msgbox(wait=flows.START_DELAY + 3)
    assert box is not None and box["text"] == "'abc' は整数ではありません."
    assert time.monotonic() - clicked >= flows.START_DELAY - 0.2, "the box came before the delay"
    ocutwin.msgbox(press=True)
    time.sleep(0.5)
    # No set-up ran: a set-up would have sized the window to the stand-in's frame.
    assert ocutwin.rect() == first

    ocutwin.set_shift("30")
    flows.start_anaglyph(ocutwin, standin)
    assert ocutwin.msgbox() is None
    assert flows.wait_preview_matches(ocutwin, standin, 30)[0] == 0
