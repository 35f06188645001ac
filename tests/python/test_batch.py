"""Many objects at once: ephemerides() gives each object's rows exactly as
ephemeris() does, in the catalogue's order, whatever the threads and chunks;
a published file's header and blank lines are passed over; a refused line
raises naming it, or is skipped and listed; two threads tabling different
objects at once get the one-thread results."""

import threading

import numpy
import pytest

import catalogue_lines
import mpeph
from mpeph._table import concatenate
from conftest import SAMPLES, sample_line


@pytest.fixture(scope="module")
def lines():
    if not catalogue_lines.ASTEROIDS.exists():
        pytest.skip(catalogue_lines.MISSING)
    return catalogue_lines.mpcorb_lines(60)


def one_by_one(lines, *args, **options):
    return concatenate(
        [mpeph.ephemeris(mpeph.Elements.from_mpc(line), *args, **options) for line in lines])


@pytest.mark.parametrize("threads,chunk", [(1, 2000), (4, 7), (16, 1), (3, 60)])
def test_every_object_as_ephemeris_gives_it(lines, threads, chunk):
    args = ("2022-08-01", "2022-09-01", 3)
    table = mpeph.ephemerides(lines, *args, equinox=2000, threads=threads, chunk=chunk)
    assert table == one_by_one(lines, *args, equinox=2000)
    assert len(table) == len(lines) * 11
    assert list(table["name"][::11]) == [str(k) for k in range(1, 61)]


@pytest.mark.parametrize("threads", [1, 3])
def test_perturbed_objects_sharing_a_threads_planets_give_their_own_tables(threads):
    # The objects of a thread share its planets' places: objects of epochs
    # before, among and after the dates, each integrating over its own span
    # of segments (some filled by objects before it, some not), table as
    # each alone does.
    if not catalogue_lines.ASTEROIDS.exists():
        pytest.skip(catalogue_lines.MISSING)
    objects = catalogue_lines.asteroids()[:36]
    lines = [catalogue_lines._line(k + 1, h, g, mjd + 47.0 * (k % 12 - 6), m, w, node, i, e, a)
             for k, (h, g, mjd, m, w, node, i, e, a) in enumerate(objects)]
    args = ("2022-06-01", "2022-12-01", 9)
    table = mpeph.ephemerides(lines, *args, perturbed=True, threads=threads, chunk=12)
    assert table == one_by_one(lines, *args, perturbed=True)
    assert len(table) == 36 * 21
    assert table != mpeph.ephemerides(lines, *args, threads=threads)  # the pull is in it


def test_a_long_table_in_parts_on_threads_is_the_one_thread_table():
    line = sample_line("06_eros.ELS.IN")
    alone = mpeph.ephemeris(line, "1974-01-01", "1976-01-01", "2h", site="52,0", threads=1)
    assert len(alone) == 8761  # 1974-01-01 plus k times 2 h, 1976-01-01 included
    assert mpeph.ephemeris(line, "1974-01-01", "1976-01-01", "2h", site="52,0",
                           threads=7) == alone
    two = mpeph.ephemerides([("els", line), ("els", line)], "1974-01-01", "1976-01-01", "2h",
                            site="52,0", threads=5)
    assert two == concatenate([alone, alone])


def test_a_published_file_with_its_header(lines, tmp_path):
    path = tmp_path / "MPCORB.DAT"
    body = "\n\n".join(lines[:10]) + "\n"
    path.write_text(catalogue_lines._HEADER + body)
    # A refused line is named as the program names it, by the file and line.
    path.with_name("BAD.DAT").write_text(catalogue_lines._HEADER + lines[0] + "\n" + lines[1][:60])
    with pytest.raises(mpeph.Error, match=r"BAD.DAT line 7, ") as raised:
        mpeph.ephemerides(path.with_name("BAD.DAT"), 2459800.5, 2459802.5, 1)
    assert raised.value.status == 1
    from_file = mpeph.ephemerides(str(path), 2459800.5, 2459802.5, 1)
    assert from_file == mpeph.ephemerides(lines[:10], 2459800.5, 2459802.5, 1)
    with open(path) as file:
        assert mpeph.ephemerides(file, 2459800.5, 2459802.5, 1) == from_file
    chunks = list(mpeph.ephemeris_chunks(path, 2459800.5, 2459802.5, 1, chunk=4))
    assert [len(c) for c in chunks] == [12, 12, 6]


