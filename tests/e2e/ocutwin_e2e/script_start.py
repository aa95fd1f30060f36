"""The start of a script that drives the programs inside a harness run (scripts/demo.py,
soak.py, bench_tick.py): its arguments first, so that --help and a wrong option touch nothing;
then what it needs, each missing piece named with what to do, before anything starts. Only the
standard library here: this must run under any python3."""

import importlib.util
import sys

from .harness import in_harness


def checked_arguments(parser, started_by):
    """The parsed arguments; exits with a message when Pillow is missing or when the process
    is not inside a harness run (a Wine prefix of its own, not ~/.wine)."""
    args = parser.parse_args()
    name = parser.prog
    if importlib.util.find_spec("PIL") is None:
        sys.exit(f"{name}: needs Pillow, Debian's python3-pil (scripts/install-deps.sh installs "
                 f"it); run it with /usr/bin/python3, not {sys.executable}")
    if not in_harness():
        sys.exit(f"{name}: runs inside a harness run (a display and a Wine prefix of its own); "
                 f"start it with {started_by}")
    return args
