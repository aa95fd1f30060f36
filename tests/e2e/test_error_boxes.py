"""Error boxes answered from the keyboard as a user would: which window is in front and which
control has the focus while a box is up, after it is answered, with two boxes stacked, and when
the box comes up while the spreadsheet is in front."""

import pytest

from ocutwin_e2e import flows, xinput
from ocutwin_e2e.processes import wait_until

OVERFLOW_TEXT = "Overflow while converting variant of type (Double) into type (Integer)"
NOT_AN_INTEGER_TEXT = "'abc' は整数ではありません."


@pytest.fixture(scope="module")
def pair(tmp_path_factory):
    with flows.anaglyph_pair(tmp_path_factory.mktemp("boxes")) as both:
        yield both


@pytest.fixture(autouse=True)
def no_box_left(pair):
    yield
    app, standin = pair
    xinput.release_all()
    flows.dismiss_boxes_and_reads(app, standin)
    app.set_shift("30")
    flows.park_pointer()


def origin(app):
    _, shown = flows.preview_rects(app)
    return shown[0] + 60, shown[1] + 60


def charts_linked(standin):
    """How many times a chart was got from the stand-in: a linking gets both."""
    return sum(1 for _, f in standin.events("invoke") if f.get("member") == "Chart")


def drag_step_box(app, standin, at=None):
    """A drag whose step reads an angle beyond the 32-bit range: its error box comes up. With
    at, the override is already set and the drag starts there at once."""
    if at is None:
        assert standin.command("read", "1:Rotation=r8:3e10")
        at = origin(app)
    x, y = at
    xinput.move(x, y)
    xinput.down(xinput.LEFT)
    try:
        xinput.move(x + 10, y)
        box = app.msgbox(wait=5)
    finally:
        xinput.up(xinput.LEFT)
    assert box is not None and box["text"] == OVERFLOW_TEXT
    return box


def set_up_box(app, standin):
    """The set-up three seconds after "Start" finds no integer in the shift box."""
    app.set_shift("abc")
    app.click_button("Start")
    box = app.msgbox(wait=flows.START_DELAY + 3)
    assert box is not None and box["text"] == NOT_AN_INTEGER_TEXT
    return box


def focus_in_box(app, box):
    """True once the box is in front and holds the focus on its button, and the X server sends
    the keyboard to one of the program's windows (the box, "ocutwin", or the main window,
    "ocutwin.example::..."), whose thread hands it to that button. Wine can make the box active
    while X still sends the keys to the window raised before it."""
    now = app.focus()
    return (now and now["foreground"] == box["hwnd"] and now["active"] == box["hwnd"]
            and now["focus_class"].lower() == "button"
            and xinput.focused_window_name().startswith(box["title"]))


def answer_with_return(app, box):
    # On a busy machine the X server's focus events can trail Wine's own activation and move it
    # once more: the key goes only once the box has kept the focus over a few looks.
    looks = [0]

    def kept():
        looks[0] = looks[0] + 1 if focus_in_box(app, box) else 0
        return looks[0] >= 3

    wait_until(kept, 10.0, what=f"the focus kept in the box {box['text']}")
    xinput.key("Return")
    wait_until(lambda: all(b["hwnd"] != box["hwnd"] for b in app.msgboxes()), 10.0,
               what=f"the box {box['text']} answered by Return")


def wait_focus_back(app, control):
    """Waits until the main window is in front with the focus on that control."""
    def back():
        now = app.focus()
        return (now and now["foreground"] == app.hwnd and now["active"] == app.hwnd
                and now["focus"] == control["hwnd"])
    try:
        wait_until(back, 10.0, what=f"the main window in front, the focus on {control['class']}")
    except TimeoutError as e:
        raise AssertionError(f"{e}; now {app.focus()}") from None


def focus_shift_box(app):
    """Clicks into the shift box and puts the caret after its text."""
    xinput.click(*xinput.centre(app.shift_box()["rect"]))
    xinput.key("End")
    return app.shift_box()


def focus_start(app):
    # The click that presses Start also gives it the focus; the set-up box presses it itself.
    return app.button("Start")


# Where the focus was, and the box that comes up.
FOCUS_CASES = [
    ("shift-box", focus_shift_box, drag_step_box),
    ("start-button", focus_start, set_up_box),
]


@pytest.mark.parametrize("focus, raise_box", [c[1:] for c in FOCUS_CASES],
                         ids=[c[0] for c in FOCUS_CASES])
def test_after_an_error_box_the_main_window_has_the_focus_back(pair, focus, raise_box):
    app, standin = pair
    control = focus(app)
    box = raise_box(app, standin)
    answer_with_return(app, box)
    wait_focus_back(app, control)
    if control["class"].lower() == "edit":
        # Typing goes on where it was.
        xinput.type_text("5")
        wait_until(lambda: app.shift_box()["title"] == "305", 5.0, what="the typed digit")


def test_two_stacked_boxes_are_answered_with_return_in_turn(pair):
    app, standin = pair
    start = focus_start(app)
    app.set_shift("abc")
    assert standin.command("read", "1:Rotation=r8:3e10")
    at = origin(app)
    charts_got = charts_linked(standin)
    xinput.click(*xinput.centre(start["rect"]))
    # The drag comes after Start's linking, which gets both charts: a move made while a call of
    # the linking is out is skipped, as input during a call is, and would start no step.
    wait_until(lambda: charts_linked(standin) >= charts_got + 2, flows.START_DELAY,
               what="Start's linking of both charts")
    # Within the start delay, a drag step's box; the set-up's comes over it.
    lower = drag_step_box(app, standin, at)

    def box_over_it():
        return next((b for b in app.msgboxes() if b["hwnd"] != lower["hwnd"]), None)
    upper = wait_until(box_over_it, flows.START_DELAY + 3, what="the set-up's box over the first")
    assert upper["text"] == NOT_AN_INTEGER_TEXT
    answer_with_return(app, upper)
    assert [b["hwnd"] for b in app.msgboxes()] == [lower["hwnd"]]
    answer_with_return(app, lower)
    assert app.msgboxes() == []
    wait_focus_back(app, start)


def test_a_box_raised_while_the_spreadsheet_is_in_front_comes_to_the_front(pair):
    app, standin = pair
    app.set_shift("abc")
    flows.press_start_and_raise(app, standin)
    box = app.msgbox(wait=flows.START_DELAY + 3)
    assert box is not None and box["text"] == NOT_AN_INTEGER_TEXT
    # In front, and answered from the keyboard.
    answer_with_return(app, box)
    wait_focus_back(app, app.button("Start"))
