"""The helper programs answer --help with their usage and exit code 0, and an option they do
not know with the usage on the standard error and exit code 2, before they start anything."""

import pytest

from ocutwin_e2e import wintool
from ocutwin_e2e.processes import STANDIN_EXE, WINTOOL_EXE, run_to_end
from ocutwin_e2e.standin import TITLE

BENCH_DIR = STANDIN_EXE.parents[1] / "tests" / "bench_wine"

HELPERS = {
    # What --help must name: one line of each program's own usage.
    "wintool": (WINTOOL_EXE, "wintool wait-window"),
    # --register before --help: the help comes first, the class name is never taken.
    "standin": (STANDIN_EXE, "--exit-after-ms N"),
    "compose_bench": (BENCH_DIR / "compose_bench.exe", "--size WxH"),
    "drag_bench": (BENCH_DIR / "drag_bench.exe", "--steps N"),
}


@pytest.mark.parametrize("name", HELPERS)
def test_help_prints_the_usage_and_starts_nothing(name):
    exe, line = HELPERS[name]
    args = ["--register", "--help"] if name == "standin" else ["--help"]
    rc, out, err = run_to_end(["wine", exe, *args], timeout=60)
    assert rc == 0, err
    assert line in out
    assert wintool.find(title=TITLE) == []


@pytest.mark.parametrize("name", HELPERS)
def test_an_unknown_option_is_refused_with_the_usage(name):
    exe, _ = HELPERS[name]
    rc, out, err = run_to_end(["wine", exe, "--frobnicate"], timeout=60)
    assert rc == 2, (out, err)
    assert "usage" in err.lower(), err
    assert wintool.find(title=TITLE) == []
