"""Dates, steps, equinox and site in every Python form name what their text
names; what is no such value raises, never crashes."""

import datetime

import numpy
import pytest

import mpeph
from conftest import sample_line

CERES = sample_line("01_ceres.ELS.IN")


def text(start, stop, step, **options):
    return mpeph.table_text(CERES, start, stop, step, **options)


# Each form of the same dates gives the same table as their text.
SAME_DATES = [
    ("2447800.5", 2447800.5, 2447820.5),
    ("numpy.datetime64", numpy.datetime64("1989-10-01"), numpy.datetime64("1989-10-21T00:00")),
    ("datetime64[ns]", numpy.datetime64("1989-10-01", "ns"), numpy.datetime64("1989-10-21", "ns")),
    ("datetime", datetime.datetime(1989, 10, 1), datetime.datetime(1989, 10, 21)),
    ("aware datetime",
     datetime.datetime(1989, 10, 1, 2, tzinfo=datetime.timezone(datetime.timedelta(hours=2))),
     datetime.datetime(1989, 10, 21, tzinfo=datetime.timezone.utc)),
    ("date", datetime.date(1989, 10, 1), datetime.date(1989, 10, 21)),
    ("numpy.float64", numpy.float64(2447800.5), numpy.int64(2447820) + 0.5),
]


@pytest.mark.parametrize("form,start,stop", SAME_DATES, ids=[c[0] for c in SAME_DATES])
def test_every_form_of_a_date_is_the_date_its_text_names(form, start, stop):
    assert text(start, stop, 5) == text("1989-10-01", "1989-10-21", "5")


@pytest.mark.parametrize("step", [0.25, "6h", "360m", numpy.timedelta64(6, "h"),
                                  datetime.timedelta(hours=6), numpy.float32(0.25)])
def test_every_form_of_a_step_is_the_step_its_text_names(step):
    assert text("1989-10-01", "1989-10-03", step) == text("1989-10-01", "1989-10-03", "0.25")


def test_site_as_a_tuple_is_the_site_its_text_names():
    by_text = text("1989-10-01", "1989-10-03", 1, site="-33.934,18.477,20")
    assert text("1989-10-01", "1989-10-03", 1, site=(-33.934, 18.477, 20)) == by_text
    assert text("1989-10-01", "1989-10-03", 1, site=[-33.934, 18.477, 20.0]) == by_text


def test_equinox_as_a_number_or_text():
    assert text("1989-10-01", "1989-10-03", 1, equinox=2000) == text(
        "1989-10-01", "1989-10-03", 1, equinox="2000")
    assert "(2000)" in text("1989-10-01", "1989-10-03", 1, equinox=2000.0)


# Julian Dates the program's dates cannot be: refused in its manner.
@pytest.mark.parametrize("start,stop,words", [
    (float("nan"), 2447820.5, r'^--from "nan": not a Julian Date of the years 0000 to 9999$'),
    (2447800.5, float("inf"), r'^--to "inf": not a Julian Date of the years 0000 to 9999$'),
    (1e300, 1e300, r'^--from "1e\+300": not a Julian Date of the years 0000 to 9999$'),
    (-2.5e-7, 2447800.5, r'^--from "-2.5e-07": not a Julian Date of the years 0000 to 9999$'),
    (1721057.0, 1721058.5, r'^--from "1721057": not a Julian Date of the years 0000 to 9999$'),
    (2447820.5, 2447800.5, r'^--from "2447820.5" is after --to "2447800.5"$'),
    (2447800.5, "1989-09-01", r'^--from "2447800.5" is after --to "1989-09-01"$'),
    (1721057.5, 5373484.0, r'^--step "0.0001": the table would have more than 10000000 rows$'),
])
def test_a_julian_date_out_of_reach_is_refused(start, stop, words):
    step = 0.0001 if stop == 5373484.0 else 1
    with pytest.raises(mpeph.Error, match=words) as raised:
        text(start, stop, step)
    assert raised.value.status == 2


def test_the_first_and_last_julian_dates_of_the_years_0000_to_9999():
    assert text(1721057.5, 1721058.5, 1).count("\r\n") == 4
    assert text(5373483.5, 5373484.0, 0.25).startswith("00001")


def test_no_step_is_the_programs_step():
    # The program's default: 10 days (a night's: 10 minutes).
    assert text("1989-10-01", "1989-12-01", None) == text("1989-10-01", "1989-12-01", 10)


def test_not_a_time_is_refused():
    with pytest.raises(ValueError, match="NaT"):
        text(numpy.datetime64("NaT"), 2447820.5, 1)


@pytest.mark.parametrize("call", [
    lambda: text(None, "1989-10-21", 1),
    lambda: text(True, "1989-10-21", 1),
    lambda: text("1989-10-01", b"1989-10-21", 1),
    lambda: text("1989-10-01", "1989-10-21", [1]),
    lambda: text("1989-10-01", "1989-10-21", 1, equinox=None),
    lambda: text("1989-10-01", "1989-10-21", 1, site=(1, "2")),
    lambda: text("1989-10-01", "1989-10-21", 1, site=object()),
    lambda: mpeph.table_text(42, "1989-10-01", "1989-10-21", 1),
    lambda: mpeph.Elements.from_els(["00001"]),
])
def test_a_value_of_the_wrong_kind_is_a_type_error(call):
    with pytest.raises(TypeError):
        call()
