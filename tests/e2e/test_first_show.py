"""The first show centres the 330 x 90 window on the full primary screen. The 800 x 600 case
needs a screen of that size: the test runs itself again in a harness run of its own."""

import os
import sys

import pytest

from ocutwin_e2e import paths, wintool
from ocutwin_e2e.processes import run_to_end

SMALL = (800, 600)


def test_first_show_on_this_screen(ocutwin):
    width, height = wintool.screen_size()
    left, top = max(0, (width - 330) // 2), max(0, (height - 90) // 2)
    assert tuple(ocutwin.rect()) == (left, top, left + 330, top + 90)


def test_first_show_centred_on_800_by_600(request, tmp_path):
    if wintool.screen_size() == SMALL:
        app = request.getfixturevalue("ocutwin")
        assert tuple(app.rect()) == (235, 255, 235 + 330, 255 + 90)
        return
    if os.environ.get("OCUTWIN_E2E_NESTED"):
        pytest.fail(f"the nested run did not get an {SMALL} screen")
    env = dict(os.environ, OCUTWIN_E2E_NESTED="1")
    rc, out, err = run_to_end(
        ["bash", paths.HARNESS, "--screen", "%dx%d" % SMALL, "--dir", tmp_path, "--",
         sys.executable, "-m", "pytest", "-p", "no:cacheprovider", "-q",
         f"{__file__}::test_first_show_centred_on_800_by_600", "--basetemp", tmp_path / "nested"],
        timeout=300, env=env)
    assert rc == 0, out[-3000:] + err[-3000:]
    assert "1 passed" in out
