#!/usr/bin/python3
"""The refresh tick against the floor and against an ffmpeg pipeline: capture a window of the
X screen (1280 x 720 unless --size says otherwise) at 10 Hz and show its red/cyan anaglyph.
Runs inside scripts/wine-harness.sh (see scripts/bench-tick.sh).

Each round measures three sides one after the other on the same Xvfb and the same rectangle:
ocutwin.exe refreshing the stand-in's window (CPU of its process, of its wineserver and of the
X server); the floor, a native client that reads the rectangle with XGetImage and copies it
once (tests/bench/x11_floor.c; its CPU and the X server's); and `ffplay -f x11grab ... -vf
stereo3d=sbsl:arcc` on that rectangle (CPU of ffplay and of the X server). CPU comes from
/proc/<pid>/stat, user and system apart; a frame is a tenth of a second of the measured span on
every side. The order of the sides turns by one each round, so that each goes first as often.

Before and after each of its spans Ocutwin must show a live refresh: the window has its set-up
size and the preview equals the mix of what the stand-in shows, also after the stand-in's
charts were turned. The floor must have read about a frame each tenth of a second, and ffplay
must still be running at the end of its span, with its clock moved on by about the span. A
benchmark, not a test: it fails only when a side did not really run."""

import argparse
import os
import re
import signal
import statistics
import subprocess
import sys
import time
from pathlib import Path

# No bytecode beside the sources: a run from the tree leaves the tree as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "e2e"))

from ocutwin_e2e.script_start import checked_arguments  # noqa: E402


def arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--size", default="1280x720")
    parser.add_argument("--floor-exe", required=True)
    parser.add_argument("--run-dir", required=True)
    return parser


ARGS = checked_arguments(arguments(), "scripts/bench-tick.sh")

from ocutwin_e2e import flows, wintool  # noqa: E402
from ocutwin_e2e.ocutwin import Ocutwin  # noqa: E402
from ocutwin_e2e.standin import Standin  # noqa: E402

RATE = 10
SHIFT = 30
TICK = os.sysconf("SC_CLK_TCK")
SIDES = ("ocutwin", "floor", "ffplay")


def screen_for(frame):
    """The screen a frame needs: the rectangle at the top left, Ocutwin's window to its right,
    ffplay's window below it."""
    width, height = frame
    return width + width // 2 + 120, 2 * height + 120


def places(frame):
    """Where Ocutwin's and ffplay's windows go, clear of the captured rectangle and each other."""
    width, height = frame
    return (width + 20, 0), (0, height + 40)


def cpu_ms(pid):
    """(user, system) milliseconds the process has used so far."""
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return int(fields[11]) * 1000.0 / TICK, int(fields[12]) * 1000.0 / TICK


def environ_of(pid):
    try:
        raw = Path(f"/proc/{pid}/environ").read_bytes()
    except OSError:
        return {}
    pairs = (item.partition(b"=") for item in raw.split(b"\0") if item)
    return {k.decode(errors="replace"): v.decode(errors="replace") for k, _, v in pairs}


def comm_of(pid):
    try:
        return Path(f"/proc/{pid}/comm").read_text().strip()
    except OSError:
        return ""


def wine_processes():
    """{pid: name} of every process of this run's Wine prefix, the wineserver included."""
    prefix = os.environ["WINEPREFIX"]
    found = {}
    for entry in Path("/proc").iterdir():
        if entry.name.isdigit() and environ_of(int(entry.name)).get("WINEPREFIX") == prefix:
            found[int(entry.name)] = comm_of(int(entry.name))
    return found


def wineserver_pid():
    servers = [pid for pid, name in wine_processes().items() if name.startswith("wineserver")]
    if len(servers) != 1:
        raise RuntimeError(f"expected one wineserver for this prefix, found {servers}")
    return servers[0]


def parent_of(pid):
    return int(Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[1])


def x_server_pid():
    """The harness's Xvfb: the one child of the harness (this script's parent) named Xvfb."""
    harness = os.getppid()
    servers = [int(e.name) for e in Path("/proc").iterdir()
               if e.name.isdigit() and comm_of(int(e.name)) == "Xvfb"
               and parent_of(int(e.name)) == harness]
    if len(servers) != 1:
        raise RuntimeError(f"expected the harness's one Xvfb, found {servers}")
    return servers[0]


