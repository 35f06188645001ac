"""Lines of MPCORB.DAT for the tests and benchmarks, written from the
elements of real minor planets that Debian's kstars-data ships
(/usr/share/kstars/asteroids.dat: 7,099 objects of JPL's Small-Body
Database, osculating elements of MJD 59800, 2022 August 9.0 TT, ecliptic
and equinox J2000.0).

Each line is numbered in the order of the file, 1 on (its packed number in
columns 1-5), and carries the object's H, G, epoch, M, omega, Omega, i, e, n
and a in MPCORB.DAT's columns.  More lines than the file has objects repeat
its objects with the mean anomaly advanced by a seeded random angle: other
places on the same orbits.
"""

import json
import math
import pathlib
import random

ASTEROIDS = pathlib.Path("/usr/share/kstars/asteroids.dat")
MISSING = "kstars-data (/usr/share/kstars/asteroids.dat) is not installed"

# The Gaussian gravitational constant in degrees: n = K / a^1.5 degrees a day.
_GAUSS_DEGREES = math.degrees(0.01720209895)
_HEADER = ("MINOR PLANET CENTER ORBIT DATABASE (MPCORB)\n"
           "A test catalogue, written from JPL SBDB elements shipped with kstars-data.\n"
           "\n"
           "Des'n     H     G   Epoch     M        Peri.      Node       Incl.       e"
           "            n           a        Reference #Obs #Opp    Arc    rms  Perts   "
           "Computer\n" + "-" * 202 + "\n")
_MONTHS_AND_DAYS = "123456789ABCDEFGHIJKLMNOPQRSTUV"


def _packed_number(number):
    if number < 100000:
        return f"{number:05d}"
    letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
    return letters[number // 10000 - 10] + f"{number % 10000:04d}"


def _packed_epoch(mjd):
    # MJD 59800 = 2022 August 9; the conversion of a Gregorian day count.
    jd = int(mjd) + 2400001
    a = jd + 32044
    b = (4 * a + 3) // 146097
    c = a - 146097 * b // 4
    d = (4 * c + 3) // 1461
    e = c - 1461 * d // 4
    m = (5 * e + 2) // 153
    day = e - (153 * m + 2) // 5 + 1
    month = m + 3 - 12 * (m // 10)
    year = 100 * b + d - 4800 + m // 10
    return "IJK"[year // 100 - 18] + f"{year % 100:02d}" + _MONTHS_AND_DAYS[month - 1] + \
        _MONTHS_AND_DAYS[day - 1]


def _line(number, h, g, mjd, mean_anomaly, peri, node, incl, e, a):
    n = _GAUSS_DEGREES / a ** 1.5
    return (f"{_packed_number(number):<7s} {h:5.2f} {g:5.2f} {_packed_epoch(mjd)} "
            f"{mean_anomaly % 360.0:9.5f}  {peri:9.5f}  {node:9.5f}  {incl:9.5f}  "
            f"{e:9.7f} {n:11.8f} {a:11.7f}")


def asteroids():
    """The objects of the file: (H, G, epoch MJD, M, omega, Omega, i, e, a)."""
    data = json.loads(ASTEROIDS.read_text())
    names = data["fields"]
    objects = []
    for record in data["data"]:
        row = dict(zip(names, record))
        if any(row[k] is None for k in ("H", "epoch_mjd", "ma", "w", "om", "i", "e", "a")):
            continue
        if float(row["e"]) >= 1.0 or float(row["a"]) <= 0.0:
            continue
        objects.append((float(row["H"]), float(row["G"] or 0.15), float(row["epoch_mjd"]),
                        float(row["ma"]), float(row["w"]), float(row["om"]), float(row["i"]),
                        float(row["e"]), float(row["a"])))
    return objects


def mpcorb_lines(count, seed=1):
    """count lines of MPCORB.DAT, numbered 1 to count (see above)."""
    objects = asteroids()
    shift = random.Random(seed)
    lines = []
    for k in range(count):
        h, g, mjd, mean_anomaly, peri, node, incl, e, a = objects[k % len(objects)]
        if k >= len(objects):
            mean_anomaly += shift.uniform(0.0, 360.0)
        lines.append(_line(k + 1, h, g, mjd, mean_anomaly, peri, node, incl, e, a))
    return lines


def mpcorb_text(count, seed=1):
    """A whole MPCORB.DAT of count objects, its header and all."""
    return _HEADER + "\n".join(mpcorb_lines(count, seed)) + "\n"
