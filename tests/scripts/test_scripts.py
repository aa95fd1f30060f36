"""The scripts explain themselves: --help prints the usage and does nothing else, an argument a
script does not know is refused, and a harness run that fails in one of its own steps says
which step and why. Run by ctest in the native tree (no Wine needed: the failures are made with
a stand-in for Wine on PATH)."""

import os
import shutil
import subprocess
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
SCRIPTS = sorted(p.name for p in (ROOT / "scripts").glob("*.sh"))


def run(*args, env=None, timeout=60):
    return subprocess.run(["bash", *map(str, args)], cwd=ROOT, capture_output=True, text=True,
                          env=env, timeout=timeout, stdin=subprocess.DEVNULL)


@pytest.mark.parametrize("script", SCRIPTS)
def test_help_prints_the_usage_and_does_nothing_else(script, tmp_path):
    # A build root that must stay empty: --help builds, installs and runs nothing.
    env = dict(os.environ, OCUTWIN_BUILD_ROOT=str(tmp_path / "build"))
    done = run(f"scripts/{script}", "--help", env=env)
    assert done.returncode == 0, done.stderr
    assert "Usage:" in done.stdout
    assert not (tmp_path / "build").exists()


@pytest.mark.parametrize("script, args", [
    ("build.sh", ["no-such-tree"]),
    ("demo.sh", ["--frobnicate"]),
    ("demo.sh", ["extra"]),
    ("test.sh", ["--fast"]),
    ("package.sh", ["--zip"]),
    ("install-deps.sh", ["cmake"]),
    ("run-fuzzers.sh", ["--seconds"]),
    ("bench-all.sh", ["--quick"]),
    ("bench-wine.sh", ["--frames", "3"]),
    ("wine-harness.sh", ["--no-such-option", "--", "true"]),
    ("wine-test.sh", ["win16", "x.exe"]),
    ("gbench-release.sh", []),
    ("lint.sh", ["--fix"]),
    ("check-release.sh", ["--quick"]),
])
def test_an_unknown_argument_is_refused(script, args, tmp_path):
    env = dict(os.environ, OCUTWIN_BUILD_ROOT=str(tmp_path / "build"))
    done = run(f"scripts/{script}", *args, env=env)
    assert done.returncode == 2, (done.stdout, done.stderr)
    assert done.stderr.strip(), "refused without a word"
    assert not (tmp_path / "build").exists()


def test_build_names_the_valid_trees():
    done = run("scripts/build.sh", "win23")
    assert done.returncode == 2
    for tree in ("native", "win32", "win64", "win32-clang", "bench", "fuzz"):
        assert tree in done.stderr


def fake_bin(tmp_path, programs):
    """A PATH folder holding the shell tools the harness uses and the given fake programs."""
    bin_dir = tmp_path / "bin"
    bin_dir.mkdir()
    for tool in ("bash", "sh", "mkdir", "mktemp", "rm", "sed", "tail", "cat", "dirname", "iconv",
                 "printf", "seq", "sleep", "stat", "id", "head", "cp", "mv", "kill", "env",
                 "setsid", "ps", "find"):
        found = shutil.which(tool)
        if found:
            (bin_dir / tool).symlink_to(found)
    for name, body in programs.items():
        path = bin_dir / name
        if body is REAL:
            path.symlink_to(shutil.which(name))
            continue
        path.write_text("#!/bin/sh\n" + body)
        path.chmod(0o755)
    return str(bin_dir)


REAL = object()  # the installed program itself


@pytest.mark.parametrize("programs, expected", [
    ({}, ["wine is not installed", "install-deps.sh"]),
    ({"wine": "exit 0\n", "Xvfb": REAL,
      "wineserver": "echo 'wineserver: cannot bind the socket' >&2; exit 1\n"},
     ["starting the wineserver failed", "cannot bind the socket"]),
    ({"wine": "echo 'wineboot: the disk is full' >&2; exit 3\n", "Xvfb": REAL,
      "wineserver": REAL},
     ["making the prefix (wineboot) failed (exit 3)", "the disk is full"]),
], ids=["wine-missing", "wineserver-fails", "wineboot-fails"])
def test_a_failing_harness_step_is_named_with_its_reason(programs, expected, tmp_path):
    env = dict(os.environ, PATH=fake_bin(tmp_path, programs), OCUTWIN_WINE_TEMPLATES="")
    done = run(ROOT / "scripts/wine-harness.sh", "--dir", tmp_path / "runs", "--", "true",
               env=env, timeout=120)
    assert done.returncode != 0
    for text in expected:
        assert text in done.stderr, done.stderr
