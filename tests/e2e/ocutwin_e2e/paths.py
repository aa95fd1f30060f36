"""Where the executables are: from the environment ctest sets, else the default build tree."""

import os
from pathlib import Path

SOURCE_DIR = Path(os.environ.get("OCUTWIN_SOURCE_DIR", Path(__file__).resolve().parents[3]))
_BUILD = SOURCE_DIR / os.environ.get("OCUTWIN_BUILD_ROOT", "build") / "win32"


def _exe(variable, relative):
    return Path(os.environ.get(variable, _BUILD / relative))


OCUTWIN_EXE = _exe("OCUTWIN_EXE", "app/ocutwin.exe")
STANDIN_EXE = _exe("OCUTWIN_STANDIN_EXE", "standin/standin.exe")
WINTOOL_EXE = _exe("OCUTWIN_WINTOOL_EXE", "tests/wine/tools/wintool.exe")
HARNESS = SOURCE_DIR / "scripts" / "wine-harness.sh"


def in_harness():
    return bool(os.environ.get("DISPLAY")) and bool(os.environ.get("WINEPREFIX"))
