"""The rows for programs read as a program reads them: CSV with Python's csv
module, JSON Lines with its json module (the standard library, no parser of
our own), each value compared with the printed table's value of the same run
within the printed rounding (under --apparent the apparent place, under
--night the rows of the table's dates, not those of the night's events), and
the motion with the change of the places from row to row.

    read_rows.py MPEPH EXAMPLES            the sample tables
    read_rows.py MPEPH EXAMPLES --large    one table of 100,000 rows
"""

import csv
import json
import math
import os
import subprocess
import sys
import tempfile

FAILURES = []


def fail(what):
    FAILURES.append(what)
    if len(FAILURES) <= 30:
        print("FAIL:", what, file=sys.stderr)


def not_notes(error_stream):
    """The lines on standard error but the notes (a table far from the epoch
    of its elements), which are no failure."""
    return [line for line in error_stream.splitlines() if not line.startswith(b"mpeph: note: ")]


def run(mpeph, folder, arguments):
    """Runs mpeph in folder; returns its standard output as bytes."""
    done = subprocess.run([mpeph] + arguments, cwd=folder, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    # Notes (a table far from the epoch of its elements) are no failure.
    if done.returncode != 0 or not_notes(done.stderr):
        fail("mpeph %s: status %d, %s" % (" ".join(arguments), done.returncode,
                                           done.stderr.decode(errors="replace")))
    return done.stdout


def read_csv(data):
    text = data.decode("utf-8")
    return list(csv.DictReader(text.splitlines(keepends=True)))


def read_json(data):
    return [json.loads(line) for line in data.decode("utf-8").splitlines()]


def printed_number(text):
    """A printed field's value and half a unit of its last digit; None for a
    blank field or one marked with the overflow mark."""
    text = text.strip()
    if not text or "*" in text:
        return None
    decimals = len(text) - text.index(".") - 1 if "." in text else 0
    return float(text), 0.5 * 10.0 ** -decimals


def classic_rows(table):
    """The printed rows of EPH.OUT: per row the printed values with their
    rounding, by column (1-13 date, 15-22 R.A., 26-33 Decl., 37-42 Delta,
    46-51 r, 55-59 Elong., 63-67 Phase, 72-75 V)."""
    lines = table.decode("latin-1").rstrip("\x1a").split("\r\n")
    rows = []
    for line in lines[2:]:
        if line.startswith("Night of "):
            break  # the lines after a night's rows
        if not line.strip():
            continue
        ra_hours, ra_minutes = line[14:22].split()
        minutes = printed_number(ra_minutes)
        sign = -1.0 if line[25] == "-" else 1.0
        dec_degrees, dec_minutes = line[26:33].split()
        row = {
            "ra_min": (int(ra_hours) * 60.0 + minutes[0], minutes[1]),
            "dec_arcmin": (sign * (int(dec_degrees) * 60.0 + float(dec_minutes)), 0.05),
            "delta_au": printed_number(line[36:42]),
            "r_au": printed_number(line[45:51]),
            "elong_deg": printed_number(line[54:59]),
            "phase_deg": printed_number(line[62:67]),
            "v_mag": printed_number(line[71:75]),
        }
        rows.append(row)
    return rows


# What the printed table's editing may add beyond half its last digit: the
# carries at 59.995 minutes of time and 59.95 minutes of arc, and, near the
# pole, the single-precision half of the shown digit that the right
# ascension's rounding adds.
CARRY = {"ra_min": 0.006, "dec_arcmin": 0.051}


def angle_difference(a, b, circle):
    d = math.fmod(a - b, circle)
    if d > circle / 2:
        d -= circle
    if d < -circle / 2:
        d += circle
    return d


def compare_with_printed(what, printed, rows):
    if len(printed) != len(rows):
        fail("%s: %d printed rows, %d rows for programs" % (what, len(printed), len(rows)))
        return
    for k, (p, r) in enumerate(zip(printed, rows)):
        place = "%s row %d" % (what, k + 1)
        # Under --apparent the printed place is the apparent one.
        ra, dec = ("ra_app_deg", "dec_app_deg") if "ra_app_deg" in r else ("ra_deg", "dec_deg")
        checks = {
            "ra_min": (float(r[ra]) * 4.0, 1440.0),
            "dec_arcmin": (float(r[dec]) * 60.0, None),
        }
        for key, (value, circle) in checks.items():
            shown, half = p[key]
            allowed = half + CARRY[key]
            if half > 0.005 and key == "ra_min":
                allowed = 2 * half + CARRY[key]
            d = angle_difference(value, shown, circle) if circle else value - shown
            if abs(d) > allowed:
                fail("%s %s: %r against the printed %r" % (place, key, value, shown))
        for key in ("delta_au", "r_au", "elong_deg", "phase_deg", "v_mag"):
            if p[key] is None:
                continue  # a place-only row, or a marked field
            shown, half = p[key]
            if r[key] is None or r[key] == "":
                fail("%s %s: empty where the table prints %r" % (place, key, shown))
                continue
            if abs(float(r[key]) - shown) > half + 1e-9:
                fail("%s %s: %r against the printed %r" % (place, key, r[key], shown))


def compare_csv_json(what, csv_rows, json_rows, header):
    if len(csv_rows) != len(json_rows):
        fail("%s: %d CSV rows, %d JSON rows" % (what, len(csv_rows), len(json_rows)))
        return
    for k, (c, j) in enumerate(zip(csv_rows, json_rows)):
        if list(j.keys()) != header:
            fail("%s row %d: JSON keys %r, CSV header %r" % (what, k + 1, list(j.keys()), header))
            return
        for key in header:
            if j[key] is None:
                same = c[key] == "" and key in ("v_mag", "pa_deg", "airmass", "event")
            elif key in ("name", "event") or key.startswith("date_"):
                same = c[key] == j[key]
            else:
                same = float(c[key]) == j[key]
            if not same:
                fail("%s row %d %s: CSV %r, JSON %r" % (what, k + 1, key, c[key], j[key]))


def check_motion(what, rows, step_minutes):
    """The rates against the change of the places from row to row: the
    difference of the rows either side; near the Earth that of the rows one
    and two steps either side, extrapolated to cancel the difference's own
    error."""
    worst = 0.0
    for k in range(2, len(rows) - 2):
        here = rows[k]
        cos_dec = math.cos(math.radians(float(here["dec_deg"])))

        def rates(n):
            a, b = rows[k - n], rows[k + n]
            minutes = 2 * n * step_minutes
            d_ra = angle_difference(float(b["ra_deg"]), float(a["ra_deg"]), 360.0)
            d_dec = float(b["dec_deg"]) - float(a["dec_deg"])
            return d_ra * 3600 * cos_dec / minutes, d_dec * 3600 / minutes

        ra1, dec1 = rates(1)
        if float(here["delta_au"]) < 0.01:
            ra2, dec2 = rates(2)
            ra1, dec1 = (4 * ra1 - ra2) / 3, (4 * dec1 - dec2) / 3
        for key, value in (("ra_rate_arcsec_min", ra1), ("dec_rate_arcsec_min", dec1)):
            d = abs(float(here[key]) - value)
            worst = max(worst, d)
            if d > 0.01:
                fail("%s row %d %s: %r against %r from the places" % (what, k + 1, key, here[key],
                                                                      value))
        rate = math.hypot(float(here["ra_rate_arcsec_min"]), float(here["dec_rate_arcsec_min"]))
        if abs(rate - float(here["rate_arcsec_min"])) > 1e-9 * max(rate, 1.0):
            fail("%s row %d: rate %r, not the root of the two rates" % (what, k + 1,
                                                                       here["rate_arcsec_min"]))
        if rate > 0.1:
            pa = math.degrees(math.atan2(ra1, dec1)) % 360.0
            allowed = math.degrees(math.asin(min(1.0, 0.02 / rate)))
            if abs(angle_difference(float(here["pa_deg"]), pa, 360.0)) > allowed:
                fail("%s row %d pa_deg: %r against %r from the places" % (what, k + 1,
                                                                         here["pa_deg"], pa))
    return worst


SAMPLES = [
    ("Ceres, default", "01_ceres", []),
    ("Vesta, named layout", "04_vesta_named",
     ["--from", "1990-11-01", "--to", "1991-03-01", "--step", "3"]),
    ("Eros near the Earth, J2000", "06_eros",
     ["--from", "1974-12-01", "--to", "1975-02-28", "--step", "1", "--equinox", "2000"]),
    ("parabolic comet, UT", "16_austin_parabolic",
     ["--from", "1990-03-20", "--to", "1990-06-20", "--step", "60h", "--ut"]),
    ("Apophis, geocentric", "99942_apophis_2029",
     ["--from", "2029-04-13T18:00", "--to", "2029-04-14T06:00", "--step", "10m", "--ut"]),
    ("Apophis, Cape Town", "99942_apophis_2029",
     ["--from", "2029-04-13T18:00", "--to", "2029-04-14T06:00", "--step", "10m", "--site",
      "-33.934,18.477,20", "--equinox", "2000"]),
    ("Ceres, apparent places", "01_ceres",
     ["--from", "2024-01-01", "--to", "2024-12-31", "--step", "30", "--apparent"]),
    ("Eros, apparent places from Cape Town", "06_eros",
     ["--from", "1975-01-20", "--to", "1975-01-26", "--step", "12h", "--site",
      "-33.934,18.477,20", "--apparent"]),
    ("Ceres, the night at La Palma", "01_ceres",
     ["--night", "1989-12-20", "--site", "28.7606,-17.8816,2326"]),
]

# Tables of places a short step apart, for the motion.
MOTION = [
    ("Ceres", "01_ceres", 1.0, ["--from", "1989-12-01", "--to", "1989-12-01T02:00"]),
    ("Eros", "06_eros", 1.0, ["--from", "1975-01-23", "--to", "1975-01-23T02:00", "--ut"]),
    ("comet", "16_austin_parabolic", 1.0, ["--from", "1990-04-10", "--to", "1990-04-10T02:00"]),
    ("Apophis", "99942_apophis_2029", 0.5,
     ["--from", "2029-04-13T18:00", "--to", "2029-04-14T06:00", "--ut"]),
    ("Apophis from Cape Town", "99942_apophis_2029", 0.5,
     ["--from", "2029-04-13T18:00", "--to", "2029-04-14T06:00", "--site", "-33.934,18.477,20"]),
]


def samples(mpeph, examples, folder):
    for what, sample, arguments in SAMPLES:
        elements = ["--elements", os.path.join(examples, sample + ".ELS.IN")]
        if not arguments:
            arguments = ["--from", "1989-10-01", "--to", "1990-03-10"]
        run(mpeph, folder, elements + arguments)
        with open(os.path.join(folder, "EPH.OUT"), "rb") as table:
            printed = classic_rows(table.read())
        csv_data = run(mpeph, folder, elements + arguments + ["--format", "csv"])
        with open(os.path.join(folder, "EPH.OUT"), "rb") as table:
            if table.read() != csv_data:
                fail("%s: EPH.OUT does not hold the CSV of the console" % what)
        json_data = run(mpeph, folder, elements + arguments + ["--format", "json"])
        header = next(csv.reader(csv_data.decode("utf-8").splitlines()))
        csv_rows = read_csv(csv_data)
        json_rows = read_json(json_data)
        # The rows of the table's dates; a night's events have rows of their own.
        compare_with_printed(what + " (CSV)", printed,
                             [row for row in csv_rows if not row.get("event")])
        compare_csv_json(what, csv_rows, json_rows, header)
        for k, row in enumerate(csv_rows):
            empty = [key for key, value in row.items()
                     if value == "" and key not in ("pa_deg", "airmass", "event")]
            if empty:
                fail("%s row %d: empty %r" % (what, k + 1, empty))
    for what, sample, step, arguments in MOTION:
        elements = ["--elements", os.path.join(examples, sample + ".ELS.IN")]
        rows = read_csv(run(mpeph, folder, elements + arguments +
                            ["--step", "%gm" % step, "--format", "csv"]))
        worst = check_motion(what, rows, step)
        print("%s: %d rows, rates within %.4f\"/min of the change of the places" %
              (what, len(rows), worst))


def large(mpeph, examples, folder):
    """100,000 rows of Ceres, one every 30 minutes, read whole by csv and json
    (the values against the printed table: the sample tables)."""
    elements = ["--elements", os.path.join(examples, "01_ceres.ELS.IN")]
    arguments = elements + ["--from", "1985-01-01", "--to", "1990-09-15T07:31", "--step", "30m"]
    # The two runs side by side, each in a folder of its own.
    runs = []
    for form in ("csv", "json"):
        where = os.path.join(folder, form)
        os.mkdir(where)
        runs.append(subprocess.Popen([mpeph] + arguments + ["--format", form], cwd=where,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE))
    outputs = []
    for process in runs:
        out, err = process.communicate()
        if process.returncode != 0 or not_notes(err):
            fail("large: status %d, %s" % (process.returncode, err.decode(errors="replace")))
        outputs.append(out)
    csv_rows = read_csv(outputs[0])
    json_rows = read_json(outputs[1])
    if len(csv_rows) != 100000 or len(json_rows) != 100000:
        fail("large: %d CSV rows and %d JSON rows, not 100000" % (len(csv_rows), len(json_rows)))
        return
    header = list(csv_rows[0].keys())
    # CSV against JSON on a sample of the rows (every row: the sample tables).
    compare_csv_json("large", csv_rows[::101], json_rows[::101], header)
    # Every row complete: an empty field only where a value may be missing.
    for k, row in enumerate(csv_rows):
        if any(value == "" for key, value in row.items() if key not in ("v_mag", "pa_deg", "airmass")):
            fail("large row %d: a field is empty" % (k + 1))
    print("large: 100000 rows read by csv and by json")


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    mpeph, examples = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory() as folder:
        if "--large" in sys.argv[3:]:
            large(mpeph, examples, folder)
        else:
            samples(mpeph, examples, folder)
    if FAILURES:
        print("%d failures" % len(FAILURES), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
