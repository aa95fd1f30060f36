"""The scripts explain themselves: --help prints the usage and does nothing else, an argument a
script does not know is refused, and a harness run that fails in one of its own steps says
which step and why. A harness run under a TMPDIR of its own finds Wine's server there and
leaves nothing behind in it, also when the harness is killed. Run by ctest in the native tree
(the failures are made with a stand-in for Wine on PATH; the TMPDIR runs use the real Wine)."""

import os
import shutil
import signal
import subprocess
import time
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
SCRIPTS = sorted(p.name for p in (ROOT / "scripts").iterdir() if p.suffix in (".sh", ".py"))
# The folders of the tree a script could litter (a folder named after an argument, bytecode).
TREE = (ROOT, ROOT / "scripts", ROOT / "tests" / "e2e", ROOT / "tests" / "e2e" / "ocutwin_e2e")


def command_of(script):
    """A shell script through bash, a Python script through its own #! line."""
    path = ROOT / "scripts" / script
    return ["bash", str(path)] if script.endswith(".sh") else [str(path)]


def run(*args, env=None, timeout=60, cwd=ROOT):
    return subprocess.run([str(a) for a in args], cwd=cwd, capture_output=True, text=True,
                          env=env, timeout=timeout, stdin=subprocess.DEVNULL)


def listing(folder):
    return sorted(p.name for p in folder.iterdir())


@pytest.fixture
def scratch(tmp_path):
    """Empty HOME, TMPDIR and working folder, and a build root that must not appear; the
    environment to run a script with, and a check that all of them and the tree stay as they
    were."""
    folders = {name: tmp_path / name for name in ("home", "tmp", "cwd")}
    for folder in folders.values():
        folder.mkdir()
    # Bytecode is written, and no harness run's display or prefix is there.
    dropped = ("PYTHONDONTWRITEBYTECODE", "DISPLAY", "WINEPREFIX", "OCUTWIN_RUN_DIR")
    env = {k: v for k, v in os.environ.items() if k not in dropped}
    env.update(HOME=str(folders["home"]), TMPDIR=str(folders["tmp"]),
               OCUTWIN_BUILD_ROOT=str(tmp_path / "build"))
    tree = {folder: listing(folder) for folder in TREE}

    def untouched():
        for name, folder in folders.items():
            assert listing(folder) == [], f"{name} not left empty"
        assert not (tmp_path / "build").exists(), "a build folder made"
        for folder, before in tree.items():
            assert listing(folder) == before, f"{folder} changed"

    return env, folders["cwd"], untouched


@pytest.mark.parametrize("script", SCRIPTS)
def test_help_prints_the_usage_and_does_nothing_else(script, scratch):
    env, cwd, untouched = scratch
    done = run(*command_of(script), "--help", env=env, cwd=cwd)
    assert done.returncode == 0, done.stderr
    assert "usage:" in done.stdout.lower()
    untouched()


@pytest.mark.parametrize("script", SCRIPTS)
def test_an_unknown_option_is_refused(script, scratch):
    env, cwd, untouched = scratch
    done = run(*command_of(script), "--no-such-option", env=env, cwd=cwd)
    assert done.returncode == 2, (done.stdout, done.stderr)
    assert "usage:" in done.stderr.lower(), done.stderr
    # argparse names a missing required argument first; the shell scripts name the stranger.
    assert script.endswith(".py") or "no-such-option" in done.stderr, done.stderr
    untouched()


@pytest.mark.parametrize("script, args", [
    ("build.sh", ["no-such-tree"]),
    ("build.sh", ["--target"]),
    ("demo.sh", ["extra"]),
    ("demo.py", []),
    ("soak.sh", ["--minutes"]),
    ("soak.py", ["--minutes", "ten"]),
    ("bench-tick.sh", ["--rounds", "3", "--quick"]),
    ("bench.sh", ["mix"]),
    ("bench-wine.sh", ["--frames", "3"]),
    ("install-deps.sh", ["cmake"]),
    ("wine-harness.sh", ["--arch", "win16", "--", "true"]),
    ("wine-harness.sh", ["--dir"]),
    ("wine-test.sh", ["win16", "x.exe"]),
    ("gbench-release.sh", []),
    ("make-icon.py", ["a.ico", "b.ico"]),
    ("lint.sh", ["--fix"]),
    ("check-release.sh", ["--quick"]),
])
def test_a_wrong_argument_is_refused(script, args, scratch):
    env, cwd, untouched = scratch
    done = run(*command_of(script), *args, env=env, cwd=cwd)
    assert done.returncode == 2, (done.stdout, done.stderr)
    assert done.stderr.strip(), "refused without a word"
    untouched()


# Arguments each script of the harness runs takes without complaint.
HARNESS_SCRIPTS = {"demo.py": ["out"], "soak.py": ["--minutes", "1"],
                   "bench_tick.py": ["--run-dir", "runs", "--floor-exe", "floor"]}


