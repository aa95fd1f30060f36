"""A test that needs a screen of its own size runs itself again inside a harness run of its
own (private Xvfb of that size, private prefix), and passes when that run passes."""

import os
import sys

from . import paths, wintool
from .processes import run_to_end


def on_own_screen(request, size, tmp_path):
    """True when the calling test already runs on a screen of that size; otherwise runs the
    test in a nested harness run with that screen, asserts that it passed, and returns False."""
    if wintool.screen_size() == tuple(size):
        return True
    assert not os.environ.get("OCUTWIN_E2E_NESTED"), f"the nested run did not get a {size} screen"
    env = dict(os.environ, OCUTWIN_E2E_NESTED="1")
    rc, out, err = run_to_end(
        ["bash", paths.HARNESS, "--screen", "%dx%d" % tuple(size), "--dir", tmp_path, "--",
         sys.executable, "-m", "pytest", "-p", "no:cacheprovider", "-q", request.node.nodeid,
         "--rootdir", request.config.rootpath, "--basetemp", tmp_path / "nested"],
        timeout=600, env=env)
    assert rc == 0, out[-3000:] + err[-3000:]
    assert "1 passed" in out, out[-3000:]
    return False
