"""Shared fixtures of the module's tests: the sample element files and the
mpeph program of the same build, run as a user runs it."""

import csv
import io
import math
import os
import pathlib
import subprocess

import numpy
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
    ("1990-01-01", "1990-01-02", "3h",
     {"site": (-33.934, 18.477, 20), "apparent": True, "pressure": 700, "temperature": -5.5},
     ["--site", "-33.934,18.477,20", "--apparent", "--pressure", "700", "--temperature", "-5.5"]),
    ("1990-01-01", "1990-01-03", "12h", {"apparent": True, "equinox": 1950}, ["--apparent"]),
]


def csv_columns(text):
    """The CSV's columns: name -> list of its fields as text."""
    rows = list(csv.reader(io.StringIO(text)))
    return {key: [row[k] for row in rows[1:]] for k, key in enumerate(rows[0])}


def assert_table_is_csv(table, text):
    """The table's columns are the CSV's: the same names in the same order,
    every number the double the field's digits give (NaN for an empty
    field), every text the field's."""
    expected = csv_columns(text)
    assert table.columns == list(expected)
    for key, fields in expected.items():
        values = table[key]
        assert len(values) == len(fields), key
        if values.dtype.kind == "f":
            want = numpy.array([float(f) if f else math.nan for f in fields])
            assert numpy.array_equal(values, want, equal_nan=True), key
        else:
            assert list(values) == fields, key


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
