"""The observer's sky from Python is the program's: under night, apparent,
pressure and temperature the arrays of ephemeris() and ephemerides() are
the CSV of `mpeph --format csv` with the same options (the sky's columns,
the night's rows and the rows of its events), table_text() is the printed
night byte for byte, and a setting the program refuses raises its words."""

import datetime

import numpy
import pytest

import mpeph
from conftest import SAMPLES, assert_table_is_csv, sample_line

LA_PALMA = "28.7606,-17.8816,2326"

# Nights: (keyword options, the same as command-line options).
NIGHTS = [
    ({"night": "1989-12-20", "site": LA_PALMA}, ["--night", "1989-12-20", "--site", LA_PALMA]),
    ({"night": datetime.date(1990, 1, 15), "site": (-33.934, 18.477, 20), "step": "20m",
      "pressure": 950, "temperature": 25.5, "twilight": "civil", "min_altitude": 20},
     ["--night", "1990-01-15", "--site", "-33.934,18.477,20", "--step", "20m", "--pressure",
      "950", "--temperature", "25.5", "--twilight", "civil", "--min-altitude", "20"]),
    ({"night": numpy.datetime64("1989-12-21"), "site": "78.2232,15.6469,10", "apparent": True,
      "pressure": 0},
     ["--night", "1989-12-21", "--site", "78.2232,15.6469,10", "--apparent", "--pressure", "0"]),
]


# Each sample in the first night; two in each of the others.
NIGHT_CASES = [(sample, 0) for sample in SAMPLES] + [
    ("06_eros.ELS.IN", 1), ("99942_apophis_2029.ELS.IN", 1), ("01_ceres.ELS.IN", 2),
    ("16_austin_parabolic.ELS.IN", 2)]


@pytest.mark.parametrize("sample,night", NIGHT_CASES)
def test_a_nights_arrays_are_the_programs_csv(run_program, sample, night):
    keywords, options = NIGHTS[night]
    line = sample_line(sample)
    rows = run_program(line, "--format", "csv", *options)
    assert rows.status == 0, rows.stderr
    table = mpeph.ephemeris(line, **keywords)
    assert_table_is_csv(table, rows.stdout.decode())
    # The night's rows are the table's and its events'.
    assert set(table["event"]) - {""} <= {"sunset", "sunrise", "dark_start", "dark_end", "rise",
                                          "transit", "set", "well_placed_start",
                                          "well_placed_end"}
    assert numpy.all(numpy.diff(table["jd_ut"]) >= 0)


@pytest.mark.parametrize("keywords,options", NIGHTS)
def test_a_nights_text_is_the_programs(run_program, keywords, options):
    line = sample_line("06_eros.ELS.IN")
    text = run_program(line, *options)
    assert text.status == 0, text.stderr
    assert mpeph.table_text(line, **keywords).encode("latin-1") == text.table_file
    assert mpeph.table_text(line, console=True, **keywords).encode("latin-1") == text.stdout


def test_a_catalogues_night_gives_each_object_its_own_events():
    lines = [sample_line(s) for s in ("01_ceres.ELS.IN", "06_eros.ELS.IN", "16_austin_parabolic.ELS.IN")]
    keywords = {"night": "1989-12-20", "site": LA_PALMA}
    alone = [mpeph.ephemeris(line, **keywords) for line in lines]
    counts = [len(t) for t in alone]
    assert len(set(counts)) > 1, counts  # the events differ from object to object
    together = mpeph.ephemerides([("els", line) for line in lines], threads=3, chunk=2,
                                 **keywords)
    assert together.columns == alone[0].columns
    for key in together.columns:
        expected = numpy.concatenate([t[key] for t in alone])
        if expected.dtype.kind == "f":
            assert numpy.array_equal(together[key], expected, equal_nan=True), key
        else:
            assert list(together[key]) == list(expected), key


