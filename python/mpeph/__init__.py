"""mpeph: the ephemeris of a minor planet or comet, from Python.

The same computation as the mpeph program, from the same compiled libraries:
right ascension and declination (mean equator and equinox of 1950.0, or
J2000.0), the distances from the Earth and the Sun, elongation, phase angle,
visual magnitude and the motion on the sky, for a series of dates.

    import mpeph
    icarus = mpeph.Elements.from_mpc(line_of_mpcorb_dat)
    icarus = mpeph.Elements("(1566) Icarus", epoch="2025-11-21", M=153.07893,
                            peri=31.43821, node=87.95243, i=22.80320,
                            e=0.8270057, a=1.0780378, H=16.53, G=0.15)  # by keywords
    table = mpeph.ephemeris(icarus, "2025-11-01", "2025-12-01", 5, equinox=2000)
    table["ra_deg"], table["v_mag"]          # numpy arrays, a value per row
    mpeph.table_text(icarus, "2025-11-01", "2025-12-01", 5)   # the classic table

Elements come from a line of ELS.IN (Elements.from_els), of MPCORB.DAT or
CometEls.txt (Elements.from_mpc), or from keyword values (Elements(...):
a minor planet's epoch, M, peri, node, i, e, a, H and G, or a comet's T, q,
e, peri, node, i, M1 and n: J2000.0 ecliptic as catalogues give them, or
with equinox="B1950" of 1950.0).
ephemeris() gives the rows of `mpeph --format csv` as numpy arrays named as
its columns (mpeph.Table; a pandas DataFrame with dataframe=True);
table_text() the classic table byte for byte; ephemerides() the rows of a
whole catalogue (MPCORB.DAT as published, or a list of lines) on every core,
in chunks; dask_ephemerides() the same spread over a Dask cluster.

The observer's sky is asked for as the program asks for it: site= (the
sky's columns: altitude, azimuth, hour angle, air mass, the Sun's and the
Moon's altitude, the Moon's distance and illumination), pressure= and
temperature= (the air), apparent=True (the place of date), night= (a
night's rows and its events, with min_altitude= and twilight=).

Dates are text in the program's date grammar ("2025-11-01",
"2025-11-01.5", "2025-11-01T18:00"; Julian calendar before 1582-10-15),
Julian Dates (numbers), numpy.datetime64 or datetime values (proleptic
Gregorian, as numpy's are).  A request the program would refuse raises
mpeph.Error (a ValueError) with the program's words; nothing is printed.
Ctrl-C stops a long table within moments with KeyboardInterrupt, its
threads stopped and joined (a call made from the main thread, where Python
handles its signals).
"""

import os

import numpy

from . import _arguments
from . import _catalogue
from . import _keywords
from . import _mpeph
from ._table import Table, concatenate

__version__ = _mpeph.__version__

Error = _mpeph.Error

__all__ = ["Elements", "Error", "Table", "dask_ephemerides", "ephemerides", "ephemeris",
           "ephemeris_chunks", "table_text"]


def _raise(words, status):
    error = Error(words)
    error.status = status
    raise error


