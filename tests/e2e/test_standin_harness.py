"""What the other tests take for granted of the stand-in and of the tools that drive it: its
window where it was asked to be, raised on request, and a picture that follows its angles.
A failure here explains the failures elsewhere."""

import time

from ocutwin_e2e import screen, wintool
from ocutwin_e2e.standin import TITLE


def test_window_raise_and_picture(standin):
    found = wintool.find(title=TITLE)
    assert [w["hwnd"] for w in found] == [standin.hwnd]
    assert tuple(found[0]["rect"]) == standin.window_rect

    standin.raise_window()
    assert wintool.foreground()["hwnd"] == standin.hwnd

    before = screen.grab(standin.window_rect)
    assert standin.command("set", "1", "90", "40")
    time.sleep(0.5)
    after = screen.grab(standin.window_rect)
    assert screen.differing_pixels(before, after) > 1000

    # Both halves carry strong colour, so that the mix shows red and cyan.
    left = after.crop((0, 0, after.size[0] // 2, after.size[1]))
    colours = left.getcolors(1 << 16) or []
    assert any(r > 150 and g < 100 for _, (r, g, b) in colours)
    assert any(b > 150 and r < 100 for _, (r, g, b) in colours)