def test_the_sky_does_not_change_with_the_threads():
    line = sample_line("06_eros.ELS.IN")
    keywords = {"site": LA_PALMA, "apparent": True, "temperature": 3}
    one = mpeph.ephemeris(line, "1975-01-01", "1975-03-01", "30m", threads=1, **keywords)
    many = mpeph.ephemeris(line, "1975-01-01", "1975-03-01", "30m", threads=4, **keywords)
    assert len(one) > 2048
    for key in one.columns:
        if one[key].dtype.kind == "f":
            assert numpy.array_equal(one[key], many[key], equal_nan=True), key


# Settings the program refuses: the module raises the words of its line.
REFUSED = [
    ({"night": "1989-12-20"}, ["--night", "1989-12-20"]),
    ({"night": "1989-12-32", "site": LA_PALMA}, ["--night", "1989-12-32", "--site", LA_PALMA]),
    ({"night": "2025-06-21", "site": "78.2232,15.6469,10"},
     ["--night", "2025-06-21", "--site", "78.2232,15.6469,10"]),
    ({"start": "1990-01-01", "stop": "1990-01-02", "night": "1989-12-20", "site": LA_PALMA},
     ["--from", "1990-01-01", "--to", "1990-01-02", "--night", "1989-12-20", "--site",
      LA_PALMA]),
    ({"start": "1990-01-01", "stop": "1990-01-02", "pressure": 1300, "site": LA_PALMA},
     ["--from", "1990-01-01", "--to", "1990-01-02", "--pressure", "1300", "--site", LA_PALMA]),
    ({"start": "1990-01-01", "stop": "1990-01-02", "temperature": "warm", "site": LA_PALMA},
     ["--from", "1990-01-01", "--to", "1990-01-02", "--temperature", "warm", "--site",
      LA_PALMA]),
    ({"start": "1990-01-01", "stop": "1990-01-02", "pressure": 900},
     ["--from", "1990-01-01", "--to", "1990-01-02", "--pressure", "900"]),
    ({"start": "1990-01-01", "stop": "1990-01-02", "apparent": True, "equinox": 2000},
     ["--from", "1990-01-01", "--to", "1990-01-02", "--apparent", "--equinox", "2000"]),
    ({"night": "1989-12-20", "site": LA_PALMA, "twilight": "dusk"},
     ["--night", "1989-12-20", "--site", LA_PALMA, "--twilight", "dusk"]),
    ({"start": "1990-01-01", "stop": "1990-01-02", "min_altitude": 20},
     ["--from", "1990-01-01", "--to", "1990-01-02", "--min-altitude", "20"]),
]


@pytest.mark.parametrize("keywords,options", REFUSED)
def test_a_refused_sky_raises_the_programs_words(run_program, keywords, options):
    line = sample_line("01_ceres.ELS.IN")
    program = run_program(line, "--format", "csv", *options)
    assert program.status == 2
    words = program.stderr.decode().strip().removeprefix("mpeph: ")
    for call in (mpeph.ephemeris, mpeph.table_text):
        with pytest.raises(mpeph.Error) as raised:
            call(line, **keywords)
        assert str(raised.value) == words
        assert raised.value.status == 2


@pytest.mark.parametrize("keywords", [
    {"night": 19891220, "site": LA_PALMA},
    {"night": datetime.datetime(1989, 12, 20, 18), "site": LA_PALMA},
    {"night": "1989-12-20", "site": LA_PALMA, "twilight": 12},
    {"start": "1990-01-01", "stop": "1990-01-02", "site": LA_PALMA, "pressure": [900]},
    {"start": "1990-01-01", "stop": "1990-01-02", "apparent": "yes"},
    {"site": LA_PALMA},
])
def test_a_setting_of_the_wrong_kind_is_a_type_error(keywords):
    with pytest.raises(TypeError):
        mpeph.ephemeris(sample_line("01_ceres.ELS.IN"), **keywords)
