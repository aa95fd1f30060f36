"""Turning both charts by dragging over the preview with the real mouse, judged by the angles
the stand-in received, its call log, the preview's pixels and the absence or presence of an
error box."""

import time

import pytest

from ocutwin_e2e import flows, screen, xinput
from ocutwin_e2e.ocutwin import APP_TITLE
from ocutwin_e2e.processes import wait_until

DISP_E_EXCEPTION = "0x80020009"
DISPATCH_PROPERTYPUT = "4"


def wrap_rotation(r):
    if r <= 0:
        r += 360
    if r >= 360:
        r -= 360
    return r


def origin(app):
    """A point well inside the shown part of the preview, with room to move 40 pixels."""
    _, shown = flows.preview_rects(app)
    return shown[0] + 60, shown[1] + 60


def count(standin, kind):
    return len(standin.events(kind))


def wait_puts(standin, before, puts=4, timeout=5.0):
    """Waits for that many more accepted puts; returns the angles of both charts."""
    wait_until(lambda: count(standin, "angles") >= before + puts, timeout,
               what=f"{puts} accepted puts")
    return standin.angles()


def step(standin, to):
    before = count(standin, "angles")
    xinput.move(*to)
    return wait_puts(standin, before)


@pytest.fixture(scope="module")
def pair(tmp_path_factory):
    with flows.anaglyph_pair(tmp_path_factory.mktemp("drag")) as both:
        yield both


@pytest.fixture(autouse=True)
def drag_ended(pair):
    """Every test leaves no box, no fault in the stand-in and no drag in progress."""
    yield
    app, standin = pair
    flows.dismiss_boxes_and_reads(app, standin)
    standin.command("refuse-puts", "off")
    xinput.release_all()
    xinput.click(*origin(app))
    flows.park_pointer()


# Starting angles of chart 1, pointer travel (dx, dy) in one move, and the angles written.
ANGLE_CASES = [
    ((20, 15), (10, 0), (18, 15)),
    ((20, 15), (4, 0), (20, 15)),
    ((1, 15), (10, 0), (359, 15)),
    ((0, 15), (4, 0), (0, 15)),
    ((358, 15), (-15, 0), (1, 15)),
    ((359, 15), (2, 0), (359, 15)),
    ((20, -88), (0, -10), (20, -90)),
    ((20, 88), (0, 10), (20, -90)),
    ((20, 0), (0, 7), (20, 1)),
    ((100, 10), (-23, 26), (104, 15)),
]


@pytest.mark.parametrize("start, travel, written", ANGLE_CASES,
                         ids=[f"{s}+{t}" for s, t, _ in ANGLE_CASES])
def test_a_left_drag_turns_both_charts_two_degrees_apart(pair, start, travel, written):
    app, standin = pair
    assert standin.command("set", "1", *map(str, start))
    assert standin.command("set", "2", *map(str, start))
    x, y = origin(app)
    xinput.move(x, y)
    xinput.down(xinput.LEFT)
    try:
        angles = step(standin, (x + travel[0], y + travel[1]))
    finally:
        xinput.up(xinput.LEFT)
    rot, elev = written
    assert angles[1] == (rot, elev)
    assert angles[2] == (wrap_rotation(rot + 2), elev)
    assert app.msgbox() is None


def test_each_move_of_one_drag_reads_the_first_chart_again(pair):
    app, standin = pair
    assert standin.command("set", "1", "50", "10")
    x, y = origin(app)
    xinput.move(x, y)
    xinput.down(xinput.LEFT)
    try:
        assert step(standin, (x + 10, y))[1] == (48, 10)
        # A change made in the spreadsheet meanwhile is picked up; the second chart follows.
        assert standin.command("set", "1", "200", "-30")
        angles = step(standin, (x + 20, y + 10))
    finally:
        xinput.up(xinput.LEFT)
    assert angles == {1: (198, -28), 2: (200, -28)}


