"""Real input through the X server (XTEST), as a user's mouse and keyboard would give it."""

import os
import subprocess
import time

LEFT, MIDDLE, RIGHT = 1, 2, 3


def _xdotool(*args):
    started = time.monotonic()
    subprocess.run(["xdotool", *[str(a) for a in args]], check=True, timeout=30)
    if os.environ.get("OCUTWIN_E2E_TRACE"):
        print(f"[{time.monotonic() - started:6.2f} s] xdotool {' '.join(map(str, args))}")


def focused_window_name():
    """The name of the X window that has the keyboard, where XTEST's keys go; "" if none."""
    found = subprocess.run(["xdotool", "getwindowfocus", "-f", "getwindowname"],
                           capture_output=True, text=True, timeout=30)
    return found.stdout.strip() if found.returncode == 0 else ""


def move(x, y):
    # No --sync: it waits for a motion event, and a move to where the pointer already is
    # makes none. The X server keeps XTEST events in order anyway.
    _xdotool("mousemove", int(x), int(y))


def down(button=LEFT):
    _xdotool("mousedown", button)


def up(button=LEFT):
    _xdotool("mouseup", button)


def release_all():
    """Lets go of every button, so that a failed drag does not leave one held."""
    for button in (LEFT, MIDDLE, RIGHT):
        up(button)


def click(x, y, button=LEFT, repeat=1):
    move(x, y)
    _xdotool("click", "--repeat", repeat, "--delay", 80, button)


def key(*keys):
    _xdotool("key", "--delay", 50, *keys)


def type_text(text):
    _xdotool("type", "--delay", 40, text)


def drag(points, button=LEFT, pause=0.15):
    """Presses at the first point, moves through the others, releases at the last."""
    move(*points[0])
    down(button)
    time.sleep(pause)
    for p in points[1:]:
        move(*p)
        time.sleep(pause)
    up(button)


def centre(rect):
    return ((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2)
