"""The classic text from one call is the program's, byte for byte: the table
file and the console, for the samples under each option, and the words and
status of every end that is not a finished table."""

import numpy
import pytest

import mpeph
from conftest import REQUESTS, SAMPLES, sample_line


@pytest.mark.parametrize("sample", SAMPLES)
@pytest.mark.parametrize("start,stop,step,keywords,options", REQUESTS)
def test_text_is_the_programs(run_program, sample, start, stop, step, keywords, options):
    line = sample_line(sample)
    program = run_program(line, "--from", start, "--to", stop, "--step", step, *options)
    assert program.status == 0, program.stderr
    elements = mpeph.Elements.from_els(line)
    table = mpeph.table_text(elements, start, stop, step, **keywords)
    console = mpeph.table_text(elements, start, stop, step, console=True, **keywords)
    assert table.encode("latin-1") == program.table_file
    assert console.encode("latin-1") == program.stdout


def test_a_step_as_a_number_is_the_steps_text(run_program):
    line = sample_line("01_ceres.ELS.IN")
    program = run_program(line, "--from", "1989-10-01", "--to", "1989-12-01", "--step", "7.25")
    assert mpeph.table_text(line, "1989-10-01", "1989-12-01", 7.25).encode() == program.table_file


def test_a_julian_date_is_the_date_it_names(run_program):
    line = sample_line("06_eros.ELS.IN")
    program = run_program(line, "--from", "1975-01-01T12:00", "--to", "1975-01-11", "--step", "1")
    text = mpeph.table_text(line, 2442414.0, 2442423.5, 1)
    assert text.encode() == program.table_file


# Element lines the program ends on: the exception carries the words of its
# line on standard error and its exit status.
BAD_LINES = [
    "   ",  # a blank line
    "00001 3.32287.265000 71.238647 80.03834010.6065140.078000000.213962312 2.7685000  0.11  891301",
    "VESTA      3.16 901105  152.19  149.94 103.37  7.14  0.0906 2x3607",
    "VESTA      3.16 901105  152.19  449.94 103.37  7.14  0.0906 2.3607",
    "    K25W00A  2025 12  1.0  0.8  0.5  1.0  2.0  3.0  20251201  5.0  4.0  C/2025 W1",
    # control characters in the fields the words quote
    "VESTA      \x00\x00\x00@ 905  152.19  449.94 103.37  7.14  0.0906 2.3607",
    "VESTA      3\x0116 901105  152.19  149.94 103.37  7.14  0.0906 2.3607",
    "VESTA      3.\x8516 901105  152.19  149.94 103.37  7.14  0.0906 2.3607",
]


@pytest.mark.parametrize("line", BAD_LINES)
def test_a_refused_line_raises_the_programs_words(run_program, line):
    program = run_program(line, "--from", "1990-01-01", "--to", "1990-02-01")
    assert program.status != 0
    words = program.stderr.decode().strip().splitlines()[-1].removeprefix("mpeph: ")
    for given in (line, line.encode()):
        with pytest.raises(mpeph.Error) as raised:
            mpeph.Elements.from_els(given)
        assert str(raised.value) == words
        assert raised.value.status == program.status
        assert isinstance(raised.value, ValueError)


ICARUS = ("01566   16.53  0.15 K25BL 153.07893   31.43821   87.95243   22.80320  0.8270057  "
          "0.88054806   1.0780378")
HALE_BOPP = ("    CJ95O010  1997 03 29.6466  0.890662  0.994972  130.4139  282.7613   89.2742  "
             "20220824  -2.0  4.0  C/1995 O1 (Hale-Bopp)")


# Catalogue lines the program refuses, and the object that --object names.
@pytest.mark.parametrize("line,name", [
    (ICARUS[:60], "1566"),                                   # ends before its eccentricity
    (ICARUS.replace("0.8270057", "1.8270057"), "1566"),      # no ellipse
    (ICARUS.replace(" 22.80320", "222.80320"), "1566"),      # an inclination beyond 180
    (HALE_BOPP.replace("0.994972", "3.994972"), "Hale-Bopp"),  # e of 3 or more
])
def test_a_refused_catalogue_line_raises_the_programs_words(run_program, line, name):
    program = run_program(line, "--elements", "catalogue", "--object", name,
                          "--from", "2025-11-01", "--to", "2025-11-02", element_file="catalogue")
    assert program.status == 1
    words = program.stderr.decode().strip().splitlines()[-1].removeprefix("mpeph: ")
    with pytest.raises(mpeph.Error) as raised:
        mpeph.Elements.from_mpc(line)
    assert str(raised.value) == words
    assert raised.value.status == 1


# A catalogue's line where an ELS.IN line is wanted: the program's words, which
# say to convert it with mpeph-els, and what reads it from Python.
@pytest.mark.parametrize("line", [ICARUS, HALE_BOPP])
@pytest.mark.parametrize("call", [
    lambda line: mpeph.Elements.from_els(line),
    lambda line: mpeph.ephemeris(line, "2025-11-01", "2025-11-02"),
    lambda line: mpeph.ephemerides([("els", line)], "2025-11-01", "2025-11-02"),
])
def test_a_catalogue_line_as_an_els_line_names_from_mpc(run_program, line, call):
    program = run_program(line, "--from", "2025-11-01", "--to", "2025-11-02")
    words = program.stderr.decode().strip().splitlines()[-1].removeprefix("mpeph: ")
    assert "convert it with mpeph-els" in words
    with pytest.raises(mpeph.Error) as raised:
        call(line)
    assert str(raised.value).removesuffix(
        "; from Python, mpeph.Elements.from_mpc(line) reads it") in (words, "catalogue line 1: " + words)
    assert str(raised.value).endswith("mpeph.Elements.from_mpc(line) reads it")
    assert raised.value.status == program.status
    mpeph.Elements.from_mpc(line)  # which does


