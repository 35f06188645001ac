"""Elements given by keywords are the elements of the catalogue line with
the same values: the same rows and the same classic text, for the lines of
real minor planets and comets; a value the elements cannot take raises
mpeph.Error naming its keyword."""

import gzip
import json
import math
import pathlib
import pickle

import numpy
import pytest

import catalogue_lines
import mpeph
from conftest import sample_line

COMETS = pathlib.Path("/usr/share/kstars/cometels.json.gz")

# (1566) Icarus as MPCORB.DAT publishes it, and its values as keywords.
ICARUS_LINE = ("01566   16.53  0.15 K25BL 153.07893   31.43821   87.95243   22.80320  0.8270057"
               "  0.88054806   1.0780378")
ICARUS = dict(epoch="2025-11-21", M=153.07893, peri=31.43821, node=87.95243, i=22.80320,
              e=0.8270057, a=1.0780378, H=16.53, G=0.15)
# 109P as CometEls.txt publishes it.
SWIFT_TUTTLE_LINE = ("0109P         1992 12 19.8047  0.979463  0.962634  153.2308  139.5093  "
                     "113.3770  20240629   4.0  6.0  109P/Swift-Tuttle")
SWIFT_TUTTLE = dict(T="1992-12-19.8047", q=0.979463, e=0.962634, peri=153.2308, node=139.5093,
                    i=113.3770, epoch="2024-06-29", M1=4.0, n=6.0)

# The tables the two are compared on: (start, stop, step, keywords).
TABLES = [
    ("2025-10-01", "2026-01-10", "5", {}),
    ("1992-11-01", "1993-01-30", "2.5", {"equinox": 2000, "ut": True}),
    ("2025-11-20", "2025-11-22", "6h", {"site": "-33.934,18.477,20"}),
]


def assert_same_tables(given, published):
    for start, stop, step, options in TABLES:
        assert mpeph.table_text(given, start, stop, step, **options) == \
            mpeph.table_text(published, start, stop, step, **options)
        rows = mpeph.ephemeris(given, start, stop, step, **options)
        expected = mpeph.ephemeris(published, start, stop, step, **options)
        assert rows.columns == expected.columns
        for key in rows:
            numpy.testing.assert_array_equal(rows[key], expected[key], err_msg=key)


@pytest.mark.parametrize("designation,values,line", [
    ("(1566) Icarus", ICARUS, ICARUS_LINE),
    ("1566", ICARUS, ICARUS_LINE),
    ("109P/Swift-Tuttle", SWIFT_TUTTLE, SWIFT_TUTTLE_LINE),
])
def test_keywords_are_the_published_line(designation, values, line):
    given = mpeph.Elements(designation, **values)
    published = mpeph.Elements.from_mpc(line)
    assert given.name == published.name
    assert_same_tables(given, published)


def test_the_table_is_the_programs_of_the_line_the_keywords_make(run_program):
    given = mpeph.Elements("(1566) Icarus", **ICARUS)
    program = run_program(given.mpc_line, "--elements", "keywords.txt", "--from", "2025-11-01",
                          "--to", "2025-12-01", "--step", "3", element_file="keywords.txt")
    assert program.status == 0, program.stderr
    text = mpeph.table_text(given, "2025-11-01", "2025-12-01", 3)
    assert text.encode("latin-1") == program.table_file


def test_dates_of_every_kind_give_the_same_elements():
    for epoch in ("2025-11-21", 2461000.5, numpy.datetime64("2025-11-21")):
        given = mpeph.Elements("1566", **dict(ICARUS, epoch=epoch))
        assert given.mpc_line == mpeph.Elements("1566", **ICARUS).mpc_line
    later = mpeph.Elements("109P", **dict(SWIFT_TUTTLE, T=2448976.3047))
    assert later.perihelion_jd == mpeph.Elements.from_mpc(SWIFT_TUTTLE_LINE).perihelion_jd


def test_elements_by_keywords_travel_by_pickle():
    given = mpeph.Elements("(1566) Icarus", **ICARUS)
    again = pickle.loads(pickle.dumps(given))
    assert again.mpc_line == given.mpc_line
    assert mpeph.table_text(again, "2025-11-01", "2025-11-05", 1) == \
        mpeph.table_text(given, "2025-11-01", "2025-11-05", 1)


def _field(line, first, last):
    return float(line[first - 1:last])


