"""Fixtures of the end-to-end suite: every process a test starts is stopped by the test, by its
process id, whatever the outcome. The suite runs inside one harness run (scripts/wine-harness.sh),
which gives it its private display, prefix and wineserver.

OCUTWIN_E2E_TRACE=1 prints every wintool and xdotool call with its duration (pytest -s)."""

import pytest

from ocutwin_e2e import paths, xinput
from ocutwin_e2e.ocutwin import Ocutwin
from ocutwin_e2e.standin import Standin


def pytest_collection_modifyitems(config, items):
    reasons = []
    if not paths.in_harness():
        reasons.append("needs DISPLAY and WINEPREFIX: run inside scripts/wine-harness.sh")
    for exe in (paths.WINTOOL_EXE, paths.STANDIN_EXE, paths.OCUTWIN_EXE):
        if not exe.exists():
            reasons.append(f"{exe} is not built")
    if reasons:
        skip = pytest.mark.skip(reason="; ".join(reasons))
        for item in items:
            item.add_marker(skip)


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
