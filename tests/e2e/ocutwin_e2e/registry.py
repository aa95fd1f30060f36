"""The class-name registration a spreadsheet leaves in the prefix, written by a test itself when
it needs "registered but not running"."""

import subprocess

CLASS_NAME = "Excel.Application"
STANDIN_CLSID = "{5B0E7C4D-2F61-4D8A-9E3B-7A1C6D2E4F80}"
KEY = rf"HKCU\Software\Classes\{CLASS_NAME}"


def _reg(*args):
    return subprocess.run(["wine", "reg", *args], stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=60).returncode


def register_class_name():
    assert _reg("add", KEY + r"\CLSID", "/ve", "/d", STANDIN_CLSID, "/f") == 0


def unregister_class_name():
    _reg("delete", KEY, "/f")