def test_real_minor_planets_as_keywords():
    if not catalogue_lines.ASTEROIDS.exists():
        pytest.skip(catalogue_lines.MISSING)
    objects = catalogue_lines.asteroids()
    for k, line in enumerate(catalogue_lines.mpcorb_lines(120)):
        # The values as the line prints them, as one copies them from it.
        values = dict(epoch=objects[k][2] + 2400000.5, H=_field(line, 9, 13),
                      G=_field(line, 15, 19), M=_field(line, 27, 35),
                      peri=_field(line, 38, 46), node=_field(line, 49, 57),
                      i=_field(line, 60, 68), e=_field(line, 71, 79), a=_field(line, 93, 103))
        given = mpeph.Elements(str(k + 1), **values)
        published = mpeph.Elements.from_mpc(line)
        start, stop = values["epoch"] - 20, values["epoch"] + 20
        assert mpeph.table_text(given, start, stop, 10) == \
            mpeph.table_text(published, start, stop, 10), line


def _comet_line(c):
    """The comet's line in the columns of CometEls.txt."""
    number = f"{c['Comet_num']:04d}" if "Comet_num" in c else "    "
    epoch = (f"{c['Epoch_year']:04d}{c['Epoch_month']:02d}{c['Epoch_day']:02d}"
             if "Epoch_year" in c else " " * 8)
    return (f"{number}{c['Orbit_type']}{c.get('Provisional_packed_desig', ''):>7s}  "
            f"{c['Year_of_perihelion']:04d} {c['Month_of_perihelion']:02d} "
            f"{c['Day_of_perihelion']:7.4f} {c['Perihelion_dist']:9.6f}  {c['e']:8.6f}  "
            f"{c['Peri']:8.4f}  {c['Node']:8.4f}  {c['i']:8.4f}  {epoch}  {c['H']:4.1f} "
            f"{c['G']:4.1f}  {c['Designation_and_name']}")


def test_every_comet_of_the_catalogue_as_keywords():
    if not COMETS.exists():
        pytest.skip("kstars-data (/usr/share/kstars/cometels.json.gz) is not installed")
    comets = json.loads(gzip.decompress(COMETS.read_bytes()))
    assert len(comets) > 900
    for c in comets:
        values = dict(T=f"{c['Year_of_perihelion']:04d}-{c['Month_of_perihelion']:02d}-"
                        f"{c['Day_of_perihelion']:07.4f}",
                      q=c["Perihelion_dist"], e=c["e"], peri=c["Peri"], node=c["Node"],
                      i=c["i"], M1=c["H"], n=c["G"])
        if "Epoch_year" in c:
            values["epoch"] = f"{c['Epoch_year']:04d}-{c['Epoch_month']:02d}-{c['Epoch_day']:02d}"
        line = _comet_line(c)
        if c["e"] >= 3.0:  # 2I/Borisov: refused both ways, the program takes e < 3 only
            for make in (lambda: mpeph.Elements(c["Designation_and_name"], **values),
                         lambda: mpeph.Elements.from_mpc(line)):
                with pytest.raises(mpeph.Error, match="e < 3|not included"):
                    make()
            continue
        given = mpeph.Elements(c["Designation_and_name"], **values)
        published = mpeph.Elements.from_mpc(line)
        assert given.name == published.name, line
        t = published.perihelion_jd
        assert mpeph.table_text(given, t - 30, t + 30, 15) == \
            mpeph.table_text(published, t - 30, t + 30, 15), line


def test_a_fragment_of_two_letters_is_its_own_object():
    # 73P-BU as CometEls of 2022 August 24 gives it: "bu" in columns 11-12.
    line = ("0073P     bu  2022 08 24.8786  0.960384  0.666060  199.8749   70.6770   11.0695  "
            "20220824  19.0  4.0  73P-BU/Schwassmann-Wachmann")
    values = dict(T="2022-08-24.8786", q=0.960384, e=0.666060, peri=199.8749, node=70.6770,
                  i=11.0695, epoch="2022-08-24", M1=19.0, n=4.0)
    published = mpeph.Elements.from_mpc(line)
    for designation in ("73P-BU", "73P-BU/Schwassmann-Wachmann"):
        given = mpeph.Elements(designation, **values)
        assert given.mpc_line[:12] == "0073P     bu"
        assert given.name == published.name
        assert mpeph.table_text(given, "2022-08-01", "2022-09-30", 10) == \
            mpeph.table_text(published, "2022-08-01", "2022-09-30", 10)
    assert published.name.strip() == "73P-BU"
    other = mpeph.Elements.from_mpc(line.replace("     bu", "     bv"))
    assert other.name.strip() == "73P-BV"
    whole = mpeph.Elements.from_mpc(line.replace("     bu", "       "))
    assert whole.name.strip() == "73P"
    with pytest.raises(mpeph.Error, match="designation=\"73P-BUV\""):
        mpeph.Elements("73P-BUV", **values)


