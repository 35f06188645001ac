"""Rows per second from Python: mpeph's module beside PyEphem doing the same.

    make -C . build PRESET=release
    PYTHONPATH=build/release/python /usr/bin/python3 bench/python_bench.py [--quick]

Three measures, each the best of a few repeats of whole-process wall-clock
time (time.perf_counter), on the same machine in the same process:
  one object   the rows of one table of many dates (Ceres, from its
               MPCORB.DAT line, a row every 1/8 day);
  a catalogue  10,000 objects of an MPCORB.DAT (tests/python/catalogue_lines
               writes it from kstars-data's asteroids) over 30 dates, mpeph
               on one thread and on every core, PyEphem on one;
  the pull     2,000 such objects (200 with --quick) over 30 dates under
               the planets' pull (perturbed=True), on one thread and on
               every core, beside the same objects of two-body motion;
  one row      the time of a call that tables one date: the per-call cost.
A PyEphem row is the object's compute() for the date and reading the values
an mpeph row has (astrometric R.A. and Decl., distances from the Earth and
the Sun, elongation, phase angle, magnitude); an mpeph row is a complete
row of `mpeph --format csv` (its motion on the sky included), as numpy
arrays.  Needs python3-ephem and kstars-data; says so and ends without them.
"""

import os
import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "python"))

import numpy  # noqa: E402

import mpeph  # noqa: E402

try:
    import ephem
except ImportError:
    print("python_bench: PyEphem is not installed (Debian: python3-ephem)")
    sys.exit(0)

import catalogue_lines  # noqa: E402

if not catalogue_lines.ASTEROIDS.exists():
    print(f"python_bench: {catalogue_lines.MISSING}")
    sys.exit(0)

QUICK = "--quick" in sys.argv
REPEATS = 1 if QUICK else 3
START_JD = 2459800.5  # 2022-08-09.0, the catalogue's epoch
DUBLIN_JD = 2415020.0  # PyEphem's dates count days from 1899 December 31.5


def best_of(repeats, work):
    """The shortest wall-clock time of `work`, seconds."""
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        work()
        best = min(best, time.perf_counter() - start)
    return best


def packed_epoch(packed):
    """The MPC's packed epoch ("K2289") as PyEphem's date text ("2022/8/9")."""
    digits = "123456789ABCDEFGHIJKLMNOPQRSTUV"
    year = 100 * (18 + "IJK".index(packed[0])) + int(packed[1:3])
    return f"{year}/{digits.index(packed[3]) + 1}/{digits.index(packed[4]) + 1}"


def pyephem_body(line):
    """PyEphem's body of an MPCORB.DAT line, from the same fields."""
    body = ephem.EllipticalBody()
    body._H = float(line[8:13])
    body._G = float(line[14:19])
    body._M = float(line[26:35])
    body._om = float(line[37:46])
    body._Om = float(line[48:57])
    body._inc = float(line[59:68])
    body._e = float(line[70:79])
    body._a = float(line[92:103])
    body._epoch_M = ephem.Date(packed_epoch(line[20:25]))
    body._epoch = "2000"
    return body


def pyephem_rows(body, dates):
    for d in dates:
        body.compute(d)
        (body.a_ra, body.a_dec, body.earth_distance, body.sun_distance, body.elong,
         body.phase, body.mag)


def report(what, rows, seconds):
    print(f"  {what:<38s} {rows:>9d} rows  {seconds:8.3f} s  {rows / seconds:>12,.0f} rows/s")
    return rows / seconds


