"""The class-name registration a spreadsheet leaves in the prefix, written by a test itself when
it needs "registered but not running". Wine's HKEY_CLASSES_ROOT reads the machine's classes, so
the name goes there as well as under the user's."""

from .processes import run_to_end

CLASS_NAME = "Excel.Application"
STANDIN_CLSID = "{5B0E7C4D-2F61-4D8A-9E3B-7A1C6D2E4F80}"
KEYS = [rf"{root}\Software\Classes\{CLASS_NAME}" for root in ("HKCU", "HKLM")]


def _reg(*args):
    return run_to_end(["wine", "reg", *args], timeout=60)[0]


def register_class_name():
    for key in KEYS:
        assert _reg("add", key + r"\CLSID", "/ve", "/d", STANDIN_CLSID, "/f") == 0


def unregister_class_name():
    for key in KEYS:
        _reg("delete", key, "/f")
