#!/usr/bin/env python3
"""Compares two builds of the release trees byte for byte and says what differs: every exe and
debug file of win32 and win64, the zips and SHA256SUMS in dist/. For an exe it names the header
fields that differ (time stamp, checksum, the debug link's CRC) and the sections; for a zip the
entries; and it fails when any file holds the absolute path of either build's source or build
folder. With --commit it also checks that every exe's version resource names that commit.

    compare-builds.py [--commit TEXT] FIRST SECOND
        FIRST, SECOND: build roots (each holding win32/, win64/ and dist/)
        --source-dirs DIR...: the source folders of the two builds, looked for in the files

Exit 0 when the builds are the same, 1 with a line per difference otherwise.
"""

import argparse
import hashlib
import struct
import sys
import zipfile
from pathlib import Path

EXES = ["app/ocutwin.exe", "standin/standin.exe"]
TREES = ["win32", "win64"]


def pe_layout(data):
    """Header fields by name with their offsets, and the sections as (name, start, end)."""
    if data[:2] != b"MZ":
        return None
    nt = struct.unpack_from("<I", data, 0x3C)[0]
    if data[nt:nt + 4] != b"PE\0\0":
        return None
    coff = nt + 4
    count, = struct.unpack_from("<H", data, coff + 2)
    symbols, symbol_count = struct.unpack_from("<II", data, coff + 8)
    optional_size, = struct.unpack_from("<H", data, coff + 16)
    optional = coff + 20
    fields = {"COFF time stamp": (coff + 4, 4), "PE checksum": (optional + 64, 4)}
    sections = []
    for i in range(count):
        at = optional + optional_size + 40 * i
        name = data[at:at + 8].rstrip(b"\0").decode("latin-1")
        if name.startswith("/") and name[1:].isdigit() and symbols:
            # A long name, in the string table after the symbols.
            text = symbols + 18 * symbol_count + int(name[1:])
            name = data[text:data.index(b"\0", text)].decode("latin-1")
        size, start = struct.unpack_from("<II", data, at + 16)
        sections.append((name, start, start + size))
    return fields, sections


def describe_pe(a, b):
    """What differs between two PE files, in words."""
    layout = pe_layout(a)
    if layout is None or len(a) != len(b):
        return [f"sizes {len(a)} and {len(b)}" if len(a) != len(b) else "not a PE file"]
    fields, sections = layout
    diff = [i for i in range(len(a)) if a[i] != b[i]]
    said = []
    claimed = set()
    for name, (at, size) in fields.items():
        if any(at <= i < at + size for i in diff):
            said.append(f"{name} {a[at:at + size].hex()} / {b[at:at + size].hex()}")
            claimed.update(range(at, at + size))
    for name, start, end in sections:
        inside = [i for i in diff if start <= i < end and i not in claimed]
        if not inside:
            continue
        claimed.update(inside)
        if name == ".gnu_debuglink":
            said.append("the debug link's CRC (the debug files differ)")
        else:
            said.append(f"{len(inside)} bytes in {name}")
    rest = [i for i in diff if i not in claimed]
    if rest:
        said.append(f"{len(rest)} bytes in the headers, first at {rest[0]:#x}")
    return said


def describe_zip(a_path, b_path):
    def entries(path):
        with zipfile.ZipFile(path) as z:
            return [(i.filename, i.date_time, i.external_attr, i.create_system, i.CRC)
                    for i in z.infolist()]
    a, b = entries(a_path), entries(b_path)
    if [e[0] for e in a] != [e[0] for e in b]:
        return [f"entries {[e[0] for e in a]} / {[e[0] for e in b]}"]
    said = []
    for x, y in zip(a, b):
        for what, i in (("date", 1), ("attributes", 2), ("system", 3), ("content", 4)):
            if x[i] != y[i]:
                said.append(f"{x[0]}: {what} {x[i]} / {y[i]}")
    return said or ["the same entries, other bytes (compression or order)"]


def commit_in(data):
    """The value of the "Commit" string of the version resource, None when there is none."""
    key = "Commit\0".encode("utf-16-le")
    at = data.find(key)
    if at < 0:
        return None
    at += len(key)
    while data[at:at + 2] == b"\0\0":
        at += 2
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[at:end].decode("utf-16-le")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("first", type=Path)
    parser.add_argument("second", type=Path)
    parser.add_argument("--commit", help="the commit every exe's version resource must name")
    parser.add_argument("--source-dirs", nargs="*", default=[], type=Path,
                        help="source folders whose absolute path no file may hold")
    args = parser.parse_args()

    files = [f"{tree}/{exe}{suffix}" for tree in TREES for exe in EXES for suffix in ("", ".debug")]
    sums = args.first / "dist" / "SHA256SUMS"
    if not sums.is_file():
        sys.exit(f"compare-builds: {sums} is missing: package the first build")
    files += ["dist/SHA256SUMS"] + ["dist/" + line.split()[1].lstrip("*")
                                    for line in sums.read_text().splitlines()]
    folders = [p.resolve() for p in (args.first, args.second, *args.source_dirs)]
    paths = sorted({str(p).encode() for p in folders}, key=len, reverse=True)

    problems = []
    for name in files:
        a_path, b_path = args.first / name, args.second / name
        if not a_path.is_file() or not b_path.is_file():
            problems.append(f"{name}: missing in {'the first' if not a_path.is_file() else 'the second'} build")
            continue
        a, b = a_path.read_bytes(), b_path.read_bytes()
        digest = hashlib.sha256(a).hexdigest()[:16]
        if a == b:
            print(f"same   {name} ({len(a)} bytes, sha256 {digest}...)")
        else:
            why = describe_zip(a_path, b_path) if name.endswith(".zip") else describe_pe(a, b)
            count = sum(x != y for x, y in zip(a, b)) + abs(len(a) - len(b))
            problems.append(f"{name}: {count} bytes differ: " + "; ".join(why))
        for data, which in ((a, "first"), (b, "second")):
            for path in paths:
                if path in data:
                    problems.append(f"{name} of the {which} build holds the path {path.decode()}")
                    break
        if args.commit and name.endswith(".exe"):
            for data, which in ((a, "first"), (b, "second")):
                named = commit_in(data)
                if named != args.commit:
                    problems.append(f"{name} of the {which} build names commit {named!r}, "
                                    f"the checkout is at {args.commit!r}: build it again")
    for line in problems:
        print("DIFFERS " + line, file=sys.stderr)
    print(f"compare-builds: {len(files)} files, {len(problems)} differences")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