# Sets that the elements refuse: the keywords changed, the words raised.
REFUSED = [
    ("1566", {"e": 1.2}, "e=1.2: out of range (0 to 1, not included) for an orbit given by a "
                         "and M; give q and T for e of 1 or more"),
    ("1566", {"e": -0.1}, "e=-0.1: out of range (0 to 1, not included)"),
    ("1566", {"e": 0.999999999}, "e=0.999999999: reads as 1 from the line's 9 columns of e"),
    ("1566", {"i": 180.5}, "i=180.5: out of range (0 to 180)"),
    ("1566", {"node": 360}, "node=360: out of range (0 to 360, not included)"),
    ("1566", {"peri": -1}, "peri=-1: out of range (0 to 360, not included)"),
    ("1566", {"M": math.inf}, "M=inf: not a finite number"),
    ("1566", {"H": math.nan}, "H=nan: not a finite number"),
    ("1566", {"G": 1.5}, "G=1.5: out of range (-0.29761 to 1): mpeph's (H, G) law takes no "
                         "other G"),
    ("1566", {"a": 0}, "a=0: must be greater than 0"),
    ("1566", {"a": 1e12}, "a=1e+12: more than the 11 columns of the line's field hold"),
    ("1566", {"epoch": "2025-11-21.5"}, "epoch=\"2025-11-21.5\": not 0h of a day"),
    ("1566", {"epoch": 2461000.0}, "epoch=2461000: not 0h of a day"),
    ("1566", {"epoch": 1e300}, "epoch=1e+300: not a Julian Date of the years 0000 to 9999"),
    ("1566", {"epoch": -1e9}, "epoch=-1e+09: not a Julian Date of the years 0000 to 9999"),
    ("1566", {"epoch": "2025-11-31"}, "epoch=\"2025-11-31\": not a date (YYYY-MM-DD"),
    ("1566", {"epoch": "0999-01-01"}, "epoch=\"0999-01-01\": the line holds the years 1000 to 3599"),
    ("1566", {"a": None}, "missing a: a minor planet's elements are epoch, M, peri, node, i, e, "
                          "a, H (and G); a comet's T, q, e, peri, node, i, M1, n (and epoch)"),
    ("1566", {"epoch": None, "H": None}, "missing epoch, H: "),
    ("1566", {"q": 0.5}, "q of a comet's elements and G, H, M, a of a minor planet's are given: "
                         "a minor planet's elements are"),
    ("1566", {"n": 0.88}, "n of a comet's elements and G, H, M, a of a minor planet's are given "
                          "(n is the comet law's slope: a minor planet's mean motion is Kepler's "
                          "of a): "),
    ("1566", {"M1": 5.0, "M": None, "a": None, "H": None, "G": None, "T": "2025-01-01",
              "q": 1.0}, "missing n: "),
    ("Icarus", {}, "designation=\"Icarus\": not a designation as the MPC writes one"),
    ("1P/Halley", {}, "designation=\"1P/Halley\": a comet's, but the elements are a minor "
                      "planet's (a and M)"),
    ("(1566) Icarus, the near-Earth asteroid with the smallest q", {},
     "designation=\"(1566) Icarus, the near-Earth asteroid with the smallest q\": longer than "
     "the 28 columns of the line's name"),
]
REFUSED_COMETS = [
    ("109P", {"n": 1.5}, "n=1.5: the comet law needs a slope n of 2.0 or more"),
    ("109P", {"n": None}, "missing n: "),
    ("109P", {"e": 3.0}, "e=3: out of range (0 to 3, not included)"),
    ("109P", {"q": -1.0}, "q=-1: must be greater than 0"),
    ("109P", {"q": 1e-9}, "q=1e-09: reads as 0 from the line's columns"),
    ("109P", {"T": "1992-13-01"}, "T=\"1992-13-01\": not a date"),
    ("109P", {"T": math.nan}, "T=nan: not a finite number"),
    ("109P", {"T": 5e9}, "T=5e+09: not a Julian Date of the years 0000 to 9999"),
    ("109P", {"epoch": "2024-06-29T06:00"}, "epoch=\"2024-06-29T06:00\": not 0h of a day"),
    ("(1566) Icarus", {}, "designation=\"(1566) Icarus\": a minor planet's, but the elements are "
                          "a comet's (q and T)"),
]