def test_an_els_line_that_is_not_a_catalogues_has_the_programs_words_alone():
    with pytest.raises(mpeph.Error) as raised:
        mpeph.Elements.from_els(BAD_LINES[1])
    assert "from_mpc" not in str(raised.value)


@pytest.mark.parametrize("line,name", [(ICARUS, "1566"), (HALE_BOPP, "C/1995 O1")])
def test_a_catalogue_line_tables_as_the_programs_catalogue(run_program, line, name):
    options = ["--from", "1997-01-01", "--to", "1997-06-01", "--step", "5", "--equinox", "2000"]
    program = run_program(line, "--elements", "catalogue", *options, element_file="catalogue")
    assert program.status == 0, program.stderr
    elements = mpeph.Elements.from_mpc(line)
    assert mpeph.table_text(elements, "1997-01-01", "1997-06-01", 5, equinox=2000).encode() == \
        program.table_file
    assert elements.name.rstrip() == name and elements.els_line is None


def test_no_line_at_all_is_an_empty_element_file():
    with pytest.raises(mpeph.Error, match="^ELS.IN holds no line") as raised:
        mpeph.Elements.from_els("")
    assert raised.value.status == 1


# Options the program refuses: the same words, whatever the Python form.
BAD_OPTIONS = [
    (("1990-02-30", "1990-03-01", 10, {}), ["--from", "1990-02-30", "--to", "1990-03-01"]),
    (("1990-03-01", "1990-02-01", 10, {}), ["--from", "1990-03-01", "--to", "1990-02-01"]),
    (("1990-01-01", "1990-02-01", "0", {}),
     ["--from", "1990-01-01", "--to", "1990-02-01", "--step", "0"]),
    (("1990-01-01", "1990-02-01", "1e-3", {}),
     ["--from", "1990-01-01", "--to", "1990-02-01", "--step", "1e-3"]),
    (("1990-01-01", "1990-02-01", 10, {"equinox": 1975}),
     ["--from", "1990-01-01", "--to", "1990-02-01", "--equinox", "1975"]),
    (("1990-01-01", "1990-02-01", 10, {"site": "91,0"}),
     ["--from", "1990-01-01", "--to", "1990-02-01", "--site", "91,0"]),
    (("0000-01-01", "9999-12-31", "1m", {}),
     ["--from", "0000-01-01", "--to", "9999-12-31", "--step", "1m"]),
]


@pytest.mark.parametrize("call,options", BAD_OPTIONS)
def test_a_refused_option_raises_the_programs_words(run_program, call, options):
    line = sample_line("01_ceres.ELS.IN")
    program = run_program(line, *options)
    assert program.status == 2
    words = program.stderr.decode().strip().removeprefix("mpeph: ")
    start, stop, step, keywords = call
    with pytest.raises(mpeph.Error) as raised:
        mpeph.table_text(line, start, stop, step, **keywords)
    assert str(raised.value) == words
    assert raised.value.status == 2


# A table that ends in a row: the words of the row's failure, from the text
# and from the rows alike.
def test_a_row_that_fails_raises_the_programs_words(run_program):
    line = "FASTHYPER  4.16 8910 110000.00  141.94  70.51  0.07  2.0510 4.0E-9"
    options = ["--from", "1989-10-01", "--to", "1990-03-01", "--step", "0.5"]
    classic = run_program(line, *options)
    rows = run_program(line, "--format", "csv", *options)
    assert classic.status == 3 and rows.status == 3
    for program, call in ((classic, mpeph.table_text), (rows, mpeph.ephemeris)):
        words = program.stderr.decode().strip().splitlines()[-1].removeprefix("mpeph: ")
        with pytest.raises(mpeph.Error) as raised:
            call(line, "1989-10-01", "1990-03-01", 0.5)
        assert str(raised.value) == words
        assert raised.value.status == 3


def test_a_magnitude_law_that_fails_ends_the_text_and_empties_v_in_the_rows(run_program):
    line = "0000110.00100.000000  0.000000  0.000000 0.0000000.000000002.787710000 0.5000000   1.0  900101"
    classic = run_program(line, "--from", "1990-01-01", "--to", "1990-01-01")
    assert classic.status == 2
    with pytest.raises(mpeph.Error) as raised:
        mpeph.table_text(line, "1990-01-01", "1990-01-01")
    assert str(raised.value) == classic.stderr.decode().strip().removeprefix("mpeph: ")
    rows = run_program(line, "--format", "csv", "--from", "1990-01-01", "--to", "1990-01-01")
    assert rows.status == 0
    table = mpeph.ephemeris(line, "1990-01-01", "1990-01-01")
    v_field = rows.stdout.decode().splitlines()[1].split(",")[table.columns.index("v_mag")]
    assert v_field == "" and numpy.isnan(table["v_mag"][0])


def test_the_planets_pull_is_the_programs_printed_table(run_program):
    line = sample_line("01_ceres.ELS.IN")
    options = ["--from", "1989-10-01", "--to", "1990-01-01", "--step", "10", "--perturbed"]
    program = run_program(line, *options)
    assert program.status == 0, program.stderr
    text = mpeph.table_text(line, "1989-10-01", "1990-01-01", 10, perturbed=True)
    assert text.encode() == program.table_file
    assert text != mpeph.table_text(line, "1989-10-01", "1990-01-01", 10)