def one_object():
    rows = 2000 if QUICK else 20000
    line = catalogue_lines.mpcorb_lines(1)[0]
    ceres = mpeph.Elements.from_mpc(line)
    stop = START_JD + (rows - 1) * 0.125
    print(f"one object (Ceres), {rows} dates an eighth of a day apart")
    table = mpeph.ephemeris(ceres, START_JD, stop, 0.125)
    assert len(table) == rows
    ours = report("mpeph.ephemeris, 1 thread", rows, best_of(
        REPEATS, lambda: mpeph.ephemeris(ceres, START_JD, stop, 0.125, threads=1)))
    cores = os.cpu_count()
    every = report(f"mpeph.ephemeris, {cores} threads", rows, best_of(
        REPEATS, lambda: mpeph.ephemeris(ceres, START_JD, stop, 0.125)))
    body = pyephem_body(line)
    dates = [START_JD + k * 0.125 - DUBLIN_JD for k in range(rows)]
    theirs = report("PyEphem compute + values", rows,
                    best_of(REPEATS, lambda: pyephem_rows(body, dates)))
    print(f"  mpeph / PyEphem: {ours / theirs:.1f} times on one thread, "
          f"{every / theirs:.1f} times on {cores} cores")


def catalogue_of(objects, dates, what):
    """The first lines of the catalogue, the last of `dates` days from START_JD,
    and the rows of their table, announced as `what`."""
    lines = catalogue_lines.mpcorb_lines(objects)
    print(f"{what}: {objects} objects of an MPCORB.DAT, {dates} dates a day apart")
    return lines, START_JD + (dates - 1), objects * dates


def catalogue():
    dates = 30
    lines, stop, rows = catalogue_of(1000 if QUICK else 10000, dates, "a catalogue")
    single = report("mpeph.ephemerides, 1 thread", rows, best_of(
        REPEATS, lambda: mpeph.ephemerides(lines, START_JD, stop, 1, threads=1)))
    cores = os.cpu_count()
    every = report(f"mpeph.ephemerides, {cores} threads", rows, best_of(
        REPEATS, lambda: mpeph.ephemerides(lines, START_JD, stop, 1)))
    bodies = [pyephem_body(line) for line in lines]
    day_dates = [START_JD + k - DUBLIN_JD for k in range(dates)]

    def all_bodies():
        for body in bodies:
            pyephem_rows(body, day_dates)

    theirs = report("PyEphem compute + values, 1 thread", rows, best_of(REPEATS, all_bodies))
    print(f"  mpeph / PyEphem: {single / theirs:.1f} times on one thread, "
          f"{every / theirs:.1f} times on {cores} cores")


def perturbed_catalogue():
    lines, stop, rows = catalogue_of(200 if QUICK else 2000, 30, "the planets' pull")
    cores = os.cpu_count()
    for threads in (1, cores):
        report(f"perturbed=True, {threads} thread{'s' if threads > 1 else ''}", rows, best_of(
            REPEATS, lambda: mpeph.ephemerides(lines, START_JD, stop, 1, perturbed=True,
                                               threads=threads)))
    report(f"two-body, {cores} threads", rows, best_of(
        REPEATS, lambda: mpeph.ephemerides(lines, START_JD, stop, 1, threads=cores)))


def one_row():
    calls = 2000 if QUICK else 20000
    line = catalogue_lines.mpcorb_lines(1)[0]
    ceres = mpeph.Elements.from_mpc(line)
    print(f"one row per call, {calls} calls")
    seconds = best_of(REPEATS, lambda: [mpeph.ephemeris(ceres, START_JD, START_JD, 1, threads=1)
                                        for _ in range(calls)])
    print(f"  mpeph.ephemeris of one row: {seconds / calls * 1e6:.1f} microseconds a call")
    body = pyephem_body(line)
    seconds = best_of(REPEATS, lambda: [pyephem_rows(body, [START_JD - DUBLIN_JD])
                                        for _ in range(calls)])
    print(f"  PyEphem of one row:         {seconds / calls * 1e6:.1f} microseconds a call")


if __name__ == "__main__":
    print(f"numpy {numpy.__version__}, PyEphem {ephem.__version__}, {os.cpu_count()} cores")
    one_object()
    catalogue()
    perturbed_catalogue()
    one_row()
