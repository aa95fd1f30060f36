"""Steps that several tests and the demo share: start the anaglyph, read the preview."""

import contextlib
import functools
import time

from . import screen, wintool, xinput
from .ocutwin import Ocutwin
from .processes import wait_until
from .standin import Standin

START_DELAY = 3.0

IMAGE_CLASS = "OcutwinImage"
SCROLL_BOX_CLASS = "OcutwinScrollBox"


def expected_window_size(standin_rect):
    """The main window after a set-up: the preview (half width x height) plus 40 each way."""
    width, height = screen.size(standin_rect)
    return width // 2 + 40, height + 40


def press_start_and_raise(app, standin):
    """Clicks Start and has the stand-in come to the front while Start links, as a user raises
    the spreadsheet just after the click; checks that no error box came up and returns the time
    of the click. The stand-in raises itself inside the link's "ActiveSheet" get, before the
    start delay is armed, so a slow machine cannot make the raise miss the set-up."""
    assert standin.command("raise-on", "ActiveSheet")
    app.click_button("Start")
    clicked = time.monotonic()

    def raised():
        return any(f.get("member") == "ActiveSheet" for _, f in standin.events("raise"))

    # Only the log is read while waiting: a slow wintool in this loop could let the start delay
    # pass, and a set-up's own box would then pass for Start's.
    wait_until(raised, 10.0, what="Start's link at the stand-in's ActiveSheet")
    box = app.msgbox(wait=0.3)
    assert box is None, f"Start showed an error box: {box}"
    wait_until(lambda: (wintool.foreground() or {}).get("hwnd") == standin.hwnd, 5.0,
               what="the stand-in in front")
    park_pointer()
    return clicked


def start_anaglyph(app, standin, timeout=8.0):
    """Start, raise the stand-in, wait for the set-up to resize the window."""
    press_start_and_raise(app, standin)
    return app.wait_size(*expected_window_size(standin.window_rect), timeout=timeout)


@contextlib.contextmanager
def anaglyph_pair(run_dir):
    """Starts the stand-in and Ocutwin in run_dir and the anaglyph between them; yields
    (app, standin) and, whatever the outcome, lets go of every key and button and stops both,
    Ocutwin first."""
    standin = Standin(run_dir)
    try:
        app = Ocutwin(run_dir)
    except BaseException:
        standin.stop()
        raise
    try:
        start_anaglyph(app, standin)
        yield app, standin
    finally:
        xinput.release_all()
        app.stop()
        standin.stop()


def dismiss_boxes_and_reads(app, standin):
    """Leaves a pair that tests share as the next test expects it: no error box up and no read
    override in the stand-in."""
    while app.msgbox() is not None:
        app.msgbox(press=True)
    standin.command("read", "clear")


@functools.lru_cache(maxsize=None)
def park_point():
    """Where the pointer waits: the screen's bottom-right corner, clear of both windows."""
    width, height = wintool.screen_size()
    return width - 10, height - 10


def park_pointer():
    xinput.move(*park_point())


def preview_rects(app):
    """The preview's screen rectangle and the part of it the scroll box shows."""
    image = app.control(cls=IMAGE_CLASS)
    box = app.control(cls=SCROLL_BOX_CLASS)
    client = wintool.client_origin(box["hwnd"])
    shown = (client["x"], client["y"], client["x"] + client["width"], client["y"] + client["height"])
    image_rect = tuple(image["rect"])
    return image_rect, screen.intersect(image_rect, shown)


def preview_against_mix(app, standin, shift, shot=None):
    """Screenshot now; returns (shown preview, expected mix of the same part, image rect)."""
    image_rect, shown = preview_rects(app)
    assert shown is not None, "no part of the preview is visible"
    shot = shot or screen.grab()
    expected = screen.anaglyph_mix(shot.crop(standin.window_rect), shift)
    inside = screen.offset(shown, -image_rect[0], -image_rect[1])
    return shot.crop(shown), expected.crop(inside), image_rect


def wait_preview_matches(app, standin, shift, timeout=3.0):
    """Waits until the shown preview equals the mix of the stand-in's current picture; returns
    the number of differing pixels at the last try (0 on success)."""
    deadline = time.monotonic() + timeout
    while True:
        actual, expected, _ = preview_against_mix(app, standin, shift)
        wrong = screen.differing_pixels(actual, expected)
        if not wrong or time.monotonic() > deadline:
            return wrong, actual.size
        time.sleep(0.2)

