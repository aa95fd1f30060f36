"""Fixtures of the end-to-end suite: every process a test starts is stopped by the test, by its
process id, whatever the outcome. The tests of one process share a private display, prefix and
wineserver (scripts/wine-harness.sh): the harness run the suite was started in, else one this
process holds open for itself. Every pytest-xdist worker (-n N) holds its own, so that workers
share no pointer, foreground window or running object table.

A failed test leaves a screenshot of its display beside its files, and says where both are.

OCUTWIN_E2E_TRACE=1 prints every wintool and xdotool call with its duration (pytest -s)."""

import contextlib
import re

import pytest

from ocutwin_e2e import harness, processes, screen, xinput
from ocutwin_e2e.ocutwin import Ocutwin
from ocutwin_e2e.standin import Standin


def pytest_collection_modifyitems(config, items):
    reasons = []
    for exe in (processes.WINTOOL_EXE, processes.STANDIN_EXE, processes.OCUTWIN_EXE):
        if not exe.exists():
            reasons.append(f"{exe} is not built")
    if reasons:
        skip = pytest.mark.skip(reason="; ".join(reasons))
        for item in items:
            item.add_marker(skip)


def _needs_own_run(config):
    """A worker of several never shares a run; a lone process outside any run needs one; the
    controller of the workers runs no test."""
    if hasattr(config, "workerinput"):
        return True
    if getattr(config.option, "dist", "no") != "no":
        return False
    return not harness.in_harness()


# Held from configure to unconfigure rather than by a fixture: its start-up (some seconds, more
# when many workers start at once) is not charged to whichever test happens to come first.
@pytest.hookimpl(trylast=True)
def pytest_configure(config):
    if _needs_own_run(config):
        run = contextlib.ExitStack()
        config.add_cleanup(run.close)
        run.enter_context(harness.held_run(config._tmp_path_factory.getbasetemp() / "harness"))


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    outcome = yield
    report = outcome.get_result()
    if not report.failed or not harness.in_harness():
        return
    notes = []
    folder = item.config._tmp_path_factory.getbasetemp() / "failures"
    folder.mkdir(exist_ok=True)
    png = folder / (re.sub(r"[^\w.-]+", "_", item.nodeid) + f".{report.when}.png")
    try:
        screen.grab().save(png)
        notes.append(f"screenshot: {png}")
    except Exception as e:  # the display may be the very thing that failed
        notes.append(f"no screenshot: {e}")
    if "tmp_path" in item.funcargs:
        notes.append(f"this test's files (stand-in log, program output): {item.funcargs['tmp_path']}")
    notes.append(f"files of every test of this process: {item.config._tmp_path_factory.getbasetemp()}")
    report.sections.append(("what the run left", "\n".join(notes)))


@pytest.fixture
def run_dir(tmp_path):
    return tmp_path


@pytest.fixture
def start_standin(run_dir):
    started = []

    def start(**options):
        s = Standin(run_dir, **options)
        started.append(s)
        return s

    yield start
    for s in reversed(started):
        s.stop()


@pytest.fixture
def start_ocutwin(run_dir, start_standin):
    # Depends on the stand-in's fixture so that Ocutwin is stopped first.
    started = []

    def start(**options):
        app = Ocutwin(run_dir, **options)
        started.append(app)
        return app

    yield start
    for app in reversed(started):
        app.stop()
    # A failed drag must not leave a button held for the next test.
    xinput.release_all()


@pytest.fixture
def standin(start_standin):
    """The stand-in, borderless at (0, 0), 640 x 400: clear of Ocutwin's centred window."""
    return start_standin()


@pytest.fixture
def ocutwin(start_ocutwin):
    return start_ocutwin()
