"""The first show centres the 330 x 90 window on the full primary screen. The 800 x 600 case
needs a screen of that size: the test runs itself again in a harness run of its own."""

from ocutwin_e2e import wintool
from ocutwin_e2e.nested import on_own_screen


def test_first_show_on_this_screen(ocutwin):
    width, height = wintool.screen_size()
    left, top = max(0, (width - 330) // 2), max(0, (height - 90) // 2)
    assert tuple(ocutwin.rect()) == (left, top, left + 330, top + 90)


def test_first_show_centred_on_800_by_600(request, tmp_path):
    if on_own_screen(request, (800, 600), tmp_path):
        app = request.getfixturevalue("ocutwin")
        assert tuple(app.rect()) == (235, 255, 235 + 330, 255 + 90)
