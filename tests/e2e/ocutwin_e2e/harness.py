"""A harness run held open for as long as this process needs it: its own Xvfb display, Wine
prefix and wineserver, for a pytest worker that runs beside others.

The harness runs a small command that writes the run's environment to a file and then waits for
its standard input to close. Closing it (or this process dying, which closes it too) ends the
command, and the harness then stops what it started, by process id, as it does for any run.
"""

import contextlib
import json
import os
import signal
import subprocess
import sys
from pathlib import Path

from .processes import SOURCE_DIR, wait_until

HARNESS = SOURCE_DIR / "scripts" / "wine-harness.sh"

# The variables of a run that the tests and their Wine processes read.
RUN_VARIABLES = ("DISPLAY", "WINEPREFIX", "WINEARCH", "WINEDEBUG", "WINEDLLOVERRIDES",
                 "OCUTWIN_RUN_DIR")

_HOLD = """
import json, os, sys
path = sys.argv[1]
with open(path + ".part", "w") as f:
    json.dump({k: os.environ.get(k) for k in sys.argv[2:]}, f)
os.replace(path + ".part", path)
sys.stdin.read()
"""


def in_harness():
    """Whether this process runs inside a harness run (its display and prefix)."""
    return bool(os.environ.get("DISPLAY")) and bool(os.environ.get("WINEPREFIX"))


@contextlib.contextmanager
def held_run(folder, ready_timeout=180.0, end_timeout=120.0):
    """Starts a harness run in folder, puts its variables into os.environ for the duration and
    restores them afterwards; yields the run's variables."""
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    env_file = folder / "run.json"
    env_file.unlink(missing_ok=True)
    log_path = folder / "harness.log"
    with open(log_path, "ab") as log:
        harness = subprocess.Popen(
            ["bash", str(HARNESS), "--dir", str(folder), "--",
             sys.executable, "-c", _HOLD, str(env_file), *RUN_VARIABLES],
            stdin=subprocess.PIPE, stdout=log, stderr=log)
    saved = {k: os.environ.get(k) for k in RUN_VARIABLES}
    try:
        wait_until(lambda: env_file.exists() or harness.poll() is not None, ready_timeout,
                   interval=0.1, what="the harness run's display and prefix")
        if not env_file.exists():
            raise RuntimeError(f"the harness run ended with {harness.returncode} before it was "
                               f"ready: {log_path.read_text(errors='replace')[-2000:]}")
        run_env = json.loads(env_file.read_text())
        for k, v in run_env.items():
            if v is None:
                os.environ.pop(k, None)
            else:
                os.environ[k] = v
        yield run_env
    finally:
        for k, v in saved.items():
            if v is None:
                os.environ.pop(k, None)
            else:
                os.environ[k] = v
        harness.stdin.close()
        try:
            harness.wait(end_timeout)
        except subprocess.TimeoutExpired:
            # The harness stops its processes on TERM as well.
            harness.send_signal(signal.SIGTERM)
            harness.wait(end_timeout)
