"""Faults around the program that need the real exe: spreadsheets with too few or more charts,
a slow server, a server that dies, a user who presses Start twenty times, and odd windows in
front at set-up. Nothing may crash, hang or show a box where the error is to be dropped."""

import time

import pytest

from ocutwin_e2e import flows, screen, wintool, xinput
from ocutwin_e2e.ocutwin import APP_TITLE
from ocutwin_e2e.nested import on_own_screen
from ocutwin_e2e.processes import wait_until

DISP_E_EXCEPTION = 0x80020009


def drag_step(app, standin, travel=10):
    """One left-button move over the preview; returns True when both charts were written."""
    _, shown = flows.preview_rects(app)
    x, y = shown[0] + 60, shown[1] + 60
    before = len(standin.events("angles"))
    xinput.move(x, y)
    xinput.down(xinput.LEFT)
    try:
        xinput.move(x + travel, y)
        try:
            wait_until(lambda: len(standin.events("angles")) >= before + 4, 8.0)
            return True
        except TimeoutError:
            return False
    finally:
        xinput.up(xinput.LEFT)
        flows.park_pointer()


@pytest.mark.parametrize("charts", [0, 1])
def test_a_sheet_with_fewer_than_two_charts(start_standin, ocutwin, charts):
    standin = start_standin(charts=charts)
    ocutwin.click_button("Start")
    box = ocutwin.msgbox(wait=5)
    assert box is not None
    assert box["text"] == wintool.hr_text(DISP_E_EXCEPTION)["box"]
    assert box["title"] == APP_TITLE
    ocutwin.msgbox(press=True)
    standin.raise_window()
    # The start delay was not armed.
    time.sleep(flows.START_DELAY + 0.5)
    assert screen.size(ocutwin.rect()) == (330, 90)
    assert ocutwin.msgbox() is None


def test_a_sheet_with_three_charts_turns_the_first_two(start_standin, ocutwin):
    standin = start_standin(charts=3)
    flows.start_anaglyph(ocutwin, standin)
    assert flows.wait_preview_matches(ocutwin, standin, 30)[0] == 0
    assert drag_step(ocutwin, standin)
    assert set(standin.angles()) == {1, 2}


def test_a_deferred_error_of_the_server_is_taken_as_it_came(start_standin, ocutwin):
    # The server fails the call with nothing in its record but its own fill-in routine, an
    # address in its process: "Start" shows the automation error, a drag step drops it.
    standin = start_standin(extra=["--deferred-error", "get:ActiveSheet"])
    ocutwin.click_button("Start")
    box = ocutwin.msgbox(wait=5)
    assert ocutwin.process.alive()
    assert box is not None
    assert box["text"] == wintool.hr_text(DISP_E_EXCEPTION)["box"]
    ocutwin.msgbox(press=True)

    assert standin.command("deferred-error", "off")
    flows.start_anaglyph(ocutwin, standin)
    assert standin.command("deferred-error", "put:Rotation")

    def refused_puts():
        return [f for _, f in standin.events("invoke")
                if f["member"] == "Rotation" and f["flags"] == "4" and f["hr"] == "0x80020009"]

    _, shown = flows.preview_rects(ocutwin)
    x, y = shown[0] + 60, shown[1] + 60
    xinput.move(x, y)
    xinput.down(xinput.LEFT)
    try:
        xinput.move(x + 10, y)
        wait_until(refused_puts, 8.0, what="the refused put")
    finally:
        xinput.up(xinput.LEFT)
        flows.park_pointer()
    assert ocutwin.msgbox(wait=1.0) is None
    assert ocutwin.process.alive()
    assert standin.angles() == {}
    assert standin.command("deferred-error", "off")
    assert drag_step(ocutwin, standin), "the drag did not go on after the refusal"


def test_a_slow_server(start_standin, ocutwin):
    standin = start_standin(extra=["--delay-ms", "200"])
    ocutwin.click_button("Start")
    # Every call takes 200 ms: the link is slow but ends, and the set-up follows it.
    standin.raise_window()
    flows.park_pointer()
    ocutwin.wait_size(*flows.expected_window_size(standin.window_rect), timeout=20)
    assert flows.wait_preview_matches(ocutwin, standin, 30)[0] == 0
    assert drag_step(ocutwin, standin)
    rotation = standin.angles()[1][0]
    assert standin.angles()[2][0] == (rotation + 2) % 360
    assert ocutwin.msgbox() is None


def at(started, offset):
    """Sleeps until offset seconds after started (time.monotonic())."""
    time.sleep(max(0.0, started + offset - time.monotonic()))


