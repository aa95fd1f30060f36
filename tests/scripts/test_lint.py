"""The lint (scripts/lint.sh) fails on one finding of any of its tools and passes a clean tree:
run in a scratch checkout that holds the script, the project's .clang-format and a few files."""

import shutil
import subprocess
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]

CLEAN = {
    "src/a.cpp": "int twice(int x) {\n    return 2 * x;\n}\n",
    "src/b.h": "#pragma once\n\nint twice(int x);\n",
    "tools/c.sh": '#!/usr/bin/env bash\nset -eu\necho "$1"\n',
    "tools/d.py": "import sys\n\nprint(sys.argv)\n",
    "tools/run": '#!/bin/sh\necho "$@"\n',
}


def checkout(tmp_path, files):
    """A git checkout of the lint script and the given files (untracked: they count too)."""
    (tmp_path / "scripts").mkdir()
    shutil.copy(ROOT / "scripts" / "lint.sh", tmp_path / "scripts" / "lint.sh")
    shutil.copy(ROOT / ".clang-format", tmp_path / ".clang-format")
    for name, text in files.items():
        path = tmp_path / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    subprocess.run(["git", "init", "-q", str(tmp_path)], check=True)
    return tmp_path


def lint(tree):
    return subprocess.run(["bash", "scripts/lint.sh"], cwd=tree, capture_output=True, text=True,
                          timeout=120, stdin=subprocess.DEVNULL)


def test_a_clean_tree_passes(tmp_path):
    done = lint(checkout(tmp_path, CLEAN))
    assert done.returncode == 0, done.stdout + done.stderr
    # The lint script is one of the shell scripts.
    for tool in ("clang-format (2 files)", "shellcheck (3 files)", "pyflakes3 (1 files)"):
        assert f"lint: {tool} clean" in done.stdout


@pytest.mark.parametrize("name, text, tool", [
    ("src/a.cpp", "int twice(int x) { return 2*x; }\n", "clang-format"),
    ("src/b.h", "#pragma once\nint  twice(int x);\n", "clang-format"),
    ("tools/c.sh", "#!/usr/bin/env bash\ncd /tmp\necho $1\n", "shellcheck"),
    ("tools/run", "#!/bin/sh\necho $@\n", "shellcheck"),
    ("tools/d.py", "import os\nimport sys\n\nprint(sys.argv)\n", "pyflakes3"),
], ids=["cpp-layout", "header-layout", "shell-warning", "shell-without-suffix", "unused-import"])
def test_one_finding_fails_the_lint_and_is_shown(tmp_path, name, text, tool):
    done = lint(checkout(tmp_path, dict(CLEAN, **{name: text})))
    assert done.returncode == 1, done.stdout + done.stderr
    assert name in done.stdout + done.stderr
    assert f"lint: findings from {tool}" in done.stderr


def test_an_ignored_file_is_not_checked(tmp_path):
    tree = checkout(tmp_path, dict(CLEAN, **{"build/gen.cpp": "int  x;\n",
                                              ".gitignore": "/build/\n"}))
    done = lint(tree)
    assert done.returncode == 0, done.stdout + done.stderr
