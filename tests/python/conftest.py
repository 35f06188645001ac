"""Shared fixtures of the module's tests: the sample element files and the
mpeph program of the same build, run as a user runs it."""

import os
import pathlib
import subprocess

import pytest

SOURCE = pathlib.Path(os.environ.get("MPEPH_SOURCE", pathlib.Path(__file__).parents[2]))
EXAMPLES = SOURCE / "examples"
SAMPLES = sorted(p.name for p in EXAMPLES.glob("*.ELS.IN"))

# The tables that both the text and the rows are compared on:
# (start, stop, step, keyword options, the same as command-line options)
REQUESTS = [
    ("1989-10-01", "1990-03-10", "10", {}, []),
    ("1990-01-01", "1990-02-01", "2.5", {"equinox": 2000}, ["--equinox", "2000"]),
    ("1990-01-01T06:00", "1990-01-03", "6h", {"ut": True}, ["--ut"]),
    ("1990-01-01", "1990-01-02", "90m", {"site": "-33.934,18.477,20"},
     ["--site", "-33.934,18.477,20"]),
    ("1582-10-01", "1582-10-20", "3", {"equinox": "2000", "ut": True},
     ["--equinox", "2000", "--ut"]),
]


def sample_line(name):
    """The first line of a sample element file of examples/."""
    return (EXAMPLES / name).read_text().splitlines()[0]


class ProgramRun:
    """What one run of the mpeph program left: its table file, standard
    output, standard error and exit status."""

    def __init__(self, table_file, stdout, stderr, status):
        self.table_file = table_file
        self.stdout = stdout
        self.stderr = stderr
        self.status = status


@pytest.fixture
def run_program(tmp_path):
    """Runs the build's mpeph on an element line with command-line options,
    in a fresh folder, without a console to answer."""
    program = pathlib.Path(os.environ["MPEPH_BIN"]) / "mpeph"

    def run(element_line, *options, element_file="ELS.IN"):
        (tmp_path / element_file).write_text(element_line + "\r\n")
        table = tmp_path / "EPH.OUT"
        if table.exists():
            table.unlink()
        # The program carries its own sanitizer runtime, if any: not the one
        # preloaded into the interpreter under test.
        environment = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
        done = subprocess.run([str(program), *options], cwd=tmp_path, stdin=subprocess.DEVNULL,
                              capture_output=True, check=False, env=environment)
        table_bytes = table.read_bytes() if table.exists() else b""
        return ProgramRun(table_bytes, done.stdout, done.stderr, done.returncode)

    return run