def test_the_preview_shows_the_turned_charts_at_once(pair):
    app, standin = pair
    app.click_button("Stop")
    # Like a spreadsheet with much to draw, the stand-in paints its turned charts well after
    # each put has returned: only a step that waits for that paint can show them.
    assert standin.command("paint-ms", "150")
    try:
        flows.park_pointer()
        time.sleep(0.5)
        _, shown = flows.preview_rects(app)
        frozen = screen.grab(shown)
        x, y = origin(app)
        xinput.move(x, y)
        xinput.down(xinput.LEFT)
        try:
            # Down as well as across, so that the step's last put (the second chart's
            # elevation) changes the picture too.
            step(standin, (x + 40, y + 20))
        finally:
            xinput.up(xinput.LEFT)
        flows.park_pointer()
        time.sleep(0.5)
        # No refresh runs: only the step's own compose can have changed the preview.
        wrong, size = flows.wait_preview_matches(app, standin, 30, timeout=0)
        assert wrong == 0, f"{wrong} of {size[0] * size[1]} pixels differ from the turned charts"
        assert screen.differing_pixels(frozen, screen.grab(shown)) > 0
    finally:
        standin.command("paint-ms", "0")
        flows.start_anaglyph(app, standin)


def test_a_refused_put_shows_nothing_and_the_next_move_retries(pair):
    app, standin = pair
    assert standin.command("set", "1", "20", "15")
    x, y = origin(app)
    xinput.move(x, y)
    assert standin.command("refuse-puts", "on")
    xinput.down(xinput.LEFT)
    try:
        before = count(standin, "angles")
        refused_before = refused_puts(standin)
        xinput.move(x + 10, y)
        wait_until(lambda: refused_puts(standin) > refused_before, 5.0, what="a refused put")
        assert app.msgbox(wait=1.0) is None
        assert count(standin, "angles") == before
        assert standin.command("refuse-puts", "off")
        # The refused step already took the new position: this move turns by 2, not by 4.
        angles = step(standin, (x + 20, y))
    finally:
        standin.command("refuse-puts", "off")
        xinput.up(xinput.LEFT)
    assert angles == {1: (18, 15), 2: (20, 15)}


def refused_puts(standin):
    return sum(1 for _, f in standin.events("invoke")
               if f.get("flags") == DISPATCH_PROPERTYPUT and f.get("hr") == DISP_E_EXCEPTION)


def settled(standin, quiet=0.6, timeout=10.0):
    """Waits until no put has arrived for quiet seconds; returns the count of accepted puts."""
    last, since = count(standin, "angles"), time.monotonic()
    deadline = since + timeout
    while time.monotonic() - since < quiet:
        assert time.monotonic() < deadline, "the puts never stopped"
        time.sleep(0.1)
        now = count(standin, "angles")
        if now != last:
            last, since = now, time.monotonic()
    return last


def moves_turn_charts(app, standin):
    """Moves the pointer over the preview with no button held; True when that turned charts."""
    before = settled(standin)
    x, y = origin(app)
    for dx in (0, 20, 40):
        xinput.move(x + dx, y)
        time.sleep(0.2)
    time.sleep(0.5)
    return count(standin, "angles") > before


def test_a_left_drag_released_outside_the_preview_ends_the_drag(pair):
    app, standin = pair
    x, y = origin(app)
    xinput.move(x, y)
    xinput.down(xinput.LEFT)
    # The preview holds the pointer: a move far outside it is still a step.
    step(standin, flows.park_point())
    xinput.up(xinput.LEFT)
    assert not moves_turn_charts(app, standin)


def test_a_right_drag_released_outside_leaves_the_drag_on_until_a_button_up_over_it(pair):
    app, standin = pair
    x, y = origin(app)
    xinput.move(x, y)
    xinput.down(xinput.RIGHT)
    xinput.move(*flows.park_point())
    xinput.up(xinput.RIGHT)
    assert moves_turn_charts(app, standin), "the drag ended although no button-up reached it"
    xinput.click(x, y, xinput.RIGHT)
    assert not moves_turn_charts(app, standin)


READ_BACK_CASES = [
    ("r8:20.5", None, 18),
    ("r8:21.5", None, 20),
    ("bstr:25", None, 23),
    # The messages end in ")": the error box adds no ".".
    ("bstr:abc", "Could not convert variant of type (String) into type (Integer)", None),
    ("null", "Could not convert variant of type (Null) into type (Integer)", None),
    ("r8:3e10", "Overflow while converting variant of type (Double) into type (Integer)", None),
]