def test_mixed_records_elements_and_els_lines(lines):
    ceres_els = sample_line("01_ceres.ELS.IN")
    records = [lines[0], mpeph.Elements.from_els(ceres_els), ("els", ceres_els), lines[1]]
    table = mpeph.ephemerides(records, "1990-01-01", "1990-01-03", 1)
    parts = [mpeph.ephemeris(mpeph.Elements.from_mpc(lines[0]), "1990-01-01", "1990-01-03", 1),
             mpeph.ephemeris(ceres_els, "1990-01-01", "1990-01-03", 1),
             mpeph.ephemeris(ceres_els, "1990-01-01", "1990-01-03", 1),
             mpeph.ephemeris(mpeph.Elements.from_mpc(lines[1]), "1990-01-01", "1990-01-03", 1)]
    assert table == concatenate(parts)


def test_a_refused_line_raises_naming_it_or_is_skipped(lines):
    bad = lines[:5] + ["garbage"] + lines[5:8] + [lines[8][:40]]
    with pytest.raises(mpeph.Error, match=r"^catalogue line 6, designation \(columns 1-7\)") \
            as raised:
        mpeph.ephemerides(bad, "2022-08-01", "2022-08-03", 1, chunk=3)
    assert raised.value.status == 1
    table = mpeph.ephemerides(bad, "2022-08-01", "2022-08-03", 1, chunk=3, errors="skip")
    assert table == mpeph.ephemerides(lines[:8], "2022-08-01", "2022-08-03", 1)
    assert [(number, status) for number, _, status in table.skipped] == [(6, 1), (10, 1)]


def test_a_row_that_fails_skips_its_object_with_the_programs_words(lines):
    # A hyperbola faster than light: the light time never settles.  A row's
    # failure leaves out the whole object, as the program leaves its table
    # unfinished.
    never = "FASTHYPER  4.16 8910 110000.00  141.94  70.51  0.07  2.0510 4.0E-9"
    records = [lines[0], ("els", never)]
    table = mpeph.ephemerides(records, "1990-01-01", "1990-01-02", 1, errors="skip")
    assert table == mpeph.ephemerides(lines[:1], "1990-01-01", "1990-01-02", 1)
    assert table.skipped == [(2, "catalogue line 2: the orbit solution failed to converge in "
                              "the light-time iteration for the table date 1990 01 01", 3)]


@pytest.mark.parametrize("bad", [
    {"threads": 0}, {"threads": 1.5}, {"threads": True}, {"chunk": 0}, {"errors": "ignore"}])
def test_bad_batch_settings_are_value_errors(lines, bad):
    with pytest.raises(ValueError):
        mpeph.ephemerides(lines[:2], "2022-08-01", "2022-08-03", 1, **bad)


def test_a_record_of_the_wrong_kind_is_a_type_error(lines):
    with pytest.raises(TypeError, match="line 2"):
        mpeph.ephemerides([lines[0], 42], "2022-08-01", "2022-08-03", 1)


def test_two_threads_tabling_different_objects_get_the_one_thread_results():
    samples = [sample_line(name) for name in SAMPLES]
    args = ("1989-10-01", "1990-10-01", 0.5)
    alone = [mpeph.ephemeris(line, *args, equinox=2000) for line in samples]
    texts_alone = [mpeph.table_text(line, *args) for line in samples]
    results = {}

    def work(k):
        for _ in range(3):
            for j in range(k, len(samples), 2):
                results[(j, "rows")] = mpeph.ephemeris(samples[j], *args, equinox=2000)
                results[(j, "text")] = mpeph.table_text(samples[j], *args)

    threads = [threading.Thread(target=work, args=(k,)) for k in range(2)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for j in range(len(samples)):
        assert results[(j, "rows")] == alone[j]
        assert results[(j, "text")] == texts_alone[j]


def test_an_empty_catalogue_is_an_empty_table():
    table = mpeph.ephemerides([], "2022-08-01", "2022-08-03", 1)
    assert len(table) == 0 and table.columns == []
    assert numpy.array_equal(mpeph.ephemerides(["garbage"], "2022-08-01", "2022-08-03", 1,
                                               errors="skip").skipped[0][0], 1)
