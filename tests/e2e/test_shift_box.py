"""The shift box, read at every capture set-up: what each text does to the anaglyph, and the
error box for a text that is not an integer or a shift the row cannot hold."""

import time

import pytest

from ocutwin_e2e import flows
from ocutwin_e2e.ocutwin import APP_TITLE

WIDTH = 640  # the stand-in's width: half 320, so shifts 0..320 stay inside the row


def not_an_integer(text):
    return ("box", f"'{text}' は整数ではありません.")


def out_of_range(value):
    return ("box", f"Shift {value} is out of range 0..{WIDTH - WIDTH // 2} "
                   f"for a {WIDTH}-pixel-wide window.")


CASES = [
    ("30", ("shift", 30)),
    (" 30", ("shift", 30)),
    ("+30", ("shift", 30)),
    ("-0", ("shift", 0)),
    ("$1E", ("shift", 30)),
    ("0x1e", ("shift", 30)),
    ("0", ("shift", 0)),
    ("320", ("shift", 320)),
    ("7", ("shift", 7)),
    ("", not_an_integer("")),
    ("30 ", not_an_integer("30 ")),
    ("abc", not_an_integer("abc")),
    ("3O", not_an_integer("3O")),
    ("３０", not_an_integer("３０")),
    ("2147483648", not_an_integer("2147483648")),
    ("-2147483649", not_an_integer("-2147483649")),
    ("2147483647", out_of_range(2147483647)),
    ("-1", out_of_range(-1)),
    ("321", out_of_range(321)),
]


@pytest.fixture(scope="module")
def pair(tmp_path_factory):
    with flows.anaglyph_pair(tmp_path_factory.mktemp("shift")) as both:
        yield both


def set_up_with(app, standin, text):
    """Types text into the shift box, presses Start and waits out the start delay; returns the
    error box that came up (dismissed), or None."""
    assert app.set_shift(text) == text
    clicked = flows.press_start_and_raise(app, standin)
    time.sleep(max(0.0, clicked + flows.START_DELAY + 0.6 - time.monotonic()))
    box = app.msgbox(wait=1.5)
    if box is not None:
        app.msgbox(press=True)
    return box


@pytest.mark.parametrize("text, outcome", CASES, ids=[repr(t) for t, _ in CASES])
def test_shift_text_at_set_up(pair, text, outcome):
    app, standin = pair
    box = set_up_with(app, standin, text)
    kind, value = outcome
    if kind == "shift":
        assert box is None, f"{text!r} gave an error box: {box}"
        wrong, size = flows.wait_preview_matches(app, standin, value)
        assert wrong == 0, f"shift {value}: {wrong} of {size[0] * size[1]} pixels differ"
    else:
        assert box is not None, f"{text!r} gave no error box"
        assert box["text"] == value
        assert box["title"] == APP_TITLE
        assert box["icon"] == "error"
        assert app.process.alive()