class Elements:
    """The orbital elements of one object, read and tested as the program
    reads them.

    Elements(designation, epoch=, M=, peri=, node=, i=, e=, a=, H=, G=):
        a minor planet's elements as a circular or JPL's small-body database
        gives them: the epoch (0h TT of a day: a date or a Julian Date), the
        mean anomaly M at the epoch, the argument of perihelion, the
        ascending node and the inclination (degrees), e and the semimajor
        axis a (AU), H and G (G may be left out: 0.15, as the MPC takes it).
    Elements(designation, T=, q=, e=, peri=, node=, i=, M1=, n=, epoch=):
        a comet's: the perihelion passage T (TT: a date, fraction and all,
        or a Julian Date), the perihelion distance q (AU), e (below 3), the
        angles, the total magnitude M1 and the slope n of the comet law
        m = M1 + 5 log10 Delta + 2.5 n log10 r (JPL's K1 is 2.5 n: K1 = 10
        is n = 4), and the epoch of osculation if there is one.
    The designation as the MPC writes it: "(433) Eros", "433", "2004 MN4",
    "1P/Halley", "C/1995 O1 (Hale-Bopp)".  The angles are referred to the
    ecliptic and equinox of J2000.0 (equinox="J2000", the default), as
    today's catalogues give them.  The values are written into the
    catalogue line they make (mpc_line), in as many decimals as its columns
    hold (a minor planet's angles to 1e-5 degree at least, e and a to 1e-7;
    a comet's T to 1e-4 day, q and e to 1e-6, angles to 1e-4 degree, M1 to
    0.1), and read from it as `mpeph --elements FILE` reads a catalogue's
    object: the table is that line's.  equinox="B1950": angles of 1950.0, as
    the circulars of the 1980s give them, written instead into the ELS.IN
    line they make (els_line, the packed layout: the epoch a day of
    1900-1999, the mean motion Kepler's of a, a comet's T by the days from T
    to its epoch, which is the day of T when none is given).  A value out of
    range, not finite or missing, or one the line cannot hold, raises
    mpeph.Error naming the keyword.

    Elements.from_els(line): a line of ELS.IN (packed or named layout).
    Elements.from_mpc(line): a line of the MPC's MPCORB.DAT or CometEls.txt,
    taken as `mpeph --elements FILE` takes a catalogue's object: its
    J2000.0 elements at their own epoch.
    A line the program refuses raises mpeph.Error with its words.  The
    values (H, G, q, e, i, node, peri, perihelion_jd) are those the table is
    computed from: angles in degrees of the ecliptic and equinox of 1950.0.
    """

    __slots__ = ("_set",)

    def __init__(self, designation, *, epoch=None, M=None, peri=None, node=None, i=None, e=None,
                 a=None, H=None, G=None, T=None, q=None, M1=None, n=None, equinox="J2000"):
        values = {"epoch": epoch, "M": M, "peri": peri, "node": node, "i": i, "e": e, "a": a,
                  "H": H, "G": G, "T": T, "q": q, "M1": M1, "n": n}
        self._set = _keywords.element_set(designation, values, equinox)

    @classmethod
    def _of(cls, element_set):
        elements = cls.__new__(cls)
        elements._set = element_set
        return elements

    @classmethod
    def from_els(cls, line):
        """The elements of an ELS.IN line (packed or named layout).

        line: str (read as its UTF-8 bytes) or bytes.  Only the first line is
        read, as the program reads the first line of ELS.IN: 94 columns, a
        shorter line completed with blanks.  Raises mpeph.Error with the
        program's words for a line it refuses.
        """
        return cls._of(_mpeph.from_els(_arguments.line_argument(line)))

    @classmethod
    def from_mpc(cls, line):
        """The elements of a line of MPCORB.DAT or CometEls.txt, as published.

        The elements are the catalogue's at their own epoch, turned to the
        ecliptic and equinox of 1950.0, as `mpeph --elements FILE` takes them.
        Raises mpeph.Error with the program's words (the line, the field, its
        columns and why) for a line it refuses; the line is named
        "catalogue line 1".
        """
        return cls._of(_mpeph.from_mpc(_arguments.line_argument(line)))

    def __getstate__(self):
        return (self._set.els_line, self._set.mpc_line)

    def __setstate__(self, state):
        els_line, mpc_line = state
        self._set = _mpeph.from_mpc(mpc_line) if mpc_line else _mpeph.from_els(els_line)

    name = property(lambda self: self._set.name,
                    doc="The name field as the table's heading shows it (nine columns).")
    els_line = property(lambda self: self._set.els_line or None,
                        doc="The ELS.IN line the elements were read from (for elements of "
                            "1950.0 given by keywords, the line they make), or None.")
    mpc_line = property(lambda self: self._set.mpc_line or None,
                        doc="The MPC catalogue line the elements came from (for elements "
                            "given by keywords, the line they make), or None.")
    H = property(lambda self: self._set.H, doc="H, the absolute magnitude (a comet's M1).")
    G = property(lambda self: self._set.G, doc="G, the slope parameter (a comet's slope n).")
    q = property(lambda self: self._set.q, doc="The perihelion distance q, AU.")
    e = property(lambda self: self._set.e, doc="The eccentricity e.")
    i = property(lambda self: self._set.i, doc="The inclination, degrees (1950.0).")
    node = property(lambda self: self._set.node,
                    doc="The longitude of the ascending node, degrees (1950.0).")
    peri = property(lambda self: self._set.peri,
                    doc="The argument of perihelion, degrees (1950.0).")
    perihelion_jd = property(lambda self: self._set.perihelion_jd,
                             doc="T, the perihelion passage, Julian Date (ephemeris time).")

    def __repr__(self):
        if self._set.mpc_line:
            return f"mpeph.Elements.from_mpc({self._set.mpc_line!r})"
        return f"mpeph.Elements.from_els({self._set.els_line.splitlines()[0]!r})"


