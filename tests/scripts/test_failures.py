"""The end of the test command repeats each failure's first lines (scripts/lib/failures.py):
GoogleTest failures with their case, pytest's summary unshortened, the last lines of a program
that failed without saying how, and nothing for a clean log."""

import os
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
LOGS = Path(__file__).resolve().parent / "logs"


def failures_of(log):
    done = subprocess.run(["/usr/bin/python3", ROOT / "scripts/lib/failures.py", log],
                          capture_output=True, text=True, timeout=30)
    assert done.returncode == 0, done.stderr
    return done.stdout.splitlines()


def test_googletest_failures_come_with_their_message_and_case(tmp_path):
    # A real ctest log of the native group with two table cases broken.
    out = failures_of(LOGS / "ctest-gtest-failures.log")
    assert out[0] == "native_tests: Failed"
    text = "\n".join(out)
    assert "link_and_arm_test.cpp:109: Failure" in text
    assert "reference 1 not replaced" in text
    assert 'GivesTheValue/7, where GetParam() = "007" (0 ms)' in text
    assert "Which is: 8" in text
    for passing in ("icon_matches_its_script", "scripts_explain_themselves", "[  PASSED  ]"):
        assert passing not in text


CTEST_LOG = """Test project /src/build/win32
    Start 1: wine_kit_tests
    Start 2: wine_leaks_tests
1/2 Test #1: wine_kit_tests ...................   Passed    4.10 sec
2/2 Test #2: wine_leaks_tests .................***Timeout 600.02 sec
Running main() from gtest_main.cc
[==========] Running 3 tests from 1 test suite.
{lines}
wine-harness: the command exited with 143
wine-harness: run folder kept: /src/build/win32/tests/wine/leaks/wine-run.abc123

50% tests passed, 1 tests failed out of 2
"""


def test_a_program_that_names_no_failure_shows_its_harness_lines(tmp_path):
    log = tmp_path / "win32.log"
    log.write_text(CTEST_LOG.format(lines="\n".join(f"[ RUN      ] Leaks.Tick{i}" for i in range(40))))
    out = failures_of(log)
    assert out[0] == "wine_leaks_tests: Timeout"
    assert "  wine-harness: run folder kept: /src/build/win32/tests/wine/leaks/wine-run.abc123" in out
    assert not any("wine_kit_tests" in line for line in out)


def test_a_program_without_any_named_line_shows_its_last_lines(tmp_path):
    log = tmp_path / "win32.log"
    lines = "\n".join(f"tick {i}" for i in range(40))
    log.write_text(CTEST_LOG.format(lines=lines).replace("wine-harness: ", "harness said: "))
    out = failures_of(log)
    assert out[0] == "wine_leaks_tests: Timeout"
    assert "  tick 39" in out and "  tick 10" not in out


def test_pytest_summary_is_repeated_unshortened(tmp_path):
    # As the test command runs pytest: CI set, so that the summary keeps the whole message even
    # on an 80-column terminal.
    message = "the preview shows 1234 pixels that differ, first at (12, 40): " + "x" * 120
    (tmp_path / "test_long.py").write_text(
        "def test_passes():\n    pass\n\n\n"
        f"def test_the_preview():\n    assert 0 == 1, {message!r}\n")
    env = dict(os.environ, CI="1", COLUMNS="80", PYTHONDONTWRITEBYTECODE="1")
    log = tmp_path / "e2e.log"
    with open(log, "w") as f:
        subprocess.run(["/usr/bin/python3", "-m", "pytest", "test_long.py", "-p", "no:cacheprovider",
                        "-v", "-ra"], cwd=tmp_path, stdout=f, stderr=subprocess.STDOUT, env=env,
                       timeout=60)
    out = failures_of(log)
    assert out[0] == f"FAILED test_long.py::test_the_preview - AssertionError: {message}"
    assert not any("test_passes" in line for line in out)


def test_a_clean_log_gives_nothing(tmp_path):
    log = tmp_path / "native.log"
    log.write_text("Test project /src/build/native\n    Start 1: native_tests\n"
                   "1/1 Test #1: native_tests .....   Passed    2.00 sec\n\n"
                   "100% tests passed, 0 tests failed out of 1\n")
    assert failures_of(log) == []
