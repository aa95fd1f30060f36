"""Helpers of the reliability tests: a window minimised from outside, scrolling the preview,
and a test run again in a harness run of its own when it needs another screen."""

import os
import sys

import pytest

from . import paths, wintool
from .processes import run_to_end

WM_SYSCOMMAND = 0x0112
SC_MINIMIZE = 0xF020
SC_RESTORE = 0xF120
WM_VSCROLL = 0x0115
SB_TOP = 6
SB_BOTTOM = 7


def minimise(hwnd):
    """Minimises a window as its minimise box would; returns its rectangle afterwards."""
    wintool.run("send", hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0)
    return tuple(wintool.window(hwnd)["rect"])


def restore(hwnd):
    wintool.run("send", hwnd, WM_SYSCOMMAND, SC_RESTORE, 0)


def scroll_vertically(hwnd, code):
    wintool.run("send", hwnd, WM_VSCROLL, code, 0)


def on_screen_of(request, tmp_path, size):
    """True when this run has a screen of that size; otherwise runs the calling test again in
    a harness run with that screen, asserts that it passed there and returns False."""
    if wintool.screen_size() == tuple(size):
        return True
    if os.environ.get("OCUTWIN_E2E_NESTED"):
        pytest.fail(f"the nested run did not get a {size[0]} x {size[1]} screen")
    env = dict(os.environ, OCUTWIN_E2E_NESTED="1")
    node = request.node.nodeid.split("::", 1)[1]
    rc, out, err = run_to_end(
        ["bash", paths.HARNESS, "--screen", "%dx%d" % tuple(size), "--dir", tmp_path, "--",
         sys.executable, "-m", "pytest", "-p", "no:cacheprovider", "-q",
         f"{request.node.fspath}::{node}", "--basetemp", tmp_path / "nested"],
        timeout=600, env=env)
    assert rc == 0, out[-3000:] + err[-3000:]
    assert "1 passed" in out, out[-3000:]
    return False
