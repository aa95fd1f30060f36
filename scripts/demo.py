#!/usr/bin/python3
"""The demo, run by scripts/demo.sh inside a harness run: starts the stand-in spreadsheet and
Ocutwin, presses Start, brings the stand-in to the front, waits for the anaglyph and saves a
screenshot of Ocutwin's window; then turns the charts by a drag over the preview and saves a
second one. Prints the path of each screenshot."""

import argparse
import sys
import time
from pathlib import Path

# No bytecode beside the sources: a run from the tree leaves the tree as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "e2e"))

from ocutwin_e2e.script_start import checked_arguments  # noqa: E402


def arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("out_dir", help="where the screenshots and the run's files go")
    return parser


ARGS = checked_arguments(arguments(), "scripts/demo.sh")

from ocutwin_e2e import flows, screen, wintool, xinput  # noqa: E402
from ocutwin_e2e.ocutwin import Ocutwin  # noqa: E402
from ocutwin_e2e.processes import wait_until  # noqa: E402
from ocutwin_e2e.standin import Standin  # noqa: E402


def standin_window():
    """640 x 400 at the top-left corner, shorter when the screen is small, so that Ocutwin's
    centred window never covers the rectangle it captures."""
    width, height = wintool.screen_size()
    ocutwin_top = max(0, (height - 90) // 2)
    return 0, 0, min(640, width // 2), max(100, min(400, ocutwin_top - 10))


def save_window(app, path):
    # Give the preview a few refresh ticks to reach the screen.
    time.sleep(0.5)
    screen.grab(app.rect()).save(path)
    print(path, flush=True)


def main(out_dir):
    out_dir = Path(out_dir).resolve()
    out_dir.mkdir(parents=True, exist_ok=True)
    run_dir = out_dir / "run"
    run_dir.mkdir(exist_ok=True)
    standin = Standin(run_dir, window=standin_window(), extra=["--rotation", "30,32",
                                                                "--elevation", "15,15"])
    app = None
    try:
        app = Ocutwin(run_dir)
        flows.start_anaglyph(app, standin)
        wait_until(lambda: flows.wait_preview_matches(app, standin, 30, timeout=0)[0] == 0, 10,
                   what="the anaglyph in the preview")
        save_window(app, out_dir / "anaglyph.png")

        # Eight moves of 10 pixels right and down: each turns the charts by 2 degrees and tips
        # them by 2.
        _, shown = flows.preview_rects(app)
        x, y = shown[0] + 40, shown[1] + 40
        before = len(standin.events("angles"))
        xinput.drag([(x + 10 * i, y + 10 * i) for i in range(9)])
        wait_until(lambda: len(standin.events("angles")) >= before + 4 * 8, 10,
                   what="the charts turned")
        flows.park_pointer()
        save_window(app, out_dir / "anaglyph-turned.png")
        rotation, elevation = standin.angles()[1]
        print(f"charts turned to rotation {rotation} (and {standin.angles()[2][0]}), "
              f"elevation {elevation}", file=sys.stderr)
    finally:
        if app is not None:
            app.click_button("Quit")
            if app.exit_code(timeout=10) is None:
                app.stop()
        standin.stop()


if __name__ == "__main__":
    main(ARGS.out_dir)