class Span:
    """CPU of some processes over a span of wall time."""

    def __init__(self, pids):
        self.pids = dict(pids)  # label -> pid
        self.start = {k: cpu_ms(p) for k, p in self.pids.items()}
        self.t0 = time.monotonic()

    def end(self):
        seconds = time.monotonic() - self.t0
        frames = seconds * RATE
        out = {}
        for label, pid in self.pids.items():
            u1, s1 = cpu_ms(pid)
            u0, s0 = self.start[label]
            out[label] = ((u1 - u0) / frames, (s1 - s0) / frames)
        return seconds, out


def turned_charts_show(app, standin, angle):
    """Turns the stand-in's first chart and waits until the preview is the mix of it."""
    standin.command("set", "1", str(angle), "15")
    wrong, _ = flows.wait_preview_matches(app, standin, SHIFT, timeout=5.0)
    return wrong == 0


def ocutwin_span(app, standin, seconds, round_no, server, xserver):
    flows.start_anaglyph(app, standin)
    expected = flows.expected_window_size(standin.window_rect)
    if not turned_charts_show(app, standin, 20 + round_no):
        raise RuntimeError("the preview did not show the mix of the stand-in before the span")
    time.sleep(1.0)
    span = Span({"ocutwin.exe": app.process.pid, "wineserver": server, "Xvfb": xserver})
    time.sleep(seconds)
    took, cpu = span.end()
    rect = app.rect()
    size = (rect[2] - rect[0], rect[3] - rect[1])
    if size != expected:
        raise RuntimeError(f"Ocutwin's window is {size}, not its set-up size {expected}")
    if not turned_charts_show(app, standin, 40 + round_no):
        raise RuntimeError("the preview did not follow the stand-in after the span")
    app.click_button("Stop")
    return took, cpu


def stop_process(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(5)


def floor_span(floor_exe, frame, seconds, xserver):
    """The native floor client over the span; its own count of frames must match the span."""
    client = subprocess.Popen([floor_exe, str(frame[0]), str(frame[1]), str(RATE)],
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE)
    try:
        time.sleep(1.0)  # start-up and the first frames are not measured
        if client.poll() is not None:
            raise RuntimeError(f"the floor client ended at start with {client.returncode}: "
                               f"{client.stderr.read().decode(errors='replace')}")
        span = Span({"x11_floor": client.pid, "Xvfb": xserver})
        time.sleep(seconds)
        took, cpu = span.end()
    finally:
        stop_process(client)
    out, err = client.communicate()
    found = re.search(rb"frames (\d+)", out)
    if client.returncode != 0 or not found:
        raise RuntimeError(f"the floor client failed ({client.returncode}): {err.decode()}")
    if int(found.group(1)) < 0.8 * RATE * seconds:
        raise RuntimeError(f"the floor client read {found.group(1).decode()} frames in a "
                           f"{seconds:g} s span")
    return took, cpu


def ffplay_span(frame, at, seconds, xserver, log_path):
    display = os.environ["DISPLAY"]
    command = ["ffplay", "-hide_banner", "-an", "-f", "x11grab", "-framerate", str(RATE),
               "-video_size", f"{frame[0]}x{frame[1]}", "-i", f"{display}+0,0",
               "-vf", "stereo3d=sbsl:arcc", "-left", str(at[0]),
               "-top", str(at[1]), "-window_title", "ffplay-bench"]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    with open(log_path, "wb") as log:
        player = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                  env=env)
        try:
            # Start-up and the first frames are not measured: at least 2 s, and until ffplay's
            # clock runs (a busy machine can take longer).
            started = time.monotonic()
            while True:
                if player.poll() is not None:
                    raise RuntimeError(f"ffplay ended at start with {player.returncode}")
                clock_before = ffplay_clock(log_path, required=False)
                if clock_before is not None and time.monotonic() - started >= 2.0:
                    break
                if time.monotonic() - started > 20.0:
                    raise RuntimeError(f"ffplay's clock did not start (see {log_path})")
                time.sleep(0.2)
            span = Span({"ffplay": player.pid, "Xvfb": xserver})
            time.sleep(seconds)
            took, cpu = span.end()
            if player.poll() is not None:
                raise RuntimeError(f"ffplay ended during the span with {player.returncode}")
            time.sleep(0.5)
            clock_after = ffplay_clock(log_path)
        finally:
            stop_process(player)
    moved = clock_after - clock_before
    if moved < 0.8 * seconds:
        raise RuntimeError(f"ffplay's clock moved {moved:.1f} s in a {seconds:.0f} s span")
    return took, cpu


