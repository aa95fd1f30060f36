"""The first show centres the 330 x 90 window on the full primary screen. The 800 x 600 case
needs a screen of that size: the test runs itself again in a harness run of its own."""

import os
import subprocess
import sys

import pytest

from ocutwin_e2e import paths, wintool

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
    done = subprocess.run(
        ["bash", str(paths.HARNESS), "--screen", "%dx%d" % SMALL, "--dir", str(tmp_path), "--",
         sys.executable, "-m", "pytest", "-p", "no:cacheprovider", "-q",
         f"{__file__}::test_first_show_centred_on_800_by_600",
         "--basetemp", str(tmp_path / "nested")],
        env=env, capture_output=True, text=True, timeout=300)
    assert done.returncode == 0, done.stdout[-3000:] + done.stderr[-3000:]
    assert "1 passed" in done.stdout
