"""scripts/package.sh on release trees made of small stand-in files: what the zips hold and how
their entries are dated, ordered and marked, the checksums beside them, and the same bytes from
the same files wherever and whenever they are packed."""

import hashlib
import os
import subprocess
import time
import zipfile
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
VERSION = "1.0.0"


def release_trees(build):
    """A build root whose win32 and win64 trees look built: a cache and the four files."""
    for tree in ("win32", "win64"):
        (build / tree / "app").mkdir(parents=True)
        (build / tree / "standin").mkdir()
        (build / tree / "CMakeCache.txt").write_text(
            f"CMAKE_BUILD_TYPE:STRING=Release\nCMAKE_PROJECT_VERSION:STATIC={VERSION}\n")
        for exe in ("app/ocutwin.exe", "standin/standin.exe"):
            (build / tree / exe).write_bytes(f"{tree} {exe}".encode())
            (build / tree / (exe + ".debug")).write_bytes(f"{tree} {exe} debug".encode())
    return build


def package(build, **env):
    return subprocess.run(["bash", "scripts/package.sh", "--no-build"], cwd=ROOT,
                          capture_output=True, text=True, timeout=120, stdin=subprocess.DEVNULL,
                          env=dict(os.environ, OCUTWIN_BUILD_ROOT=str(build), **env))


def commit_time():
    return int(subprocess.run(["git", "log", "-1", "--format=%ct"], cwd=ROOT, check=True,
                              capture_output=True, text=True).stdout)


def test_every_entry_is_dated_by_the_commit_in_name_order_as_a_plain_file(tmp_path):
    build = release_trees(tmp_path / "build")
    done = package(build)
    assert done.returncode == 0, done.stderr
    # A zip holds two-second steps of local time with no zone; ours is UTC.
    when = time.gmtime(commit_time() - commit_time() % 2)[:6]
    for name in (f"ocutwin-{VERSION}-win32.zip", f"ocutwin-{VERSION}-win64-debug.zip"):
        with zipfile.ZipFile(build / "dist" / name) as z:
            names = [i.filename for i in z.infolist()]
            assert names == sorted(names)
            for info in z.infolist():
                assert info.date_time == when, info.filename
                assert info.external_attr >> 16 == 0o100644, info.filename
                assert info.create_system == 3, info.filename
    with zipfile.ZipFile(build / "dist" / f"ocutwin-{VERSION}-win64.zip") as z:
        folder = f"ocutwin-{VERSION}-win64/"
        assert sorted(z.namelist()) == [folder + n for n in (
            "CHANGELOG.txt", "LICENSE.txt", "README.txt", "ocutwin.exe", "standin.exe",
            "try-standin.cmd")]
        assert z.read(folder + "ocutwin.exe") == b"win64 app/ocutwin.exe"
        readme = z.read(folder + "README.txt")
        assert readme.startswith(b"\xef\xbb\xbf")
        assert b"\r\n" in readme and b"\n" not in readme.replace(b"\r\n", b"")
        text = readme.decode("utf-8-sig")
        for said in ("OLE エラー 800401F3.", "OLE エラー 800401E3.", "は整数ではありません.",
                     "is out of range 0..", '"Unblock"', "Fault offset",
                     "i686-w64-mingw32-addr2line -f -C -i -e ocutwin.exe.debug 0x"):
            assert said in text


def test_sha256sums_checks_every_zip_made(tmp_path):
    build = release_trees(tmp_path / "build")
    assert package(build).returncode == 0
    dist = build / "dist"
    lines = (dist / "SHA256SUMS").read_text().splitlines()
    assert sorted(line.split()[1] for line in lines) == sorted(p.name for p in dist.glob("*.zip"))
    for line in lines:
        digest, name = line.split()
        assert hashlib.sha256((dist / name).read_bytes()).hexdigest() == digest
    done = subprocess.run(["sha256sum", "-c", "SHA256SUMS"], cwd=dist, capture_output=True,
                          text=True)
    assert done.returncode == 0, done.stdout + done.stderr


def test_the_same_files_give_the_same_bytes_wherever_and_whenever_packed(tmp_path):
    first = release_trees(tmp_path / "first")
    second = release_trees(tmp_path / "elsewhere" / "second")
    for path in second.rglob("*"):
        os.utime(path, (1_000_000_000, 1_000_000_000))
    os.chmod(second / "win32" / "app" / "ocutwin.exe", 0o700)
    assert package(first).returncode == 0
    assert package(second).returncode == 0
    for path in sorted((first / "dist").iterdir()):
        assert path.read_bytes() == (second / "dist" / path.name).read_bytes(), path.name


@pytest.mark.parametrize("epoch, expected", [
    ("315532800", (1980, 1, 1, 0, 0, 0)),
    ("1790000000", time.gmtime(1790000000)[:6]),
    ("0", (1980, 1, 1, 0, 0, 0)),
], ids=["the-first-zip-time", "a-later-time", "before-1980-is-1980"])
def test_source_date_epoch_dates_the_entries_when_set(tmp_path, epoch, expected):
    build = release_trees(tmp_path / "build")
    done = package(build, SOURCE_DATE_EPOCH=epoch)
    assert done.returncode == 0, done.stderr
    with zipfile.ZipFile(build / "dist" / f"ocutwin-{VERSION}-win32.zip") as z:
        assert {i.date_time for i in z.infolist()} == {expected}


def test_a_source_date_epoch_that_is_no_number_is_refused(tmp_path):
    build = release_trees(tmp_path / "build")
    done = package(build, SOURCE_DATE_EPOCH="yesterday")
    assert done.returncode == 1
    assert "SOURCE_DATE_EPOCH" in done.stderr
    assert not (build / "dist" / f"ocutwin-{VERSION}-win32.zip").exists()
