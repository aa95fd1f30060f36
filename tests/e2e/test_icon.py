"""The caption shows the program's own icon: the class icon of its main window is the exe's
first icon group (Explorer shows the same one for the file)."""

from ocutwin_e2e import wintool
from ocutwin_e2e.processes import OCUTWIN_EXE, wait_until


def test_the_caption_shows_the_exes_own_icon(ocutwin):
    # Raises when the icon does not show within the time.
    wait_until(lambda: wintool.caption_icon(ocutwin.hwnd, OCUTWIN_EXE), 10.0,
               interval=0.2, what="ocutwin.exe's icon in its caption")
