"""Helpers that drive the real ocutwin.exe and the stand-in spreadsheet under Wine and Xvfb.

Used by the end-to-end tests and by scripts/demo.sh. DISPLAY and WINEPREFIX come from a harness
run (scripts/wine-harness.sh): the one the process was started in, or one it holds open for
itself (harness.held_run), as every pytest-xdist worker does.
"""