@pytest.mark.parametrize("value, box_text, rotation", READ_BACK_CASES,
                         ids=[c[0] for c in READ_BACK_CASES])
def test_an_angle_read_back(pair, value, box_text, rotation):
    app, standin = pair
    assert standin.command("set", "1", "20", "15")
    assert standin.command("read", f"1:Rotation={value}")
    x, y = origin(app)
    try:
        xinput.move(x, y)
        xinput.down(xinput.LEFT)
        try:
            if box_text is None:
                angles = step(standin, (x + 10, y))
                assert angles[1] == (rotation, 15)
                assert angles[2] == (wrap_rotation(rotation + 2), 15)
                assert app.msgbox(wait=0.5) is None
            else:
                before = count(standin, "angles")
                xinput.move(x + 10, y)
                box = app.msgbox(wait=5)
                assert box is not None, "no error box for an angle that is not a number"
                assert box["text"] == box_text
                assert box["title"] == APP_TITLE
                assert count(standin, "angles") == before
        finally:
            xinput.up(xinput.LEFT)
    finally:
        standin.command("read", "clear")


def test_no_drag_runs_behind_an_error_box(pair):
    app, standin = pair
    # An error box at the next set-up: the shift box holds no integer.
    app.set_shift("abc")
    try:
        flows.press_start_and_raise(app, standin)
        box = app.msgbox(wait=flows.START_DELAY + 3)
        assert box is not None
        assert not app.window()["enabled"], "the main window stays enabled behind the box"
        before = settled(standin)
        x, y = origin(app)
        xinput.move(x, y)
        xinput.down(xinput.LEFT)
        for dx in (10, 20, 30):
            xinput.move(x + dx, y)
            time.sleep(0.2)
        xinput.up(xinput.LEFT)
        assert settled(standin) == before, "a drag ran behind the error box"
        app.msgbox(press=True)
        assert app.window()["enabled"]
    finally:
        app.set_shift("30")
    # Once the box is gone the same drag works.
    xinput.move(x, y)
    xinput.down(xinput.LEFT)
    try:
        step(standin, (x + 10, y))
    finally:
        xinput.up(xinput.LEFT)


DISPATCH_PROPERTYGET = "2"
OVERFLOW_TEXT = "Overflow while converting variant of type (Double) into type (Integer)"


def angle_reads(standin):
    return sum(1 for _, f in standin.events("invoke")
               if f.get("member") in ("Rotation", "Elevation")
               and f.get("flags") == DISPATCH_PROPERTYGET)


# When the left button comes up: while the box is up, or only after it is answered, with moves
# made while it is still held.
RELEASE_CASES = ["released-behind-the-box", "held-after-the-box"]


@pytest.mark.parametrize("release", RELEASE_CASES)
def test_an_error_box_inside_a_drag_step_ends_the_drag(pair, release):
    app, standin = pair
    assert standin.command("set", "1", "20", "15")
    assert standin.command("read", "1:Rotation=r8:3e10")
    x, y = origin(app)
    try:
        xinput.move(x, y)
        xinput.down(xinput.LEFT)
        try:
            xinput.move(x + 10, y)
            box = app.msgbox(wait=5)
            assert box is not None and box["text"] == OVERFLOW_TEXT
            if release == "released-behind-the-box":
                xinput.up(xinput.LEFT)
            app.msgbox(press=True)
            reads = angle_reads(standin)
            for dx in (20, 30, 40):
                xinput.move(x + dx, y)
                time.sleep(0.2)
            assert app.msgbox(wait=1.0) is None, "the drag went on after its error box"
            assert angle_reads(standin) == reads, "moves after the box read the angles"
        finally:
            xinput.up(xinput.LEFT)
    finally:
        standin.command("read", "clear")
    # A new press starts a new drag.
    xinput.move(x, y)
    xinput.down(xinput.LEFT)
    try:
        assert step(standin, (x + 10, y))[1] == (18, 15)
    finally:
        xinput.up(xinput.LEFT)