@pytest.mark.parametrize("script", HARNESS_SCRIPTS)
def test_a_python_without_pillow_is_told_what_is_needed(script, scratch):
    # -S: no site packages, as a python3 of its own that comes first on PATH has no Pillow.
    env, cwd, untouched = scratch
    done = run("/usr/bin/python3", "-S", ROOT / "scripts" / script, *HARNESS_SCRIPTS[script],
               env=env, cwd=cwd)
    assert done.returncode == 1, (done.stdout, done.stderr)
    assert "needs Pillow" in done.stderr and "python3-pil" in done.stderr, done.stderr
    untouched()


@pytest.mark.parametrize("script", HARNESS_SCRIPTS)
def test_outside_a_harness_run_no_wine_prefix_is_made(script, scratch):
    env, cwd, untouched = scratch
    done = run(ROOT / "scripts" / script, *HARNESS_SCRIPTS[script], env=env, cwd=cwd)
    assert done.returncode == 1, (done.stdout, done.stderr)
    assert "harness" in done.stderr, done.stderr
    untouched()


def test_build_names_the_valid_trees():
    done = run("bash", "scripts/build.sh", "win23")
    assert done.returncode == 2
    for tree in ("native", "win32", "win64", "win32-clang", "win64-clang", "bench", "fuzz"):
        assert tree in done.stderr


def fake_bin(tmp_path, programs):
    """A PATH folder holding the shell tools the harness uses and the given fake programs."""
    bin_dir = tmp_path / "bin"
    bin_dir.mkdir()
    for tool in ("bash", "sh", "mkdir", "mktemp", "rm", "sed", "tail", "cat", "dirname", "iconv",
                 "printf", "seq", "sleep", "stat", "id", "head", "cp", "mv", "kill", "env",
                 "setsid", "ps", "find", "awk"):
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
    done = run("bash", ROOT / "scripts/wine-harness.sh", "--dir", tmp_path / "runs", "--", "true",
               env=env, timeout=120)
    assert done.returncode != 0
    for text in expected:
        assert text in done.stderr, done.stderr


def private_tmpdir(tmp_path):
    """A TMPDIR of the run's own, not /tmp, and the environment that sets it."""
    tmp = tmp_path / "tmpdir"
    tmp.mkdir()
    return tmp, dict(os.environ, TMPDIR=str(tmp))


def test_a_harness_run_finds_wine_under_tmpdir_and_leaves_it_empty(tmp_path):
    tmp, env = private_tmpdir(tmp_path)
    done = run("bash", ROOT / "scripts/wine-harness.sh", "--dir", tmp_path / "runs", "--",
               "wine", "cmd", "/c", "echo", "inside", env=env, timeout=240)
    assert done.returncode == 0, done.stderr
    assert "inside" in done.stdout
    assert listing(tmp) == []


def test_a_failed_command_keeps_its_run_folder_with_the_registry_but_not_the_prefix(tmp_path):
    tmp, env = private_tmpdir(tmp_path)
    done = run("bash", ROOT / "scripts/wine-harness.sh", "--dir", tmp_path / "runs", "--",
               "sh", "-c", 'echo left >"$OCUTWIN_RUN_DIR/note"; exit 3', env=env, timeout=240)
    assert done.returncode == 3
    assert "the command exited with 3" in done.stderr
    [kept] = (tmp_path / "runs").glob("wine-run.*")
    assert f"run folder kept: {kept}" in done.stderr
    assert (kept / "note").read_text() == "left\n"
    assert (kept / "prefix-registry" / "system.reg").is_file()
    assert not (kept / "prefix").exists()
    assert listing(tmp) == []


def test_a_killed_harness_run_leaves_tmpdir_empty(tmp_path):
    # As ctest's timeout does: the harness and everything in its process group at once, no trap.
    tmp, env = private_tmpdir(tmp_path)
    said = tmp_path / "said"
    harness = subprocess.Popen(
        ["bash", str(ROOT / "scripts/wine-harness.sh"), "--dir", str(tmp_path / "runs"), "--",
         "sh", "-c", 'wine cmd /c echo up >"$0"; sleep 600', str(said)],
        env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        start_new_session=True)
    try:
        deadline = time.monotonic() + 240
        while "up" not in (said.read_text() if said.exists() else ""):
            assert harness.poll() is None and time.monotonic() < deadline, "no Wine process ran"
            time.sleep(0.2)
        assert list(tmp.glob("*/server-*/socket")), listing(tmp)
    finally:
        os.killpg(harness.pid, signal.SIGKILL)
        harness.wait()
    deadline = time.monotonic() + 60
    while listing(tmp) and time.monotonic() < deadline:
        time.sleep(0.2)
    assert listing(tmp) == []
