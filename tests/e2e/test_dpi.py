"""At 150 % (144 pixels per inch) the window shows what it shows at 96: its own sizes (330 x 90
at first, the 40-pixel margin of a set-up) follow the density as the controls do, while the
capture and the preview stay in physical pixels, one to one.

The test looks at the real program at 96 DPI in this run, then again at 144 in a nested harness
run whose prefix is set to 144 before anything starts there, and compares the two."""

import json
import os
from pathlib import Path

from PIL import Image

from ocutwin_e2e import flows, screen, wintool
from ocutwin_e2e.nested import at_dpi
from ocutwin_e2e.ocutwin import Ocutwin
from ocutwin_e2e.standin import Standin

RECORD = "OCUTWIN_E2E_DPI_RECORD"
SHIFT = 30


def scaled(length, dpi):
    """A 96-DPI length at that density, rounded as MulDiv rounds."""
    return (length * dpi + 48) // 96


def wholly_visible(app):
    """The controls of the main window that the window's size does not cut: wholly inside its
    client area. Named class:caption. (Stop and Quit stand one pixel below the tool window's
    client by design, at every density.)"""
    client = wintool.client_origin(app.hwnd)
    form_client = (client["x"], client["y"], client["x"] + client["width"],
                   client["y"] + client["height"])
    visible = set()
    for c in app.controls():
        rect = tuple(c["rect"])
        if not c["visible"] or min(screen.size(rect)) <= 0:
            continue
        if screen.intersect(rect, form_client) == rect:
            visible.add(f"{c['class']}:{c['title']}")
    return visible


def observe(run_dir, dpi):
    """What the program shows at this density, first and after a set-up; the shown part of the
    preview is saved as preview.png in run_dir."""
    run_dir.mkdir(parents=True, exist_ok=True)
    assert wintool.screen_dpi() == dpi
    standin = Standin(run_dir)
    try:
        app = Ocutwin(run_dir)
        try:
            seen = {"dpi": dpi, "first_size": screen.size(app.rect()),
                    "visible": sorted(wholly_visible(app))}
            flows.press_start_and_raise(app, standin)
            half, height = screen.size(standin.window_rect)[0] // 2, screen.size(standin.window_rect)[1]
            margin = scaled(40, dpi)
            seen["size_after_set_up"] = screen.size(app.wait_size(half + margin, height + margin))
            seen["wrong_pixels"], _ = flows.wait_preview_matches(app, standin, SHIFT)
            image_rect, shown = flows.preview_rects(app)
            seen["preview_size"] = screen.size(image_rect)
            screen.grab(shown).save(run_dir / "preview.png")
            seen["preview_origin"] = [shown[0] - image_rect[0], shown[1] - image_rect[1]]
            return seen
        finally:
            app.stop()
    finally:
        standin.stop()


def test_at_144_dpi_the_window_shows_what_it_shows_at_96(request, tmp_path):
    record = os.environ.get(RECORD)
    if record:
        # The nested run, at 144: observe and hand the findings back.
        assert at_dpi(request, 144, tmp_path)
        seen = observe(Path(record), 144)
        (Path(record) / "seen.json").write_text(json.dumps(seen))
        return

    at96 = observe(tmp_path / "at96", 96)
    out = tmp_path / "at144"
    assert not at_dpi(request, 144, tmp_path, env={RECORD: str(out)})
    at144 = json.loads((out / "seen.json").read_text())

    assert tuple(at96["first_size"]) == (330, 90)
    assert tuple(at144["first_size"]) == (495, 135)
    assert {"Button:Start", "Button:Stop", "Button:Quit"} <= set(at96["visible"]), at96
    assert at144["visible"] == at96["visible"]
    # The preview is the captured half frame in both; only the margin around it scales.
    assert tuple(at96["preview_size"]) == tuple(at144["preview_size"]) == (320, 400)
    assert tuple(at96["size_after_set_up"]) == (360, 440)
    assert tuple(at144["size_after_set_up"]) == (380, 460)
    assert at96["wrong_pixels"] == 0 and at144["wrong_pixels"] == 0
    # The same captured pixels: the shown parts of the two previews agree where they overlap.
    a, b = Image.open(tmp_path / "at96" / "preview.png"), Image.open(out / "preview.png")
    assert at96["preview_origin"] == at144["preview_origin"] == [0, 0]
    common = (0, 0, min(a.width, b.width), min(a.height, b.height))
    assert common[2] > 200 and common[3] > 300, (a.size, b.size)
    assert screen.differing_pixels(a.crop(common), b.crop(common)) == 0
