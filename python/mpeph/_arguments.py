"""The arguments of a table as the compiled core takes them.

Dates become text of the program's date grammar (passed on as given) or
Julian Dates; steps text of --step or days; the site the text of --site.
Whatever the core then refuses, it refuses with the program's own words.
"""

import datetime
import numbers

import numpy

# The Julian Date of the Unix epoch, 1970 January 1.0.
_UNIX_EPOCH_JD = 2440587.5
_EPOCH = numpy.datetime64("1970-01-01T00:00:00", "us")
_ONE_DAY = numpy.timedelta64(1, "D")
# Integers up to this magnitude are doubles exactly.
_EXACT_INTEGERS = 2**53


def _refuse(what, value, expected):
    raise TypeError(f"{what}: {type(value).__name__} {value!r} is not {expected}")


def _is_number(value):
    if type(value) in (float, int):
        return True
    return isinstance(value, (numbers.Real, numpy.number)) and not isinstance(
        value, (bool, numpy.bool_))


def julian_date_of_datetime64(value):
    """The Julian Date of a numpy datetime64 (proleptic Gregorian calendar)."""
    if numpy.isnat(value):
        raise ValueError("NaT is not a date")
    instant = value.astype("datetime64[us]")
    return _UNIX_EPOCH_JD + float((instant - _EPOCH) / _ONE_DAY)


def date_argument(value, what):
    """A date as text of the program's grammar, or as a Julian Date (float);
    None for None (a date left out)."""
    if value is None or type(value) in (str, float):
        return value
    if isinstance(value, str):
        return value
    if isinstance(value, numpy.datetime64):
        return julian_date_of_datetime64(value)
    if isinstance(value, datetime.datetime):
        if value.tzinfo is not None:
            value = value.astimezone(datetime.timezone.utc).replace(tzinfo=None)
        return julian_date_of_datetime64(numpy.datetime64(value, "us"))
    if isinstance(value, datetime.date):
        return julian_date_of_datetime64(numpy.datetime64(value, "D"))
    if _is_number(value):
        return float(value)
    _refuse(what, value, "a date (text such as '2025-11-01', a Julian Date, "
            "a numpy.datetime64 or a datetime)")


def step_argument(value):
    """A step as text of --step, or as a number of days (float); None for
    None (the program's step)."""
    if value is None or isinstance(value, str):
        return value
    if isinstance(value, numpy.timedelta64):
        return float(value / numpy.timedelta64(1, "us")) / 86400e6
    if isinstance(value, datetime.timedelta):
        return value / datetime.timedelta(days=1)
    if _is_number(value):
        return float(value)
    _refuse("step", value, "a step (days, text such as '6h', a numpy.timedelta64 or "
            "a timedelta)")


def plain_number(value):
    """A number as the plain decimal the program's options read back exactly."""
    if type(value) is int and -_EXACT_INTEGERS <= value <= _EXACT_INTEGERS:
        return str(value)  # the same digits, without numpy's formatting
    return numpy.format_float_positional(float(value), trim="-")


def equinox_argument(value):
    """The equinox as --equinox takes it: '1950' or '2000'."""
    if isinstance(value, str):
        return value
    if _is_number(value):
        return plain_number(value)
    _refuse("equinox", value, "1950 or 2000")


def site_argument(value):
    """The site as --site takes it, 'LAT,LON[,HEIGHT]', or None."""
    if value is None or isinstance(value, str):
        return value
    if isinstance(value, (tuple, list)) and all(_is_number(v) for v in value):
        return ",".join(plain_number(v) for v in value)
    _refuse("site", value, "'LAT,LON[,HEIGHT]' or a tuple (latitude, longitude[, height])")


def _option_number(value, what, expected):
    """A number of an option as its text (or the text given), or None."""
    if value is None or isinstance(value, str):
        return value
    if _is_number(value):
        return plain_number(value)
    _refuse(what, value, expected)


def night_argument(value):
    """The date of --night, 'YYYY-MM-DD', or None."""
    if value is None or isinstance(value, str):
        return value
    if isinstance(value, numpy.datetime64):
        return str(value.astype("datetime64[D]"))
    if isinstance(value, datetime.date) and not isinstance(value, datetime.datetime):
        return value.isoformat()
    _refuse("night", value, "a day ('YYYY-MM-DD', a datetime.date or a numpy.datetime64)")


def sky_argument(apparent, night, pressure, temperature, min_altitude, twilight):
    """The sky's settings as the core takes them: (apparent, night, pressure,
    temperature, min_altitude, twilight), each but the first the text of its
    option or None."""
    if twilight is not None and not isinstance(twilight, str):
        _refuse("twilight", twilight, "'civil', 'nautical' or 'astronomical'")
    return (flag_argument(apparent, "apparent"), night_argument(night),
            _option_number(pressure, "pressure", "a pressure in hPa"),
            _option_number(temperature, "temperature", "a temperature in degrees Celsius"),
            _option_number(min_altitude, "min_altitude", "an altitude in degrees"), twilight)


def flag_argument(value, what):
    """A yes or no: True or False (numpy's too)."""
    if value is False or value is True:
        return value
    if isinstance(value, (bool, numpy.bool_)):
        return bool(value)
    _refuse(what, value, "True or False")


def line_argument(line):
    """An element line as the core takes it: its bytes (a str as UTF-8)."""
    if isinstance(line, bytes):
        return line
    if isinstance(line, str):
        return line.encode("utf-8", "surrogateescape")
    _refuse("line", line, "a str or bytes")


def name_text(name):
    """An object's name (bytes) as the CSV writes it: UTF-8, a byte that
    starts no character and a NUL as U+FFFD."""
    return name.decode("utf-8", "replace").replace("\x00", "\ufffd")