@pytest.mark.parametrize("designation,change,words",
                         [(d, c, w) for d, c, w in REFUSED] +
                         [(d, dict(c, _comet=True), w) for d, c, w in REFUSED_COMETS])
def test_a_value_the_elements_cannot_take_raises_its_words(designation, change, words):
    change = dict(change)
    values = dict(SWIFT_TUTTLE if change.pop("_comet", False) else ICARUS)
    values.update(change)
    with pytest.raises(mpeph.Error) as raised:
        mpeph.Elements(designation, **values)
    assert str(raised.value).startswith(words)
    assert raised.value.status == 1


def test_wrong_kinds_of_values_and_equinoxes():
    with pytest.raises(TypeError, match="e: str '0.8' is not a number"):
        mpeph.Elements("1566", **dict(ICARUS, e="0.8"))
    with pytest.raises(TypeError, match="designation: int 1566 is not text"):
        mpeph.Elements(1566, **ICARUS)
    with pytest.raises(mpeph.Error, match="equinox='B2000': 'J2000' .* or 'B1950'"):
        mpeph.Elements("1566", equinox="B2000", **ICARUS)
    same = mpeph.Elements("1566", equinox=2000, **ICARUS)
    assert same.mpc_line == mpeph.Elements("1566", **ICARUS).mpc_line


def test_angles_that_round_to_a_full_circle_are_written_as_zero():
    given = mpeph.Elements("1566", **dict(ICARUS, node=359.9999999999))
    assert given.mpc_line == mpeph.Elements("1566", **dict(ICARUS, node=0.0)).mpc_line


# Elements of 1950.0 as the circulars of their time give them, and the
# ELS.IN lines of the samples that hold them: the keywords make the same
# line, field for field.
B1950_SETS = [
    ("1", dict(epoch="1989-10-01", M=287.265, peri=71.238647, node=80.038340, i=10.606514,
               e=0.078, a=2.7685, H=3.32, G=0.11), sample_line("01_ceres.ELS.IN")),
    ("(433) Eros", dict(epoch=2447892.5, M=172.017914, peri=178.843379, node=303.597391,
                        i=10.823466, e=0.22258902, a=1.45794, H=11.16, G=0.46),
     sample_line("06_eros.ELS.IN")),
    # Austin's parabola, with the comet law's slope n = 4 in the slope field.
    ("C/1989 X1", dict(T="1990-04-09.9138", q=0.349428, e=1.0, peri=61.5709, node=75.3043,
                       i=58.9370, M1=6.0, n=4.0, epoch="1990-04-01"),
     sample_line("16_austin_parabolic.ELS.IN")[:82] + " 4.0" +
     sample_line("16_austin_parabolic.ELS.IN")[86:]),
]


def _fields(line):
    """The values of a packed ELS.IN line, field by field."""
    columns = [(0, 5), (5, 10), (10, 20), (20, 30), (30, 40), (40, 49), (49, 59), (59, 70),
               (70, 80), (82, 86), (88, 90), (90, 92), (92, 94)]
    return [line[a:b] if k == 0 else float(line[a:b]) for k, (a, b) in enumerate(columns)]


