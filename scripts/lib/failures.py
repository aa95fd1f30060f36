"""The first lines of each failure in a test group's log, for the end of scripts/test.sh, where
they are read first. Reads the logs of ctest (with --output-on-failure, the output of GoogleTest
programs, pytest runs and harness runs among them), of pytest and of anything else.

    failures.py LOG       prints nothing when the log shows no failure it can name
"""

import re
import sys

# How much of one failure: its first lines, enough to see what and where.
FAILURE_LINES = 12
TAIL_LINES = 15

CTEST_STATUS = re.compile(r"^\s*\d+/\d+ Test\s+#\d+: (\S+) [ .]*(.*?)\s+[\d.]+ sec\s*$")
CTEST_BLOCK_END = re.compile(r"^\s*(Start\s+\d+: |\d+/\d+ Test\s+#|\d+% tests passed)")
GTEST_FAILURE = re.compile(r"(: Failure$|: error: )")
GTEST_FAILED = re.compile(r"^\[  FAILED  \] .*\(\d+ ms\)$")
PYTEST_SUMMARY = re.compile(r"^(FAILED|ERROR) ")
OWN_STEP = re.compile(r"^wine-harness: ")
GENERIC = re.compile(r"FAILED|Failure|[Ee]rror|failed")


def gtest_failures(lines):
    """Each GoogleTest failure: its message from the "file:line: Failure" line, then the line
    that names the test and its case."""
    out = []
    taking = 0
    for line in lines:
        if GTEST_FAILURE.search(line):
            taking = FAILURE_LINES
        if GTEST_FAILED.match(line):
            out.append(line)
            taking = 0
        elif taking:
            out.append(line)
            taking -= 1
    return out


def named_failures(lines):
    """What names the failures of one program's output, or its last lines when nothing does."""
    found = gtest_failures(lines)
    found += [l for l in lines if PYTEST_SUMMARY.match(l) or OWN_STEP.match(l)]
    return found or lines[-TAIL_LINES:]


def ctest_failures(lines):
    """Each test program that did not pass: its status line, then what names its failures."""
    out = []
    block = None  # (status, output lines) of the failed program under way

    def close():
        out.append(block[0])
        out.extend("  " + l for l in named_failures(block[1]))

    for line in lines:
        if block is not None and CTEST_BLOCK_END.match(line):
            close()
            block = None
        status = CTEST_STATUS.match(line)
        if status and not status.group(2).startswith("Passed"):
            block = (f"{status.group(1)}: {status.group(2).strip('* ')}", [])
        elif block is not None:
            block[1].append(line)
    if block is not None:
        close()
    return out


def pytest_failures(lines):
    """The short summary's lines of failures and errors, each with the rest of its message."""
    summary = []
    taking = 0
    for line in lines:
        if PYTEST_SUMMARY.match(line):
            summary.append(line)
            taking = FAILURE_LINES
        elif taking and not line.startswith("="):
            summary.append("  " + line)
            taking -= 1
        else:
            taking = 0
    return summary or lines[-TAIL_LINES:]


def failures(text):
    lines = text.splitlines()
    if any(l.startswith("Test project ") for l in lines):
        return ctest_failures(lines)
    if any("test session starts" in l for l in lines):
        return pytest_failures(lines)
    named = [l for l in lines if GENERIC.search(l)]
    return named[:TAIL_LINES] or lines[-TAIL_LINES:]


def main(argv):
    if argv[1:] in (["--help"], ["-h"]):
        print(__doc__.strip())
        return 0
    if len(argv) != 2 or argv[1].startswith("-"):
        print("usage: failures.py LOG (see --help)", file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8", errors="replace") as log:
        for line in failures(log.read()):
            print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
