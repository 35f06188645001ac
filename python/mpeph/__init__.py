"""mpeph: the ephemeris of a minor planet or comet, from Python.

The same computation as the mpeph program, from the same compiled libraries:
right ascension and declination (mean equator and equinox of 1950.0, or
J2000.0), the distances from the Earth and the Sun, elongation, phase angle
and visual magnitude for a series of dates.

    import mpeph
    ceres = mpeph.Elements.from_els(open("ELS.IN").read())
    print(mpeph.table_text(ceres, "1989-10-01", "1989-11-01", 10))

Dates are text in the program's date grammar ("2025-11-01",
"2025-11-01.5", "2025-11-01T18:00"; Julian calendar before 1582-10-15),
Julian Dates (numbers), numpy.datetime64 or datetime values.  A request the
program would refuse raises mpeph.Error (a ValueError) with the program's
words; nothing is printed.
"""

from . import _arguments
from . import _mpeph

__version__ = _mpeph.__version__

Error = _mpeph.Error

__all__ = ["Elements", "Error", "table_text"]


class Elements:
    """The orbital elements of one object.

    Made by Elements.from_els(line) from an ELS.IN line (either layout).  The
    elements are read and tested when they are made: a line the program would
    refuse raises mpeph.Error there.
    """

    __slots__ = ("_set",)

    def __init__(self, _set):
        self._set = _set

    @classmethod
    def from_els(cls, line):
        """The elements of an ELS.IN line (packed or named layout).

        line: str (read as its UTF-8 bytes) or bytes.  Only the first line is
        read, as the program reads the first line of ELS.IN: 94 columns, a
        shorter line completed with blanks.  Raises mpeph.Error with the
        program's words for a line it refuses.
        """
        if not isinstance(line, (str, bytes)):
            raise TypeError(f"line: {type(line).__name__} is not a str or bytes")
        return cls(_mpeph.from_els(line))

    @property
    def name(self):
        """The object's name as the table's first line shows it (nine columns)."""
        return self._set.name

    @property
    def els_line(self):
        """The ELS.IN line the elements were read from."""
        return self._set.els_line

    def __repr__(self):
        return f"mpeph.Elements.from_els({self.els_line.splitlines()[0]!r})"


def _element_set(elements):
    if isinstance(elements, Elements):
        return elements._set
    if isinstance(elements, (str, bytes)):
        return Elements.from_els(elements)._set
    raise TypeError(f"elements: {type(elements).__name__} is not mpeph.Elements "
                    "or an element line")


def table_text(elements, start, stop, step=10.0, *, equinox=1950, ut=False, site=None,
               console=False):
    """The classic table, byte for byte as the program writes it.

    elements: mpeph.Elements, or an ELS.IN line.
    start, stop: the first and last date of the table: text in the program's
        date grammar, a Julian Date, a numpy.datetime64 or a datetime.
    step: days (a number), text as the program's --step takes it ("6h",
        "30m"), a numpy.timedelta64 or a timedelta.
    equinox: 1950 (the default) or 2000.
    ut: the dates are Universal Time (the heading shows UT).
    site: "LAT,LON[,HEIGHT]" or (latitude, longitude[, height]): places seen
        from an observer there (geodetic degrees, east longitude, metres);
        implies ut.
    console: the console's text instead of the table file's.

    Returns what `mpeph --elements FILE --from START --to STOP --step STEP
    ...` writes to EPH.OUT (lines ending CR LF, one Ctrl-Z at the end), or
    with console=True to standard output.  Raises mpeph.Error with the
    program's words (and exit status) where the program would end otherwise
    than with the table's last row.
    """
    return _mpeph.table_text(
        _element_set(elements), _arguments.date_argument(start, "start"),
        _arguments.date_argument(stop, "stop"), _arguments.step_argument(step),
        _arguments.equinox_argument(equinox), bool(ut), _arguments.site_argument(site),
        bool(console))