@pytest.mark.parametrize("designation,values,line", B1950_SETS)
def test_keywords_of_1950_are_the_els_line(run_program, designation, values, line):
    given = mpeph.Elements(designation, equinox="B1950", **values)
    assert given.mpc_line is None
    assert _fields(given.els_line) == _fields(line)
    published = mpeph.Elements.from_els(line)
    assert given.name == published.name
    for start, stop, step, options in [("1989-10-01", "1990-04-30", "5", {}),
                                       ("1990-01-01", "1990-02-01", "1", {"equinox": 2000}),
                                       ("1990-01-01", "1990-03-01", "10", {"perturbed": True})]:
        assert mpeph.table_text(given, start, stop, step, **options) == \
            mpeph.table_text(published, start, stop, step, **options)
    rows = mpeph.ephemeris(given, "1989-10-01", "1990-04-30", 5)
    expected = mpeph.ephemeris(published, "1989-10-01", "1990-04-30", 5)
    for key in rows:
        numpy.testing.assert_array_equal(rows[key], expected[key], err_msg=key)
    program = run_program(given.els_line, "--from", "1989-10-01", "--to", "1990-04-30")
    assert mpeph.table_text(given, "1989-10-01", "1990-04-30").encode() == program.table_file


def test_a_comet_of_1950_without_an_epoch_gets_the_day_of_its_perihelion():
    values = dict(B1950_SETS[2][1])
    del values["epoch"]
    given = mpeph.Elements("C/1989 X1", equinox="B1950", **values)
    assert given.els_line[87:94] == " 900409"
    assert given.perihelion_jd == mpeph.Elements(
        "C/1989 X1", equinox="B1950", **B1950_SETS[2][1]).perihelion_jd


REFUSED_1950 = [
    ("1", {"epoch": "2025-11-21"}, "epoch=\"2025-11-21\": the line holds the years 1900 to 1999"),
    ("1", {"a": 100.0}, "a=100: an ELS.IN line holds a below 100 AU only"),
    ("1", {"H": 1234.5}, "H=1234.5: more than the 5 columns of ELS.IN's field hold"),
    ("1", {"a": 99.99999999}, "a=99.99999999: rounds to 100 in the line's columns: an ELS.IN "
                              "line holds a below 100 AU only"),
    ("1", {"a": 0.001}, "a=0.001: its mean motion of 31167.65"),
    ("1", {"e": 0.999999999}, "e=0.999999999: reads as 1 from the line's 10 columns of e"),
    ("C/1989 X1", {"e": 0.999999999}, "e=0.999999999: reads as 1 from the line's 10 columns of e"),
    ("C/1989 X1", {"e": 0.9, "q": 12.0}, "q=12: an ELS.IN line holds the q of an ellipse below "
                                           "10 AU only"),
    ("C/1989 X1", {"e": 1.2, "q": 100.0}, "q=100: mpeph accepts q < 100 AU only"),
    ("C/1989 X1", {"epoch": "1999-01-01", "T": "1800-01-01"},
     "T=\"1800-01-01\": the 72683 days from T to the epoch are more than the 10 columns of "
     "ELS.IN's field hold: give an epoch nearer T"),
    ("C/1989 X1", {"epoch": None, "T": "2025-01-01"}, "T=\"2025-01-01\": an ELS.IN line holds an "
                                                       "epoch of 1900 to 1999 only"),
]


@pytest.mark.parametrize("designation,change,words", REFUSED_1950)
def test_a_value_an_els_line_cannot_hold_raises_its_words(designation, change, words):
    values = dict(B1950_SETS[2 if designation.startswith("C/") else 0][1])
    values.update(change)
    with pytest.raises(mpeph.Error) as raised:
        mpeph.Elements(designation, equinox="B1950", **values)
    assert str(raised.value).startswith(words)


# A retrograde orbit: Halley's elements of 1950.0 for its perihelion of 1986
# (i = 162.2°). The nine columns of the inclination's F9.6 hold it with one
# decimal less, by its own point, as mpeph-els writes it.
def test_an_inclination_of_100_degrees_or_more_takes_one_decimal_less(run_program):
    halley = mpeph.Elements("1P/Halley", equinox="B1950", T="1986-02-09.43867", q=0.5870992,
                            e=0.9672725, peri=111.84644, node=58.14397, i=162.23932, M1=5.5,
                            n=4.0)
    assert halley.els_line[40:49] == "162.23932"
    assert halley.i == 162.23932
    program = run_program(halley.els_line, "--from", "1986-01-01", "--to", "1986-04-01")
    assert program.status == 0, program.stderr
    assert mpeph.table_text(halley, "1986-01-01", "1986-04-01").encode() == program.table_file
    for i, field in [(100.0, "100.00000"), (179.999999, "180.00000"), (99.9999994, "99.999999")]:
        values = dict(B1950_SETS[0][1], i=i)
        assert mpeph.Elements("1", equinox="B1950", **values).els_line[40:49] == field