def ffplay_clock(log_path, required=True):
    """The last master clock ffplay printed in its status line (seconds); None when there is
    none yet and it is not required."""
    text = Path(log_path).read_bytes().decode(errors="replace")
    times = re.findall(r"(-?\d+\.\d+) (?:M-V|A-V|M-A):", text.replace("\r", "\n"))
    if not times:
        if not required:
            return None
        raise RuntimeError(f"ffplay printed no status line (see {log_path})")
    return float(times[-1])


def total(cpu):
    return sum(u + s for u, s in cpu.values())


def print_side(name, cpus):
    """Per-process user/system ms a frame, medians over the rounds."""
    print(f"  {name}")
    labels = list(cpus[0].keys())
    for label in labels:
        user = statistics.median(c[label][0] for c in cpus)
        system = statistics.median(c[label][1] for c in cpus)
        print(f"    {label:<12} user {user:6.2f}  system {system:6.2f}  = {user + system:6.2f} ms")
    print(f"    {'all':<12} {statistics.median(total(c) for c in cpus):6.2f} ms a frame")


def spread(name, ratios, target):
    median = statistics.median(ratios)
    return (f"ratio Ocutwin / {name}: median {median:.2f}, min {min(ratios):.2f}, "
            f"max {max(ratios):.2f} over {len(ratios)} rounds "
            f"(target <= {target}: {'met' if median <= target else 'MISSED'})")


def main(args):
    frame = tuple(int(v) for v in args.size.split("x"))
    app_at, ffplay_at = places(frame)
    run_dir = Path(args.run_dir)
    run_dir.mkdir(parents=True, exist_ok=True)

    xserver = x_server_pid()
    standin = Standin(run_dir, window=(0, 0, *frame))
    app = None
    cpus = {side: [] for side in SIDES}
    to_floor, to_ffplay = [], []
    try:
        app = Ocutwin(run_dir)
        wintool.place(app.hwnd, app_at[0], app_at[1], 330, 90)
        server = wineserver_pid()
        print(f"tick: {frame[0]}x{frame[1]} at {RATE} Hz, shift {SHIFT}, {args.rounds} rounds "
              f"of {args.seconds:g} s a side; load before: {os.getloadavg()[0]:.2f}", flush=True)
        for r in range(args.rounds):
            order = SIDES[r % 3:] + SIDES[:r % 3]
            load_at_start = os.getloadavg()[0]
            for side in order:
                if side == "ocutwin":
                    _, cpu = ocutwin_span(app, standin, args.seconds, r, server, xserver)
                elif side == "floor":
                    _, cpu = floor_span(args.floor_exe, frame, args.seconds, xserver)
                else:
                    _, cpu = ffplay_span(frame, ffplay_at, args.seconds, xserver,
                                         run_dir / f"ffplay-{r}.log")
                cpus[side].append(cpu)
            ours = total(cpus["ocutwin"][-1])
            floor = total(cpus["floor"][-1])
            theirs = total(cpus["ffplay"][-1])
            to_floor.append(ours / floor)
            to_ffplay.append(ours / theirs)
            print(f"  round {r + 1} ({', '.join(order)}): Ocutwin {ours:.2f}, floor {floor:.2f}, "
                  f"ffplay {theirs:.2f} ms a frame; Ocutwin / floor {to_floor[-1]:.2f}, "
                  f"Ocutwin / ffplay {to_ffplay[-1]:.2f}; load {load_at_start:.2f} to "
                  f"{os.getloadavg()[0]:.2f}", flush=True)
    finally:
        if app is not None:
            app.stop()
        standin.stop()

    print("CPU a frame, medians over the rounds (ms):")
    print_side("Ocutwin (ocutwin.exe, its wineserver, the X server)", cpus["ocutwin"])
    print_side("floor: XGetImage + one memcpy, native (the client, the X server)", cpus["floor"])
    print_side("ffplay x11grab + stereo3d=sbsl:arcc (ffplay, the X server)", cpus["ffplay"])
    print(spread("floor", to_floor, 1.25))
    print(spread("ffplay", to_ffplay, 0.4))
    print(f"load after: {os.getloadavg()[0]:.2f}")


if __name__ == "__main__":
    main(ARGS)
