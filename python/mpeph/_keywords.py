"""Elements given by keywords: the values checked for a whole set, then
written by the compiled core into the catalogue line they make (of 1950.0:
the ELS.IN line)."""

import math

from . import _arguments
from . import _mpeph

# The keywords each kind of set needs (a minor planet may leave out G, a
# comet its epoch).
MINOR_PLANET = ("epoch", "M", "peri", "node", "i", "e", "a", "H")
COMET = ("T", "q", "e", "peri", "node", "i", "M1", "n")

_SETS = ("a minor planet's elements are epoch, M, peri, node, i, e, a, H (and G); "
         "a comet's T, q, e, peri, node, i, M1, n (and epoch)")

# The equinoxes the angles may be referred to: catalogues' (J2000.0), or an
# older circular's (B1950.0), which make an ELS.IN line.
_J2000 = ("J2000", "J2000.0", "2000", 2000)
_B1950 = ("B1950", "B1950.0", "1950", 1950)

_INPUT_REJECTED = 1


def _refuse(words):
    error = _mpeph.Error(words)
    error.status = _INPUT_REJECTED
    raise error


def _number(keyword, value):
    if not _arguments._is_number(value):
        raise TypeError(f"{keyword}: {type(value).__name__} {value!r} is not a number")
    return float(value)


def _date(keyword, value):
    return _arguments.date_argument(value, keyword)


def element_set(designation, values, equinox):
    """The compiled element set of a designation and its keyword values
    (a dict of keyword to value, None where not given)."""
    if not isinstance(designation, str):
        raise TypeError(f"designation: {type(designation).__name__} {designation!r} is not "
                        "text such as '(433) Eros' or 'C/1995 O1'")
    if isinstance(equinox, bool) or equinox not in _J2000 + _B1950:
        _refuse(f"equinox={equinox!r}: 'J2000' (the ecliptic and equinox of J2000.0, as "
                "catalogues give elements) or 'B1950' (of 1950.0, as older circulars do)")
    given = {k for k, v in values.items() if v is not None}
    of_comet = sorted(given & {"T", "q", "M1", "n"})
    of_minor_planet = sorted(given & {"M", "a", "H", "G"})
    comet = bool(of_comet)
    if of_comet and of_minor_planet:
        hint = (" (n is the comet law's slope: a minor planet's mean motion is Kepler's of a)"
                if of_comet == ["n"] else "")
        _refuse(f"{', '.join(of_comet)} of a comet's elements and {', '.join(of_minor_planet)} "
                f"of a minor planet's are given{hint}: " + _SETS)
    needed = COMET if comet else MINOR_PLANET
    missing = [k for k in needed if k not in given]
    if missing:
        _refuse(f"missing {', '.join(missing)}: " + _SETS)
    number = {k: _number(k, values[k]) for k in given if k not in ("epoch", "T")}
    epoch = _date("epoch", values["epoch"]) if "epoch" in given else None
    magnitude = number["M1"] if comet else number["H"]
    slope = number.get("n") if comet else number.get("G")
    return _mpeph.from_keywords(
        designation, comet, equinox in _B1950, magnitude, slope, epoch, number["peri"], number["node"],
        number["i"], number["e"], number.get("M", math.nan), number.get("a", math.nan),
        _date("T", values["T"]) if comet else math.nan, number.get("q", math.nan))
