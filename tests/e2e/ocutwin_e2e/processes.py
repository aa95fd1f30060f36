"""Wine processes started by a test and stopped by it, by process id, and the executables they
run: from the environment ctest sets, else the default build tree.

`wine program.exe` runs the program in the very process it starts, so the Popen's pid is the
program and its return code is the program's exit code.
"""

import os
import signal
import subprocess
import tempfile
import time
from pathlib import Path


SOURCE_DIR = Path(os.environ.get("OCUTWIN_SOURCE_DIR", Path(__file__).resolve().parents[3]))
_BUILD = SOURCE_DIR / os.environ.get("OCUTWIN_BUILD_ROOT", "build") / "win32"


def _exe(variable, relative):
    return Path(os.environ.get(variable, _BUILD / relative))


OCUTWIN_EXE = _exe("OCUTWIN_EXE", "app/ocutwin.exe")
STANDIN_EXE = _exe("OCUTWIN_STANDIN_EXE", "standin/standin.exe")
WINTOOL_EXE = _exe("OCUTWIN_WINTOOL_EXE", "tests/wine/tools/wintool.exe")

class WineProcess:
    def __init__(self, exe, args=(), log_path=None, env=None):
        self.exe = str(exe)
        self.args = [str(a) for a in args]
        self.log_path = log_path
        self._log = open(log_path, "ab") if log_path else subprocess.DEVNULL
        full_env = dict(os.environ)
        full_env.update(env or {})
        self.popen = subprocess.Popen(
            ["wine", self.exe, *self.args],
            stdin=subprocess.DEVNULL,
            stdout=self._log,
            stderr=self._log,
            env=full_env,
        )

    @property
    def pid(self):
        return self.popen.pid

    def alive(self):
        return self.popen.poll() is None

    def wait(self, timeout):
        """The exit code, or None when the process is still running after timeout seconds."""
        try:
            return self.popen.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self, grace=5.0):
        """Ends the process if it still runs: SIGTERM, then SIGKILL, to this pid only."""
        if self.alive():
            self.popen.send_signal(signal.SIGTERM)
            if self.wait(grace) is None:
                self.popen.kill()
                self.popen.wait(timeout=grace)
        if self._log is not subprocess.DEVNULL:
            self._log.close()
            self._log = subprocess.DEVNULL
        return self.popen.returncode


def wait_until(predicate, timeout, interval=0.1, what="condition"):
    """Polls predicate until it returns something true; returns it, or raises TimeoutError."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise TimeoutError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def run_to_end(command, timeout, env=None):
    """Runs a command to its end; returns (exit code, stdout, stderr) as text. Output goes
    through files, not pipes: a Wine service that the command happens to start (the desktop
    process) inherits the output handles and would hold a pipe open long after the end."""
    started = time.monotonic()
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        done = subprocess.run([str(c) for c in command], stdin=subprocess.DEVNULL, stdout=out,
                              stderr=err, timeout=timeout, env=env)
        if os.environ.get("OCUTWIN_E2E_TRACE"):
            print(f"[{time.monotonic() - started:6.2f} s] {' '.join(map(str, command[1:]))}")
        out.seek(0)
        err.seek(0)
        return (done.returncode, out.read().decode("utf-8", "replace"),
                err.read().decode("utf-8", "replace"))
