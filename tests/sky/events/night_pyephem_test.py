#!/usr/bin/python3
"""The sunset and sunrise of a night at a site and a minor planet's rising,
transit and setting in it, as mpeph's night finds them (night_events, the
same computations as mpeph --night, in full precision), against PyEphem's
own search (Observer.next_setting, next_rising, next_transit) for the same
orbit, site and air: every moment within 30 seconds.

    night_pyephem_test.py NIGHT_EVENTS SOURCE_DIR
"""
import json
import os
import subprocess
import sys
import tempfile

try:
    import ephem
except ImportError:
    print("skipped: PyEphem (Debian: python3-ephem) is not installed")
    sys.exit(77)

NIGHT_EVENTS, SOURCE = sys.argv[1], sys.argv[2]
TOLERANCE_S = 30.0
DUBLIN_JD = 2415020.0  # PyEphem's dates count days from 1899 December 31, 12h


def element_line(name):
    with open(os.path.join(SOURCE, "examples", name + ".ELS.IN"), "rb") as f:
        return f.readline().decode("ascii").rstrip("\r\n").ljust(94)


def field(line, first, last):
    text = line[first - 1:last].strip()
    return float(text) if text else 0.0


def body_of(line):
    """The packed layout's ellipse as PyEphem's elliptical body: the angles of
    the ecliptic and equinox of 1950.0, the mean anomaly at the epoch."""
    body = ephem.EllipticalBody()
    body._inc = field(line, 41, 49)
    body._Om = field(line, 31, 40)
    body._om = field(line, 21, 30)
    body._a = field(line, 71, 80)
    body._e = field(line, 50, 59)
    body._M = field(line, 11, 20)
    year = 1900 + int(field(line, 89, 90))
    body._epoch_M = ephem.Date("%d/%d/%d" % (year, int(field(line, 91, 92)), int(field(line, 93, 94))))
    body._epoch = ephem.B1950
    body._H = field(line, 6, 10)
    body._G = field(line, 83, 86)
    return body


def events_of(name, night, site, air):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "ELS.IN")
        with open(path, "w") as f:
            f.write(element_line(name) + "\r\n")
        run = subprocess.run([NIGHT_EVENTS, "--elements", path, "--night", night, "--site", site] + air,
                             capture_output=True, text=True, check=True)
    return json.loads(run.stdout)


def date_of(jd):
    return ephem.Date(jd - DUBLIN_JD)


# (object, night, site, mpeph's air, its pressure and temperature): no air,
# and air of four pressures.
CASES = [
    ("01_ceres", "1989-10-20", (28.7606, -17.8816, 2326.0), ["--pressure", "0"], 0.0, 10.0),
    ("01_ceres", "1990-01-15", (-33.934, 18.477, 20.0), ["--pressure", "1010", "--temperature", "10"], 1010.0, 10.0),
    ("01_ceres", "1989-12-20", (51.4779, 0.0, 46.0), ["--pressure", "0"], 0.0, 10.0),
    ("06_eros", "1975-01-20", (51.4779, 0.0, 46.0), ["--pressure", "1000", "--temperature", "-5"], 1000.0, -5.0),
    ("06_eros", "1975-01-20", (-29.2563, -70.7380, 2400.0), ["--pressure", "760", "--temperature", "12"], 760.0, 12.0),
]

failures = []
largest = 0.0
compared = 0
for name, night_date, (lat, lon, height), air, pressure, temperature in CASES:
    ours = events_of(name, night_date, "%r,%r,%r" % (lat, lon, height), air)
    observer = ephem.Observer()
    observer.lat = str(lat)
    observer.lon = str(lon)
    observer.elevation = height
    # The same horizon on both sides: mpeph's almanac refraction at the
    # horizon (34' at 1010 hPa and 10 C, scaled for the air), which PyEphem
    # is given as its horizon with its own refraction off; so the search and
    # the places are compared, not two refraction formulas.
    refraction = 34.0 / 60.0 * pressure / 1010.0 * 283.0 / (273.0 + temperature)
    observer.pressure = 0.0
    observer.temp = temperature
    observer.horizon = ephem.degrees(str(-refraction))
    noon = date_of(ours["noon"])
    body = body_of(element_line(name))
    sun = ephem.Sun()
    checks = [("sunset", ours["sunset"], observer.next_setting(sun, start=noon)),
              ("sunrise", ours["sunrise"], observer.next_rising(sun, start=date_of(ours["sunset"])))]
    for key, search in (("risings", observer.next_rising), ("settings", observer.next_setting),
                        ("transits", observer.next_transit)):
        for jd in ours[key]:
            checks.append((key[:-1], jd, search(body, start=ephem.Date(date_of(jd) - ephem.hour))))
    for what, jd, theirs in checks:
        apart = abs(jd - DUBLIN_JD - float(theirs)) * 86400.0
        largest = max(largest, apart)
        compared += 1
        if apart > TOLERANCE_S:
            failures.append("%s %s %s: mpeph %s, PyEphem %s, %.1f s apart"
                            % (name, night_date, what, date_of(jd), theirs, apart))
print("%d moments; the largest difference from PyEphem: %.1f s" % (compared, largest))
for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures or compared < 15 else 0)
