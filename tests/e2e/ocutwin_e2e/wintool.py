"""The Win32 side of the tests: tests/wine/tools/wintool.exe, run in the same Wine prefix.

Every command prints one JSON object per line; a non-zero exit means "not found" or "refused".
"""

import json

from .processes import WINTOOL_EXE, run_to_end

# Hit-test codes of WM_NCHITTEST.
HTCAPTION = 2
HTCLOSE = 20

# What a window's minimise box, restore and scroll bar send it.
WM_SYSCOMMAND = 0x0112
SC_MINIMIZE = 0xF020
SC_RESTORE = 0xF120
WM_VSCROLL = 0x0115
SB_TOP = 6
SB_BOTTOM = 7


class WinToolError(RuntimeError):
    pass


def run(*args, check=True, timeout=60):
    rc, stdout, stderr = run_to_end(["wine", WINTOOL_EXE, *args], timeout)
    lines = [json.loads(l) for l in stdout.splitlines() if l.startswith("{")]
    if check and rc != 0:
        raise WinToolError(f"wintool {' '.join(map(str, args))} -> {rc}: {stderr.strip()}")
    return rc, lines


def _criteria(title=None, title_end=None, cls=None, pid=None, hidden=False):
    out = []
    if title is not None:
        out += ["--title", title]
    if title_end is not None:
        out += ["--title-end", title_end]
    if cls is not None:
        out += ["--class", cls]
    if pid is not None:
        out += ["--pid", pid]
    if hidden:
        out.append("--hidden")
    return out


def find(**criteria):
    """Top-level windows (visible unless hidden=True) matching every criterion given."""
    _, lines = run("find", *_criteria(**criteria), check=False)
    return lines


def wait_window(timeout=10.0, **criteria):
    rc, lines = run(
        "wait-window", *_criteria(**criteria), "--timeout-ms", int(timeout * 1000),
        check=False, timeout=timeout + 30,
    )
    if rc != 0 or not lines:
        raise TimeoutError(f"no window {criteria} within {timeout} s")
    return lines[0]


def children(hwnd):
    return run("children", hwnd)[1]


def window(hwnd):
    """The window's description (hwnd, pid, class, title, visible, rect), None if it is gone."""
    rc, lines = run("rect", hwnd, check=False)
    return lines[0] if rc == 0 and lines else None


def client_origin(hwnd):
    """x, y of the client area's top-left corner on the screen, and its width and height."""
    return run("client-origin", hwnd)[1][0]


def foreground(hwnd=None):
    """Brings hwnd to the front (when given); returns the foreground window's description."""
    rc, lines = run("foreground", *([hwnd] if hwnd is not None else []), check=False)
    return lines[0] if lines else None


def focus(hwnd=None):
    """Active, focus and capture windows of hwnd's thread (of the foreground thread when None),
    and the foreground window: handles, with the class and title of each."""
    rc, lines = run("focus", *([hwnd] if hwnd is not None else []), check=False)
    return lines[0] if rc == 0 and lines else None


def screen_size():
    s = run("screen")[1][0]
    return s["width"], s["height"]


def screen_dpi():
    """The screen's pixels per inch as a DPI-aware program sees them."""
    return run("screen")[1][0]["dpi"]


def min_track_size():
    """The smallest outer size the system lets a framed window have."""
    s = run("screen")[1][0]
    return s["min_track_width"], s["min_track_height"]


def set_text(hwnd, text):
    return run("settext", hwnd, text)[1][0]["text"]


def place(hwnd, left, top, width, height):
    """Moves and sizes a window; returns its description afterwards."""
    return run("place", hwnd, left, top, width, height)[1][0]


def show(hwnd, command):
    """ShowWindow(hwnd, command) as the window's own call would; returns its description."""
    return run("show", hwnd, command)[1][0]


def post(hwnd, msg, wparam=0, lparam=0):
    run("post", hwnd, msg, wparam, lparam)


def minimise(hwnd):
    """Minimises a window as its minimise box would; returns its rectangle afterwards."""
    run("send", hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0)
    return tuple(window(hwnd)["rect"])


def restore(hwnd):
    run("send", hwnd, WM_SYSCOMMAND, SC_RESTORE, 0)


def scroll_vertically(hwnd, code):
    run("send", hwnd, WM_VSCROLL, code, 0)


def hit_point(hwnd, code):
    """Screen point at the centre of where the window answers this hit-test code, or None."""
    rc, lines = run("hit", hwnd, code, check=False)
    return (lines[0]["x"], lines[0]["y"]) if rc == 0 and lines else None


def msgbox(pid=None, wait=0.0, press=False):
    """The first visible message box (of that Windows pid, when given) or None."""
    args = ["msgbox", "--wait-ms", int(wait * 1000)]
    if pid is not None:
        args += ["--pid", pid]
    if press:
        args.append("--press")
    rc, lines = run(*args, check=False, timeout=wait + 30)
    if not lines:
        return None
    if press and rc != 0:
        raise WinToolError(f"message box {lines[0]} could not be dismissed")
    return lines[0]


def msgboxes(pid=None, wait=0.0):
    """Every visible message box (of that Windows pid, when given), top of the z-order first."""
    args = ["msgbox", "--all", "--wait-ms", int(wait * 1000)]
    if pid is not None:
        args += ["--pid", pid]
    return run(*args, check=False, timeout=wait + 30)[1]


def resources(pid):
    return run("resources", pid)[1][0]


def hr_text(hr):
    """The system text, the automation error's message and the error box text for an HRESULT."""
    return run("hrtext", f"0x{hr & 0xFFFFFFFF:08X}")[1][0]


def standin(*words):
    """Sends a command to the stand-in's window; True when it was delivered."""
    rc, _ = run("standin", *words, check=False)
    return rc == 0


def caption_icon(hwnd, exe):
    """Where in the window's caption band the exe's own small icon shows, or None."""
    rc, lines = run("caption-icon", hwnd, exe, check=False)
    return lines[0] if rc == 0 and lines else None