def test_a_slow_server_drag_ends_with_its_release_and_stop_acts_when_the_step_is_done(
        start_standin, ocutwin):
    standin = start_standin()
    flows.start_anaglyph(ocutwin, standin)
    assert flows.wait_preview_matches(ocutwin, standin, 30)[0] == 0
    # 2 s a call: the name, then the call, one second each.
    assert standin.command("delay-ms", "1000")
    _, shown = flows.preview_rects(ocutwin)
    x, y = shown[0] + 60, shown[1] + 60
    stop = xinput.centre(ocutwin.button("Stop")["rect"])
    before = len(standin.events())
    xinput.move(x, y)
    xinput.down(xinput.LEFT)
    pressed = time.monotonic()
    try:
        at(pressed, 0.2)
        xinput.move(x + 10, y)  # the step: 2 degrees
        at(pressed, 1.2)
        xinput.move(x + 40, y)  # made inside the step's first call
        at(pressed, 2.2)
    finally:
        xinput.up(xinput.LEFT)
    at(pressed, 3.4)
    xinput.click(*stop)
    flows.park_pointer()

    def since():
        return standin.events()[before:]

    def puts():
        return [f for k, f in since() if k == "invoke" and f["flags"] == "4"]

    wait_until(lambda: len(puts()) == 4, 30.0, what="the step's four puts")
    step_done = len(since())
    # A second step would begin at once; its first name arrives a second later.
    time.sleep(3.0)
    assert since()[step_done:] == [], "a call after the step: a second step began"
    gets = [f for k, f in since() if k == "invoke" and f["flags"] == "2"]
    assert [f["member"] for f in gets] == ["Rotation", "Elevation"]
    assert standin.angles() == {1: (18, 15), 2: (20, 15)}

    # "Stop" acted when the step was done: a new picture no longer reaches the preview.
    assert standin.command("delay-ms", "0")
    frozen = screen.grab(shown)
    picture = screen.grab(standin.window_rect)
    assert standin.command("set", "1", "120", "10")
    time.sleep(1.0)
    assert screen.differing_pixels(picture, screen.grab(standin.window_rect)) > 0
    assert screen.differing_pixels(frozen, screen.grab(shown)) == 0, "the refresh went on"
    assert ocutwin.msgbox() is None


SC_MAXIMIZE, SC_RESTORE, SW_SHOWMINNOACTIVE = 0xF030, 0xF120, 7
WM_SYSCOMMAND = 0x0112


@pytest.mark.parametrize("state", ["maximised", "minimised"])
def test_a_set_up_gives_a_maximised_or_minimised_window_the_set_ups_size(
        start_standin, ocutwin, state):
    standin = start_standin()
    normal = ocutwin.rect()
    if state == "maximised":
        # As its maximise button does, before "Start", which then stands elsewhere.
        wintool.run("send", ocutwin.hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0)
        wait_until(lambda: ocutwin.window()["zoomed"], 5.0, what="the window maximised")
    clicked = flows.press_start_and_raise(ocutwin, standin)
    if state == "minimised":
        # Its own show command (the minimise box minimises the application, which hides it).
        wintool.show(ocutwin.hwnd, SW_SHOWMINNOACTIVE)
        wait_until(lambda: ocutwin.window()["iconic"], 5.0, what="the window minimised")
        standin.raise_window()
    size = flows.expected_window_size(standin.window_rect)
    if state == "maximised":
        main = wait_until(lambda: (w := ocutwin.window()) and not w["zoomed"] and w, 10.0,
                          what="the window restored by the set-up")
    else:
        # The set-up runs while the window stays minimised; then the user restores it.
        at(clicked, flows.START_DELAY + 1.5)
        assert ocutwin.window()["iconic"], "the set-up brought the window back"
        wintool.run("send", ocutwin.hwnd, WM_SYSCOMMAND, SC_RESTORE, 0)
        main = wait_until(lambda: (w := ocutwin.window()) and not w["iconic"] and w, 10.0,
                          what="the window restored")
    assert not main["zoomed"] and not main["iconic"], main
    assert screen.size(ocutwin.wait_size(*size, timeout=5)) == size
    # Read again: a restore drops the maximised state before it moves the window, and a look
    # from outside can fall between the two.
    main = ocutwin.window()
    assert not main["zoomed"] and not main["iconic"], main
    assert tuple(main["rect"])[:2] == normal[:2], "the restored window moved"
    assert flows.wait_preview_matches(ocutwin, standin, 30)[0] == 0
    assert ocutwin.msgbox() is None


def test_the_server_killed_while_the_refresh_runs_then_started_again(
        run_dir, start_standin, ocutwin):
    standin = start_standin()
    flows.start_anaglyph(ocutwin, standin)
    standin.kill()
    time.sleep(1.0)
    assert ocutwin.process.alive()
    assert ocutwin.msgbox() is None

    # A window of another size, so that the wait sees this set-up resize Ocutwin: with the same
    # size it would return at once, and the drag below would bring Ocutwin to the front before
    # the set-up, which would then capture Ocutwin itself.
    again = start_standin(window=(0, 0, 600, 360))
    flows.start_anaglyph(ocutwin, again)
    assert flows.wait_preview_matches(ocutwin, again, 30)[0] == 0
    assert drag_step(ocutwin, again), "the new server's charts were not turned"

    ocutwin.click_button("Quit")
    assert ocutwin.exit_code(timeout=30) == 0