def _element_set(elements):
    if isinstance(elements, Elements):
        return elements._set
    if isinstance(elements, (str, bytes)):
        return Elements.from_els(elements)._set
    raise TypeError(f"elements: {type(elements).__name__} is not mpeph.Elements "
                    "or an ELS.IN line")


def _request(start, stop, step, equinox, ut, site, perturbed, apparent=False, night=None,
             pressure=None, temperature=None, min_altitude=None, twilight=None):
    if night is None and (start is None or stop is None):
        raise TypeError("start and stop: the first and last dates of the table are needed "
                        "(or night=DATE with a site)")
    return (_arguments.date_argument(start, "start"), _arguments.date_argument(stop, "stop"),
            _arguments.step_argument(step), _arguments.equinox_argument(equinox),
            _arguments.flag_argument(ut, "ut"), _arguments.site_argument(site),
            _arguments.flag_argument(perturbed, "perturbed"),
            _arguments.sky_argument(apparent, night, pressure, temperature, min_altitude,
                                    twilight))


def _table_of(keys, columns, names, counts):
    """The Table of the core's columns of some objects' rows."""
    out = {}
    for key in keys:
        if key in columns:
            out[key] = columns[key]
        else:
            texts = numpy.array([_arguments.name_text(n) for n in names], dtype=str)
            out[key] = texts.repeat(counts)
    return Table(out)


def ephemeris(elements, start=None, stop=None, step=None, *, equinox=1950, ut=False, site=None,
              perturbed=False, apparent=False, night=None, pressure=None, temperature=None,
              min_altitude=None, twilight=None, threads=None, dataframe=False):
    """The rows of one object's table as numpy arrays, named as the CSV's columns.

    elements: mpeph.Elements, or an ELS.IN line.
    start, stop: the first and last date of the table: text in the program's
        date grammar, a Julian Date, a numpy.datetime64 or a datetime (left
        out under night, which sets the dates).
    step: days (a number), text as the program's --step takes it ("6h",
        "30m"), a numpy.timedelta64 or a timedelta; by default 10 days, or
        10 minutes under night.
    equinox: 1950 (the default) or 2000.
    ut: the dates are Universal Time.
    site: "LAT,LON[,HEIGHT]" or (latitude, longitude[, height]): the places
        seen from an observer there (geodetic degrees, east longitude,
        metres); implies ut.
    perturbed: the planets' pull instead of two-body motion, as the program's
        --perturbed: each object integrated from the epoch of its elements
        (which must osculate there) through the dates, the Earth from the
        planets' theory; dates of 1800-2200.
    apparent: the rows also carry the apparent place of each row's date, as
        the program's --apparent: ra_app_deg, dec_app_deg (degrees, true
        equator and equinox of date) beside the mean place ra_deg, dec_deg.
    night: with a site, the table of the night that begins on that day
        ("YYYY-MM-DD", a datetime.date or a numpy.datetime64), as the
        program's --night: rows from sunset to sunrise, and a row at each of
        the night's events, named in the column "event" ("sunset",
        "dark_start", "rise", "transit", "set", "well_placed_start",
        "well_placed_end", "dark_end", "sunrise"; "" on the table's rows).
    pressure, temperature: with a site, the air that refracts (hPa, 0 for no
        refraction; degrees Celsius); by default the standard atmosphere at
        the site's height, as the program's --pressure and --temperature.
    min_altitude, twilight: under night, the least altitude of the
        well-placed span (degrees, default 30) and the twilight the sky is
        dark after ("civil", "nautical", the default, or "astronomical").
    threads: the threads a long table's dates are shared out on (default:
        every core); the rows are the same whatever the threads.
    dataframe: a pandas DataFrame instead of an mpeph.Table.

    The rows are those of `mpeph --format csv` with the same arguments: the
    same dates, columns and values (each float the double the CSV's digits
    give; NaN where the CSV field is empty).  Under a site the sky's columns
    follow: altitude_deg, azimuth_deg (north through east), hour_angle_h,
    airmass (NaN below the horizon), sun_altitude_deg, moon_altitude_deg,
    moon_distance_deg and moon_illuminated (0 to 1).  Raises mpeph.Error
    with the program's words (and exit status) where the program would not
    finish.
    """
    keys, columns, names, counts, failures = _mpeph.table_rows(
        [_element_set(elements)],
        *_request(start, stop, step, equinox, ut, site, perturbed, apparent, night, pressure,
                  temperature, min_altitude, twilight),
        _threads(threads))
    if failures:
        _raise(failures[0][1], failures[0][2])
    table = _table_of(keys, columns, names, counts)
    return table.to_pandas() if dataframe else table


