"""The stand-in spreadsheet as a test sees it: a Wine process, its window and its call log."""

import time
from pathlib import Path

from . import wintool
from .processes import STANDIN_EXE, WineProcess, run_to_end, wait_until

WINDOW_CLASS = "OcutwinStandin"
TITLE = "Standin - Book1"


def parse_log_line(line):
    """'angles chart=1 rotation=20 elevation=15' -> ('angles', {'chart': '1', ...})."""
    kind, _, rest = line.strip().partition(" ")
    fields = {}
    for item in rest.split(" "):
        name, sep, value = item.partition("=")
        if sep:
            fields[name] = value
    return kind, fields


class Standin:
    def __init__(self, run_dir, window=(0, 0, 640, 400), borderless=True, charts=2,
                 register=True, extra=(), ready_timeout=30.0):
        # Commands go to the first window of the class: there must be only one.
        assert not wintool.find(cls=WINDOW_CLASS), "another stand-in is already up"
        run_dir = Path(run_dir)
        self.log_path = run_dir / "standin.log"
        self.ready_path = run_dir / "standin.ready"
        for p in (self.log_path, self.ready_path):
            p.unlink(missing_ok=True)
        self.window_rect = (window[0], window[1], window[0] + window[2], window[1] + window[3])
        args = ["--log", self.log_path, "--ready", self.ready_path, "--charts", charts,
                "--window", ",".join(str(v) for v in window), "--exit-after-ms", 900000]
        if borderless:
            args.append("--borderless")
        if register:
            args.append("--register")
        args += list(extra)
        self.process = WineProcess(STANDIN_EXE, args, log_path=run_dir / "standin.out")
        wait_until(lambda: self.ready_path.exists() or not self.process.alive(),
                   ready_timeout, what="the stand-in's ready file")
        if not self.process.alive():
            raise RuntimeError(f"the stand-in ended at start with {self.process.popen.returncode}")
        self.hwnd = wintool.wait_window(cls=WINDOW_CLASS)["hwnd"]

    # The log.
    def events(self, kind=None):
        if not self.log_path.exists():
            return []
        lines = self.log_path.read_text(encoding="utf-8").splitlines()
        parsed = [parse_log_line(l) for l in lines if l.strip()]
        return [(k, f) for k, f in parsed if kind is None or k == kind]

    def angles(self):
        """The angles of every chart after the last accepted put, {chart: (rotation, elevation)}."""
        out = {}
        for _, f in self.events("angles"):
            out[int(f["chart"])] = (int(f["rotation"]), int(f["elevation"]))
        return out

    def live_objects(self, fresh=True, timeout=10.0):
        """The count of live wrapper objects; with fresh, asks the stand-in to report it now."""
        before = len(self.events("live"))
        if fresh:
            assert self.command("report")
            wait_until(lambda: len(self.events("live")) > before, timeout,
                       what="a live objects report")
        return int(self.events("live")[-1][1]["objects"])

    def wait_live_objects(self, expected, timeout=10.0):
        """Waits until the count settles at expected; returns the last count seen."""
        deadline = time.monotonic() + timeout
        while True:
            count = self.live_objects()
            if count == expected or time.monotonic() > deadline:
                return count
            time.sleep(0.2)

    # Control.
    def command(self, *words):
        return wintool.standin(*words)

    def raise_window(self):
        assert self.command("raise")
        return wait_until(lambda: (wintool.foreground() or {}).get("hwnd") == self.hwnd, 5.0,
                          what="the stand-in in front")

    def kill(self):
        """Ends the server abruptly, as a crash would: SIGKILL to its pid."""
        self.process.popen.kill()
        self.process.wait(10)

    def stop(self):
        if self.process.alive():
            self.command("quit")
            self.process.wait(10)
        return self.process.stop()


# The class-name registration a spreadsheet leaves in the prefix, written by a test itself when
# it needs "registered but not running". Wine's HKEY_CLASSES_ROOT reads the machine's classes, so
# the name goes there as well as under the user's.
CLASS_NAME = "Excel.Application"
STANDIN_CLSID = "{5B0E7C4D-2F61-4D8A-9E3B-7A1C6D2E4F80}"
KEYS = [rf"{root}\Software\Classes\{CLASS_NAME}" for root in ("HKCU", "HKLM")]


def _reg(*args):
    return run_to_end(["wine", "reg", *args], timeout=60)[0]


def register_class_name():
    for key in KEYS:
        assert _reg("add", key + r"\CLSID", "/ve", "/d", STANDIN_CLSID, "/f") == 0


def unregister_class_name():
    for key in KEYS:
        _reg("delete", key, "/f")