def test_the_server_killed_in_the_middle_of_a_drag(start_standin, ocutwin):
    standin = start_standin()
    flows.start_anaglyph(ocutwin, standin)
    _, shown = flows.preview_rects(ocutwin)
    x, y = shown[0] + 60, shown[1] + 60
    xinput.move(x, y)
    xinput.down(xinput.LEFT)
    try:
        before = len(standin.events("angles"))
        xinput.move(x + 10, y)
        wait_until(lambda: len(standin.events("angles")) >= before + 4, 5.0)
        standin.kill()
        for dx in (20, 30, 40):
            xinput.move(x + dx, y)
            time.sleep(0.3)
    finally:
        xinput.up(xinput.LEFT)
    # The drag step drops automation errors: no box, and the program goes on.
    assert ocutwin.msgbox(wait=1.0) is None
    assert ocutwin.process.alive()
    ocutwin.click_button("Quit")
    assert ocutwin.exit_code(timeout=30) == 0


def test_start_pressed_twenty_times_runs_the_set_up_three_seconds_after_the_first(
        ocutwin, standin):
    start = xinput.centre(ocutwin.button("Start")["rect"])
    first = time.monotonic()
    # One xdotool for all twenty, 80 ms apart: twenty of them take longer than the start delay
    # on a busy machine, and the stand-in would come up after the set-up.
    xinput.click(*start, repeat=20)
    last = time.monotonic()
    standin.raise_window()
    flows.park_pointer()
    size = flows.expected_window_size(standin.window_rect)
    ocutwin.wait_size(*size, timeout=10)
    resized = time.monotonic()
    assert last - first > 1.0, "the clicks came too fast to tell the first from the last"
    assert resized - first >= flows.START_DELAY - 0.1
    assert resized < last + flows.START_DELAY, "the set-up waited for the last press"
    assert ocutwin.msgbox() is None
    assert flows.wait_preview_matches(ocutwin, standin, 30)[0] == 0

    # Twenty re-links kept nothing: one more leaves the count of live objects as it was.
    linked = standin.live_objects()
    flows.press_start_and_raise(ocutwin, standin)
    assert standin.wait_live_objects(linked) == linked