def table_text(elements, start=None, stop=None, step=None, *, equinox=1950, ut=False, site=None,
               perturbed=False, apparent=False, night=None, pressure=None, temperature=None,
               min_altitude=None, twilight=None, console=False):
    """The classic table, byte for byte as the program writes it.

    The arguments are those of ephemeris() (apparent=True: the places of
    date, headed "(date)"; night: the night's table and its lines after the
    rows); console=True gives the console's text instead of the table
    file's.

    Returns what `mpeph --elements FILE --from START --to STOP --step STEP
    ...` writes to EPH.OUT (lines ending CR LF, one Ctrl-Z at the end), or
    with console=True to standard output.  Raises mpeph.Error with the
    program's words (and exit status) where the program would end otherwise
    than with the table's last row.
    """
    return _mpeph.table_text(_element_set(elements),
                             *_request(start, stop, step, equinox, ut, site, perturbed, apparent,
                                       night, pressure, temperature, min_altitude, twilight),
                             _arguments.flag_argument(console, "console"))


_CORES = os.cpu_count() or 1


def _threads(threads):
    if threads is None:
        return _CORES
    if not isinstance(threads, int) or isinstance(threads, bool) or threads < 1:
        raise ValueError(f"threads: {threads!r} is not a number of threads (1 or more)")
    return threads


def _chunk_table(records, file, request, threads, errors):
    """The Table of one chunk of catalogue records, (number, line or Elements)."""
    sets, failures = _catalogue.element_sets(records, threads, file)
    keys, columns, names, counts, row_failures = _mpeph.table_rows(
        [s for _, s in sets], *request, threads)
    failures += [(sets[k][0], words, status) for k, words, status in row_failures]
    failures = sorted((number, _catalogue.located(words, file, number), status)
                      for number, words, status in failures)
    if failures and errors == "raise":
        _raise(failures[0][1], failures[0][2])
    table = _table_of(keys, columns, names, counts)
    table.skipped = failures
    return table


def ephemeris_chunks(catalogue, start=None, stop=None, step=None, *, equinox=1950, ut=False,
                     site=None, perturbed=False, apparent=False, night=None, pressure=None,
                     temperature=None, min_altitude=None, twilight=None, threads=None,
                     chunk=2000, errors="raise"):
    """The rows of a catalogue's objects, a Table per chunk of objects.

    The arguments are those of ephemerides(); each Table holds the rows of
    up to `chunk` objects in the catalogue's order, so that a catalogue of
    any size is read and tabled in bounded memory.
    """
    request = _request(start, stop, step, equinox, ut, site, perturbed, apparent, night, pressure,
                       temperature, min_altitude, twilight)
    threads = _threads(threads)
    if errors not in ("raise", "skip"):
        raise ValueError(f"errors: {errors!r} is not 'raise' or 'skip'")
    if not isinstance(chunk, int) or isinstance(chunk, bool) or chunk < 1:
        raise ValueError(f"chunk: {chunk!r} is not a number of objects (1 or more)")
    file = _catalogue.name_of(catalogue)
    for records in _catalogue.chunks(catalogue, chunk):
        yield _chunk_table(records, file, request, threads, errors)


