"""A test that needs a screen of its own size or density runs itself again inside a harness run
of its own (private Xvfb of that size, private prefix set to that density), and passes when that
run passes."""

import os
import sys

from . import wintool
from .harness import HARNESS
from .processes import run_to_end

DPI_KEY = r"HKCU\Control Panel\Desktop"


def on_own_screen(request, size, tmp_path, env=None):
    """True when the calling test already runs on a screen of that size; otherwise runs the
    test in a nested harness run with that screen, asserts that it passed, and returns False."""
    if wintool.screen_size() == tuple(size):
        return True
    assert not os.environ.get("OCUTWIN_E2E_NESTED"), f"the nested run did not get a {size} screen"
    run_nested(request, tmp_path, ["--screen", "%dx%d" % tuple(size)], env)
    return False


def set_dpi(dpi):
    """The screen's pixels per inch for every program started afterwards in this prefix: what
    Wine reads at each process start (the user's LogPixels, as its configuration dialog writes
    it)."""
    rc, _, err = run_to_end(["wine", "reg", "add", DPI_KEY, "/v", "LogPixels", "/t", "REG_DWORD",
                             "/d", str(dpi), "/f"], timeout=60)
    assert rc == 0, err
    assert wintool.screen_dpi() == dpi


def at_dpi(request, dpi, tmp_path, env=None):
    """True when the calling test runs at that DPI, in a prefix of its own when not 96;
    otherwise runs the test in a nested harness run whose prefix is set to that DPI before
    the test starts anything, asserts that it passed, and returns False."""
    nested_dpi = os.environ.get("OCUTWIN_E2E_DPI")
    if nested_dpi is not None and int(nested_dpi) == dpi:
        set_dpi(dpi)
        return True
    if wintool.screen_dpi() == dpi:
        return True
    assert not os.environ.get("OCUTWIN_E2E_NESTED"), f"the nested run is not at {dpi} DPI"
    run_nested(request, tmp_path, [], dict(env or {}, OCUTWIN_E2E_DPI=str(dpi)))
    return False


def run_nested(request, tmp_path, harness_options, env=None):
    env = dict(os.environ, OCUTWIN_E2E_NESTED="1", **(env or {}))
    rc, out, err = run_to_end(
        ["bash", HARNESS, *harness_options, "--dir", tmp_path, "--",
         sys.executable, "-m", "pytest", "-p", "no:cacheprovider", "-q", request.node.nodeid,
         "--rootdir", request.config.rootpath, "--basetemp", tmp_path / "nested"],
        timeout=600, env=env)
    assert rc == 0, out[-3000:] + err[-3000:]
    assert "1 passed" in out, out[-3000:]