def test_ocutwin_itself_in_front_at_set_up(ocutwin, standin):
    before = ocutwin.rect()
    ocutwin.click_button("Start")
    # Nothing else is raised: Ocutwin's own 330 x 90 window is in front when the delay ends.
    ocutwin.wait_size(330 // 2 + 40, 90 + 40, timeout=8)
    time.sleep(1.0)
    assert ocutwin.msgbox() is None
    assert ocutwin.rect()[:2] == before[:2]


@pytest.mark.parametrize("width, height", [(1, 400), (0, 400), (640, 0)],
                         ids=["1-pixel-wide", "zero-width", "zero-height"])
def test_a_degenerate_window_in_front_at_set_up(standin, ocutwin, width, height):
    # The stand-in's own options want a real size: shrink its window from outside.
    placed = wintool.place(standin.hwnd, 0, 0, width, height)
    assert screen.size(placed["rect"]) == (width, height)
    standin.window_rect = tuple(placed["rect"])
    min_w, min_h = wintool.min_track_size()
    press_and_raise(ocutwin, standin)
    # The preview is half the width by the height; Windows keeps the frame at its minimum.
    expected = (max(width // 2 + 40, min_w), max(height + 40, min_h))
    ocutwin.wait_size(*expected, timeout=8)
    time.sleep(1.0)
    assert ocutwin.msgbox() is None
    assert ocutwin.process.alive()


def test_a_minimised_window_in_front_at_set_up(standin, ocutwin):
    WM_SYSCOMMAND, SC_MINIMIZE = 0x0112, 0xF020
    wintool.run("send", standin.hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0)
    # Windows parks a minimised window at -32000; Wine without a window manager keeps a small
    # caption at the bottom of the screen. Either way the set-up takes what it reports.
    iconic = tuple(wintool.window(standin.hwnd)["rect"])
    assert iconic != standin.window_rect
    standin.window_rect = iconic
    min_w, min_h = wintool.min_track_size()
    width, height = screen.size(iconic)
    press_and_raise(ocutwin, standin)
    ocutwin.wait_size(max(width // 2 + 40, min_w), max(height + 40, min_h), timeout=8)
    time.sleep(1.0)
    assert ocutwin.msgbox() is None
    assert ocutwin.process.alive()


def press_and_raise(app, standin):
    flows.press_start_and_raise(app, standin)


def test_a_window_partly_off_screen_at_set_up(start_standin, ocutwin):
    left, top, width, height = -100, -60, 640, 400
    standin = start_standin(window=(left, top, width, height))
    flows.start_anaglyph(ocutwin, standin)
    time.sleep(0.5)
    assert ocutwin.msgbox() is None
    # Compare the part of the preview whose sources all lie on the screen: rows from -top on,
    # columns whose red source (j + shift) is at or right of -left.
    image_rect, shown = flows.preview_rects(ocutwin)
    half, shift = width // 2, 30
    region = screen.intersect(shown, (image_rect[0] - left - shift, image_rect[1] - top,
                                      image_rect[2], image_rect[3]))
    assert region is not None
    shot = screen.grab()
    src, got = shot.load(), shot.crop(region).load()
    wrong = 0
    for y in range(region[1], region[3]):
        row = y - image_rect[1] + top  # screen row of the frame's row
        for x in range(region[0], region[2]):
            j = x - image_rect[0]
            red = src[j + shift + left, row][0]
            _, green, blue = src[j + half - 1 + left, row]
            if got[x - region[0], y - region[1]] != (red, green, blue):
                wrong += 1
    assert wrong == 0, f"{wrong} pixels differ from the mix of the part on the screen"


def test_a_window_taller_than_2048_rows_at_set_up(request, tmp_path):
    # A screen tall enough for the frame and wide enough that Ocutwin's centred window stays
    # clear of it.
    if not on_own_screen(request, (2000, 2400), tmp_path):
        return
    standin = request.getfixturevalue("start_standin")(window=(0, 0, 640, 2100))
    app = request.getfixturevalue("ocutwin")
    flows.start_anaglyph(app, standin, timeout=10)
    # Lift the window to the top of the screen so that the rows past 2048 show too.
    left = app.rect()[0]
    wintool.place(app.hwnd, left, 0, *screen.size(app.rect()))
    image_rect, shown = flows.preview_rects(app)
    assert shown[3] - image_rect[1] > 2048 + 10, "the rows past 2048 are not on the screen"
    wrong, size = flows.wait_preview_matches(app, standin, 30)
    assert wrong == 0, f"{wrong} of {size[0] * size[1]} pixels differ"
    assert app.msgbox() is None


@pytest.mark.parametrize("answer", ["1=empty", "2=null", "2=nothing"])
def test_a_chart_answered_with_no_object_is_not_turned(start_standin, ocutwin, answer):
    # "Chart" answers VT_EMPTY, VT_NULL or a null VT_DISPATCH: the reference is assigned, yet
    # empty, and a drag step does nothing while it is.
    standin = start_standin(extra=["--no-chart", answer])
    flows.start_anaglyph(ocutwin, standin)
    assert ocutwin.msgbox() is None
    calls = len(standin.events("invoke"))
    _, shown = flows.preview_rects(ocutwin)
    x, y = shown[0] + 60, shown[1] + 60
    xinput.move(x, y)
    xinput.down(xinput.LEFT)
    try:
        for dx in (10, 20, 30):
            xinput.move(x + dx, y + dx)
            time.sleep(0.2)
    finally:
        xinput.up(xinput.LEFT)
        flows.park_pointer()
    assert ocutwin.msgbox(wait=1.0) is None
    assert len(standin.events("invoke")) == calls
    assert standin.angles() == {}
    assert ocutwin.process.alive()


def test_start_clicked_again_while_it_links_with_a_slow_server(start_standin, ocutwin):
    standin = start_standin(extra=["--delay-ms", "200"])
    start = xinput.centre(ocutwin.button("Start")["rect"])
    xinput.click(*start)
    # The linking has begun (every call takes 400 ms: the name, then the call).
    wait_until(lambda: standin.events("names"), 5.0, what="the linking under way")
    for _ in range(3):
        xinput.click(*start)
        time.sleep(0.1)
    standin.raise_window()
    flows.park_pointer()
    # Those clicks were that press: one linking, the set-up of the window raised meanwhile,
    # which stays in front.
    ocutwin.wait_size(*flows.expected_window_size(standin.window_rect), timeout=20)
    assert flows.wait_preview_matches(ocutwin, standin, 30)[0] == 0
    sheets = [f for _, f in standin.events("invoke") if f["member"] == "ActiveSheet"]
    assert len(sheets) == 1
    assert (wintool.foreground() or {}).get("hwnd") == standin.hwnd
    assert ocutwin.msgbox() is None

    # A click once the linking has ended is a press of its own.
    ocutwin.click_button("Start")
    wait_until(lambda: len([f for _, f in standin.events("invoke")
                            if f["member"] == "ActiveSheet"]) == 2, 10.0,
               what="a second linking")
