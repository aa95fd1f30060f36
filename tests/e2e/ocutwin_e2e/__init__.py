"""Helpers that drive the real ocutwin.exe and the stand-in spreadsheet under Wine and Xvfb.

Used by the end-to-end tests and by scripts/demo.sh. Everything runs inside one harness run:
DISPLAY and WINEPREFIX come from scripts/wine-harness.sh.
"""
