"""The real ocutwin.exe as a test sees it: its process, main window and controls."""

import re
from pathlib import Path

from . import screen, wintool, xinput
from .processes import OCUTWIN_EXE, WINTOOL_EXE, WineProcess, wait_until

TITLE_END = "::Ocutwin"
APPLICATION_CLASS = "OcutwinApplication"

# Lines of Wine's window trace (WINEDEBUG=trace+win) in the program's log.
_SHOW = re.compile(r":trace:win:show_window hwnd=(0x[0-9a-f]+), cmd=(-?\d+)")
_CREATE = re.compile(r":trace:win:NtUserCreateWindowEx hwnd (0x[0-9a-f]+) cs (-?\d+),(-?\d+) "
                     r"(-?\d+)x(-?\d+)")
_PLACE = re.compile(r":trace:win:NtUserSetWindowPos hwnd (0x[0-9a-f]+), after \S+, "
                    r"(-?\d+),(-?\d+) \((-?\d+)x(-?\d+)\), flags ([0-9a-f]+)")
SWP_NOSIZE, SWP_NOMOVE = 0x1, 0x2


def app_title(exe=None):
    """The caption of its error boxes: the executable's name up to its first ".", every
    character after the first lower-cased."""
    name = Path(exe or OCUTWIN_EXE).name.split(".")[0]
    return name[:1] + name[1:].lower()


APP_TITLE = app_title()


class Ocutwin:
    def __init__(self, run_dir, exe=None, timeout=30.0, show=None, env=None):
        """show: start it through CreateProcess with STARTF_USESHOWWINDOW and that show command,
        as a shortcut set to "Maximised" or "Minimised" does."""
        self.exe = exe or OCUTWIN_EXE
        self.log_path = f"{run_dir}/ocutwin.out"
        # Clicks go by screen position: a second Ocutwin would sit on the same spot.
        assert not self._main_window(), "another Ocutwin window is already up"
        if show is None:
            self.process = WineProcess(self.exe, log_path=self.log_path, env=env)
        else:
            # The launcher waits for the program, ends with its exit code and takes it along
            # when stopped.
            self.process = WineProcess(WINTOOL_EXE, ["launch", "--show", show, self.exe],
                                       log_path=self.log_path, env=env)
        main = wait_until(lambda: self._main_window() or not self.process.alive(), timeout,
                          interval=0.2, what="Ocutwin's main window")
        if not self.process.alive():
            raise RuntimeError(f"ocutwin.exe ended at start with {self.process.popen.returncode}")
        self.hwnd = main["hwnd"]
        self.win_pid = main["pid"]

    def _main_window(self):
        found = wintool.find(title_end=TITLE_END)
        return found[0] if found else None

    def window(self):
        return wintool.window(self.hwnd)

    def application_window(self):
        """The hidden window that carries the title and owns the main window."""
        found = wintool.find(cls=APPLICATION_CLASS, pid=self.win_pid, hidden=True)
        assert len(found) == 1, found
        return found[0]

    def rect(self):
        return tuple(self.window()["rect"])

    def _trace(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as log:
            return log.read().splitlines()

    def first_top_level_show(self):
        """(hwnd, command) of the first ShowWindow on one of the program's top-level windows,
        from Wine's trace (start it with WINEDEBUG=trace+win)."""
        top_level = {w["hwnd"] for w in wintool.find(pid=self.win_pid, hidden=True)}
        for line in self._trace():
            m = _SHOW.search(line)
            if m and int(m.group(1), 16) in top_level:
                return int(m.group(1), 16), int(m.group(2))
        return None

    def rect_at_first_show(self):
        """(left, top, width, height) the main window had when it was first shown, followed
        through its creation and every SetWindowPos before, from Wine's trace."""
        rect = None
        for line in self._trace():
            if (m := _CREATE.search(line)) and int(m.group(1), 16) == self.hwnd:
                rect = [int(v) for v in m.groups()[1:]]
            elif (m := _PLACE.search(line)) and int(m.group(1), 16) == self.hwnd:
                assert rect is not None, "placed before it was made"
                x, y, w, h, flags = *map(int, m.groups()[1:5]), int(m.group(6), 16)
                if not flags & SWP_NOMOVE:
                    rect[0:2] = [x, y]
                if not flags & SWP_NOSIZE:
                    rect[2:4] = [w, h]
            elif (m := _SHOW.search(line)) and int(m.group(1), 16) == self.hwnd:
                return tuple(rect) if rect else None
        return None

    def controls(self):
        return wintool.children(self.hwnd)

    def control(self, cls=None, text=None):
        for c in self.controls():
            if (cls is None or c["class"].lower() == cls.lower()) and (text is None or c["title"] == text):
                return c
        raise LookupError(f"no control class={cls} text={text}")

    def button(self, caption):
        return self.control(cls="Button", text=caption)

    def shift_box(self):
        return self.control(cls="Edit")

    def click_button(self, caption):
        xinput.click(*xinput.centre(self.button(caption)["rect"]))

    def set_shift(self, text):
        return wintool.set_text(self.shift_box()["hwnd"], text)

    def msgbox(self, wait=0.0, press=False):
        return wintool.msgbox(pid=self.win_pid, wait=wait, press=press)

    def msgboxes(self, wait=0.0):
        return wintool.msgboxes(pid=self.win_pid, wait=wait)

    def focus(self):
        """Active, focus and capture windows of the program's thread."""
        return wintool.focus(self.hwnd)

    def wait_size(self, width, height, timeout=10.0):
        def right_size():
            r = self.rect()
            return r if screen.size(r) == (width, height) else None
        return wait_until(right_size, timeout, what=f"Ocutwin's window at {width} x {height}")

    def exit_code(self, timeout=15.0):
        return self.process.wait(timeout)

    def stop(self):
        return self.process.stop()
