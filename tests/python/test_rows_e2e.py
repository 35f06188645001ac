"""The arrays of ephemeris() and ephemerides() are the program's CSV: the
same columns in the same order, the same dates and names, every number the
double the CSV's digits give, an empty field NaN; for the samples under each
option and for random catalogue lines (mpeph --elements FILE)."""

import random

import numpy
import pytest

import catalogue_lines
import mpeph
from conftest import EXAMPLES, REQUESTS, SAMPLES, assert_table_is_csv, sample_line


@pytest.mark.parametrize("sample", SAMPLES)
@pytest.mark.parametrize("start,stop,step,keywords,options", REQUESTS)
def test_arrays_are_the_programs_csv(run_program, sample, start, stop, step, keywords, options):
    line = sample_line(sample)
    program = run_program(line, "--format", "csv", "--from", start, "--to", stop, "--step",
                          step, *options)
    assert program.status == 0, program.stderr
    assert_table_is_csv(mpeph.ephemeris(line, start, stop, step, **keywords),
                        program.stdout.decode())


PERTURBED = ["--from", "1989-12-01", "--to", "1990-01-15", "--step", "5", "--perturbed"]


@pytest.mark.parametrize("sample", [s for s in SAMPLES if s != "99942_apophis_2029.ELS.IN"])
@pytest.mark.parametrize("keywords,options", [
    ({}, []),
    ({"equinox": 2000, "site": "-33.934,18.477,20"}, ["--equinox", "2000", "--site",
                                                      "-33.934,18.477,20"]),
])
def test_the_planets_pull_is_the_programs_csv(run_program, sample, keywords, options):
    line = sample_line(sample)
    program = run_program(line, "--format", "csv", *PERTURBED, *options)
    assert program.status == 0, program.stderr
    table = mpeph.ephemeris(line, "1989-12-01", "1990-01-15", 5, perturbed=True, **keywords)
    assert_table_is_csv(table, program.stdout.decode())
    assert not numpy.array_equal(table["ra_deg"],
                                 mpeph.ephemeris(line, "1989-12-01", "1990-01-15", 5,
                                                 **keywords)["ra_deg"])
    # Many objects at once integrate each as one object alone.
    together = mpeph.ephemerides([mpeph.Elements.from_els(line)] * 5, "1989-12-01", "1990-01-15", 5, perturbed=True,
                                 threads=3, **keywords)
    assert numpy.array_equal(together["ra_rate_arcsec_min"],
                             numpy.tile(table["ra_rate_arcsec_min"], 5))


def test_a_catalogue_line_under_the_planets_pull_is_the_programs_csv(run_program):
    path = EXAMPLES / "99942_apophis_2017.txt"
    options = ["--from", "2029-04-13T20:00", "--to", "2029-04-14T04:00", "--step", "1h", "--ut",
               "--equinox", "2000", "--perturbed"]
    program = run_program(path.read_text(), "--elements", "ELS.IN", "--format", "csv", *options)
    assert program.status == 0, program.stderr
    lines = [l for l in path.read_text().splitlines() if l.strip()]
    table = mpeph.ephemeris(mpeph.Elements.from_mpc(lines[-1]), "2029-04-13T20:00",
                            "2029-04-14T04:00", "1h", ut=True, equinox=2000, perturbed=True)
    assert_table_is_csv(table, program.stdout.decode())


@pytest.mark.parametrize("line,start,stop,options", [
    # A line moved to its epoch by two-body motion does not osculate there.
    (sample_line("99942_apophis_2029.ELS.IN"), "1989-12-01", "1990-01-15", []),
    # The dates lie beyond the years of the planets' theories, as text and
    # as Julian Dates.
    (sample_line("01_ceres.ELS.IN"), "2200-12-01", "2201-01-15", []),
    (sample_line("01_ceres.ELS.IN"), 2524958.5, 2525003.5, ["2200-12-01", "2201-01-15"]),
])
def test_the_planets_pull_refuses_as_the_program_does(run_program, line, start, stop, options):
    dates = options or [start, stop]
    program = run_program(line, "--format", "csv", "--from", dates[0], "--to", dates[1],
                          "--perturbed")
    assert program.status != 0
    with pytest.raises(mpeph.Error) as raised:
        mpeph.ephemeris(line, start, stop, perturbed=True)
    assert str(raised.value) == program.stderr.decode().strip().removeprefix("mpeph: ")
    assert raised.value.status == program.status


def program_catalogue(run_program, mpc_lines, *options):
    """What `mpeph --elements FILE --format csv ...` writes for each line."""
    texts = []
    for line in mpc_lines:
        program = run_program(line, "--elements", "ELS.IN", "--format", "csv", *options)
        assert program.status == 0, program.stderr
        texts.append(program.stdout.decode())
    return texts


@pytest.fixture
def catalogue():
    if not catalogue_lines.ASTEROIDS.exists():
        pytest.skip(catalogue_lines.MISSING)
    lines = catalogue_lines.mpcorb_lines(7098)
    return random.Random(31).sample(lines, 12)


def test_random_catalogue_lines_are_the_programs_csv(run_program, catalogue):
    options = ["--from", "2022-08-01", "--to", "2022-10-01", "--step", "7.5", "--equinox", "2000"]
    expected = program_catalogue(run_program, catalogue, *options)
    for line, text in zip(catalogue, expected):
        table = mpeph.ephemeris(mpeph.Elements.from_mpc(line), "2022-08-01", "2022-10-01", 7.5,
                                equinox=2000)
        assert_table_is_csv(table, text)
    together = mpeph.ephemerides(catalogue, "2022-08-01", "2022-10-01", 7.5, equinox=2000,
                                 threads=3, chunk=5)
    assert_table_is_csv(together, expected[0] + "".join(t.split("\n", 1)[1] for t in expected[1:]))


def test_one_row_and_a_table_that_ends_on_its_last_date():
    one = mpeph.ephemeris(sample_line("01_ceres.ELS.IN"), "1990-01-01", "1990-01-01", 10)
    assert len(one) == 1 and one["jd_tt"][0] == 2447892.5
    ten = mpeph.ephemeris(sample_line("01_ceres.ELS.IN"), 2447892.5, 2447902.5, 1)
    assert list(ten["jd_tt"]) == [2447892.5 + k for k in range(11)]


def test_a_dataframe_when_asked():
    pandas = pytest.importorskip("pandas", reason="pandas is not installed (python3-pandas)")
    frame = mpeph.ephemeris(sample_line("06_eros.ELS.IN"), "1975-01-01", "1975-01-05", 1,
                            dataframe=True)
    assert isinstance(frame, pandas.DataFrame)
    table = mpeph.ephemeris(sample_line("06_eros.ELS.IN"), "1975-01-01", "1975-01-05", 1)
    assert list(frame.columns) == table.columns
    assert numpy.array_equal(frame["ra_deg"].to_numpy(), table["ra_deg"])
