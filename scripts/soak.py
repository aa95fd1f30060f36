#!/usr/bin/python3
"""The refresh soak: ocutwin.exe composing the stand-in's window at 10 Hz for a number of
minutes, its working set sampled at fixed intervals. Runs inside scripts/wine-harness.sh (see
scripts/soak.sh); prints one line per sample, then first, last, max and the growth.

A benchmark, not a test: it fails only when the program dies, shows an error box or stops
refreshing, never on a figure."""

import argparse
import os
import sys
import time
from pathlib import Path

# No bytecode beside the sources: a run from the tree leaves the tree as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "e2e"))

from ocutwin_e2e.script_start import checked_arguments  # noqa: E402


def arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--minutes", type=float, default=10.0)
    parser.add_argument("--interval", type=float, default=30.0, help="seconds between samples")
    parser.add_argument("--run-dir", default=None)
    return parser


ARGS = checked_arguments(arguments(), "scripts/soak.sh")

from ocutwin_e2e import flows, screen  # noqa: E402
from ocutwin_e2e.ocutwin import Ocutwin  # noqa: E402
from ocutwin_e2e.standin import Standin  # noqa: E402


def resident_kib(pid):
    """VmRSS of a process in KiB, from /proc (the wine process is the program itself)."""
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    raise RuntimeError(f"no VmRSS for pid {pid}")


def cpu_seconds(pid):
    """User plus system time the process has used, from /proc/<pid>/stat."""
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def refreshing(app, standin):
    """True when the preview changes within two seconds while the stand-in's charts turn."""
    _, shown = flows.preview_rects(app)
    before = screen.grab(shown)
    standin.command("set", "1", str(int(time.monotonic() * 10) % 360), "15")
    deadline = time.monotonic() + 2.0
    while time.monotonic() < deadline:
        time.sleep(0.2)
        if screen.differing_pixels(before, screen.grab(shown)) > 0:
            return True
    return False


def main(args):
    run_dir = Path(args.run_dir or Path.cwd())
    run_dir.mkdir(parents=True, exist_ok=True)
    duration = args.minutes * 60.0

    lifetime_ms = int((duration + 300) * 1000)
    standin = Standin(run_dir, extra=["--exit-after-ms", lifetime_ms])
    app = None
    try:
        app = Ocutwin(run_dir)
        flows.start_anaglyph(app, standin)
        linked = standin.live_objects()
        pid = app.process.pid
        print(f"soak: {args.minutes:g} min of refresh at 10 Hz, frame "
              f"{screen.size(standin.window_rect)}, sample every {args.interval:g} s, pid {pid}",
              flush=True)
        started = time.monotonic()
        samples = []
        while True:
            elapsed = time.monotonic() - started
            kib = resident_kib(pid)
            samples.append((elapsed, kib))
            print(f"  {elapsed:7.1f} s  VmRSS {kib} KiB  CPU {cpu_seconds(pid):7.1f} s", flush=True)
            if not app.process.alive():
                raise RuntimeError("ocutwin.exe ended during the soak")
            box = app.msgbox()
            if box is not None:
                raise RuntimeError(f"an error box came up during the soak: {box}")
            if elapsed >= duration:
                break
            time.sleep(max(0.0, min(args.interval, duration - elapsed)))
        if not refreshing(app, standin):
            raise RuntimeError("the preview no longer follows the window at the end")
        still_linked = standin.live_objects()

        values = [k for _, k in samples]
        first, last, peak = values[0], values[-1], max(values)
        # The first minute holds the one-off growth (caches, the first frames); after it the
        # working set should stay flat.
        settled = next((k for t, k in samples if t >= 60.0), first)
        print(f"soak: first {first} KiB, last {last} KiB, max {peak} KiB, growth {last - first} KiB "
              f"({100.0 * (last - first) / first:+.2f} %), after the first minute "
              f"{last - settled:+d} KiB; stand-in live objects {linked} -> {still_linked}")
        return 0
    finally:
        if app is not None:
            app.stop()
        standin.stop()


if __name__ == "__main__":
    sys.exit(main(ARGS))
