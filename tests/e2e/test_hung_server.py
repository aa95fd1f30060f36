"""A spreadsheet that hangs inside a call and never answers: closing the window still ends the
program. The window goes at once, the process ends with exit code 0 a few seconds later, and a
call that does return in that time lets the program end in order."""

import time

import pytest

from ocutwin_e2e import flows, xinput
from ocutwin_e2e.processes import wait_until
from test_close import WAYS

# The process ends this long after a close that waits for a call, plus slack for Wine.
GRACE = 3.0
SLACK = 4.0


# Each hang is made ready first (the window may change size), then set off.
def drag_step_ready(app, standin):
    flows.start_anaglyph(app, standin)


def hang_in_drag_step(app, standin):
    assert standin.command("hang", "Rotation")
    _, shown = flows.preview_rects(app)
    x, y = shown[0] + 60, shown[1] + 60
    xinput.move(x, y)
    xinput.down(xinput.LEFT)
    xinput.move(x + 10, y)


def hang_in_start(app, standin):
    assert standin.command("hang", "ActiveSheet")
    app.click_button("Start")


HANGS = {
    "drag-step-rotation": (drag_step_ready, hang_in_drag_step, "Rotation"),
    "start-active-sheet": (lambda app, standin: None, hang_in_start, "ActiveSheet"),
}


def hung(standin, member):
    return [f for _, f in standin.events("hang") if f["member"] == member]


def gone_on(standin):
    return standin.events("go-on")


@pytest.mark.parametrize("close", WAYS.values(), ids=WAYS.keys())
@pytest.mark.parametrize("hang", HANGS.values(), ids=HANGS.keys())
def test_closing_while_the_server_hangs_in_a_call(ocutwin, standin, hang, close):
    ready, set_off, member = hang
    ready(ocutwin, standin)
    act = close(ocutwin)  # aimed while the window still answers
    set_off(ocutwin, standin)
    wait_until(lambda: hung(standin, member), 10.0, what=f"the server hanging in {member}")
    xinput.release_all()
    act()
    closed = time.monotonic()
    wait_until(lambda: not (ocutwin.window() or {}).get("visible"), 2.0,
               what="the window gone from the screen")
    assert ocutwin.exit_code(timeout=GRACE + SLACK) == 0
    assert time.monotonic() - closed < GRACE + SLACK
    # The call never returned: the server is still inside it.
    assert standin.process.alive()
    assert not gone_on(standin)
    assert standin.command("go-on")


def test_a_call_that_returns_after_the_close_lets_the_program_end_in_order(ocutwin, standin):
    baseline = standin.live_objects()
    drag_step_ready(ocutwin, standin)
    act = WAYS["quit-button"](ocutwin)
    hang_in_drag_step(ocutwin, standin)
    wait_until(lambda: hung(standin, "Rotation"), 10.0, what="the server hanging in Rotation")
    xinput.release_all()
    act()
    wait_until(lambda: not (ocutwin.window() or {}).get("visible"), 2.0,
               what="the window gone from the screen")
    assert standin.command("go-on")
    went_on = time.monotonic()
    assert ocutwin.exit_code(timeout=GRACE + SLACK) == 0
    assert time.monotonic() - went_on < GRACE, "the program did not end in order"
    # The step went on after the call returned and the close released every reference.
    assert standin.wait_live_objects(baseline) == baseline