def ephemerides(catalogue, start=None, stop=None, step=None, *, equinox=1950, ut=False,
                site=None, perturbed=False, apparent=False, night=None, pressure=None,
                temperature=None, min_altitude=None, twilight=None, threads=None, chunk=2000,
                errors="raise", dataframe=False):
    """The rows of every object of a catalogue, as one Table.

    catalogue: a file of the MPC's MPCORB.DAT or CometEls.txt as published
        (a path, or an open text file: its header up to the line of dashes
        and blank lines are passed over), or a list (any iterable) of MPC
        lines, mpeph.Elements, or ("els", line) for an ELS.IN line.
    start, stop, step, equinox, ut, site, perturbed, apparent, night,
        pressure, temperature, min_altitude, twilight: as for ephemeris()
        (under night each object has the rows of its own events).
    threads: the threads to compute on (default: every core); the
        interpreter's lock is released meanwhile.
    chunk: the objects read and tabled at a time (memory stays bounded by a
        chunk beside the table made so far).
    errors: "raise" (the default) raises mpeph.Error for the first object
        the programs refuse, naming its line; "skip" leaves such objects out
        and lists them in table.skipped as (line number, words, status).
    dataframe: a pandas DataFrame instead of an mpeph.Table.

    The rows of each object are exactly those ephemeris() gives for it, one
    object after the other in the catalogue's order, whatever the threads.
    """
    chunks = list(ephemeris_chunks(catalogue, start, stop, step, equinox=equinox, ut=ut,
                                   site=site, perturbed=perturbed, apparent=apparent, night=night,
                                   pressure=pressure, temperature=temperature,
                                   min_altitude=min_altitude, twilight=twilight, threads=threads,
                                   chunk=chunk, errors=errors))
    table = concatenate(chunks)
    table.skipped = [failure for part in chunks for failure in part.skipped]
    return table.to_pandas() if dataframe else table


def dask_ephemerides(client, catalogue, start=None, stop=None, step=None, *, equinox=1950,
                     ut=False, site=None, perturbed=False, apparent=False, night=None,
                     pressure=None, temperature=None, min_altitude=None, twilight=None,
                     chunk=2000, errors="raise", gather=True):
    """ephemerides() spread over a Dask cluster, a task per chunk of objects.

    client: a dask.distributed Client: of a LocalCluster, or of a scheduler
        anywhere (Client("tcp://scheduler:8786")); each worker needs this
        module installed.  The catalogue is read here and sent in chunks; each
        worker tables its chunks on its own threads.
    The other arguments are those of ephemerides().  gather=True returns one
    Table, identical to ephemerides() in one process; gather=False the Dask
    futures of the chunks' Tables, in the catalogue's order, for work that
    keeps them on the cluster.
    """
    request = _request(start, stop, step, equinox, ut, site, perturbed, apparent, night, pressure,
                       temperature, min_altitude, twilight)
    if errors not in ("raise", "skip"):
        raise ValueError(f"errors: {errors!r} is not 'raise' or 'skip'")
    file = _catalogue.name_of(catalogue)
    futures = [client.submit(_worker_chunk, records, file, request, errors, pure=False)
               for records in _catalogue.chunks(catalogue, chunk)]
    if not gather:
        return futures
    chunks = client.gather(futures)
    table = concatenate(chunks)
    table.skipped = [failure for part in chunks for failure in part.skipped]
    return table


def _worker_chunk(records, file, request, errors):
    """A chunk's Table on a Dask worker, on as many threads as the worker runs."""
    try:
        from distributed import get_worker
        threads = get_worker().state.nthreads
    except (ImportError, ValueError, AttributeError):
        threads = os.cpu_count() or 1
    return _chunk_table(records, file, request, threads, errors)
