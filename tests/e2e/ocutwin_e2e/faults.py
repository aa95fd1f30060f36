"""Helpers of the reliability tests: a window minimised from outside, scrolling the preview."""

from . import wintool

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
