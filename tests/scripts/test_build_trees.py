"""The build trees have one definition, the presets: scripts/build.sh builds the presets of this
system and no other, each where OCUTWIN_BUILD_ROOT says, with the settings the preset gives."""

import os
import re
import subprocess
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]


def run(*args, env=None, timeout=300):
    return subprocess.run([str(a) for a in args], cwd=ROOT, capture_output=True, text=True,
                          env=env, timeout=timeout, stdin=subprocess.DEVNULL)


def preset_names(kind):
    done = run("cmake", f"--list-presets={kind}")
    assert done.returncode == 0, done.stderr
    return re.findall(r'^  "([^"]+)"', done.stdout, re.M)


def test_build_lists_the_presets_of_this_system_and_those_only():
    configure, build = preset_names("configure"), preset_names("build")
    assert configure == build
    assert {"native", "win32", "win64", "win32-clang", "fuzz"} <= set(configure)
    assert not [name for name in configure if name.startswith("mingw-")], "Windows-only shown"
    listed = run("bash", "scripts/build.sh", "--help").stdout
    trees = re.findall(r"^  (\S+)  ", listed.split("Trees")[1], re.M)
    assert trees == configure


def built(tree, root):
    env = dict(os.environ, OCUTWIN_BUILD_ROOT=str(root), OCUTWIN_JOBS="2")
    done = run("bash", "scripts/build.sh", "--target", "toolkit_core", tree, env=env)
    assert done.returncode == 0, done.stdout + done.stderr
    return root / tree


@pytest.mark.parametrize("tree", ["win32-clang", "win64-clang"])
def test_the_clang_trees_treat_warnings_as_errors(tree, tmp_path):
    cache = (built(tree, tmp_path / "trees") / "CMakeCache.txt").read_text()
    assert "OCUTWIN_WERROR:BOOL=ON" in cache


def test_a_tree_lies_in_the_build_root_and_is_built_there(tmp_path):
    where = built("native", tmp_path / "trees")
    assert (where / "toolkit" / "libtoolkit_core.a").is_file()
    assert f"CMAKE_CACHEFILE_DIR:INTERNAL={where}" in (where / "CMakeCache.txt").read_text()
