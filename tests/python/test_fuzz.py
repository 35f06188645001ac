"""Random text into every entry point of the module: each call gives a
result or raises mpeph.Error, ValueError or TypeError; the interpreter
never crashes.  (The C++ beneath is fuzzed by tests/fuzz/fuzz_python_request.)"""

import random
import string

import pytest

import mpeph
from conftest import sample_line

CERES = sample_line("01_ceres.ELS.IN")
MPC = "01566   16.53  0.15 K25BL 153.07893   31.43821   87.95243   22.80320  0.8270057  0.88054806   1.0780378"
ALPHABET = string.printable + "\x00\x1a\x7f\x85\u00e9\u20ac"


def mutated(rng, text):
    """text with a few characters changed, put in or taken out."""
    chars = list(text)
    for _ in range(rng.randint(1, 6)):
        at = rng.randrange(len(chars) + 1)
        kind = rng.randrange(3)
        if kind == 0 and chars:
            chars[min(at, len(chars) - 1)] = rng.choice(ALPHABET)
        elif kind == 1:
            chars.insert(at, rng.choice(ALPHABET))
        elif chars:
            del chars[min(at, len(chars) - 1)]
    return "".join(chars)


def random_text(rng):
    return "".join(rng.choice(ALPHABET) for _ in range(rng.randint(0, 30)))


def dates(rng):
    """A start and a stop of at most a few days apart, so that the fuzz stays
    quick: mutated texts, random text, or Julian Dates."""
    if rng.randrange(3) == 0:
        start = rng.choice([rng.uniform(-1e7, 1e7), 2447892.5, float("nan")])
        return start, start + rng.uniform(-1.0, 3.0)
    return (rng.choice([mutated(rng, "1990-01-01"), random_text(rng)]),
            rng.choice([mutated(rng, "1990-01-03T12:00"), random_text(rng)]))


def call(entry):
    try:
        entry()
    except (mpeph.Error, ValueError, TypeError):
        pass


@pytest.mark.parametrize("seed", range(4))
def test_random_text_into_every_entry_point(seed):
    rng = random.Random(seed)
    for _ in range(150):
        call(lambda: mpeph.Elements.from_els(mutated(rng, CERES)))
        call(lambda: mpeph.Elements.from_mpc(mutated(rng, MPC)))
        call(lambda: mpeph.Elements.from_els(random_text(rng).encode("utf-8", "replace")))
        start, stop = dates(rng)
        step = rng.choice([mutated(rng, "1"), mutated(rng, "6h"), random_text(rng), 0.5])
        options = {"equinox": rng.choice([1950, 2000, random_text(rng), mutated(rng, "2000")]),
                   "site": rng.choice([None, mutated(rng, "-33.9,18.4,20"), random_text(rng)]),
                   "ut": rng.choice([False, True])}
        call(lambda: mpeph.ephemeris(CERES, start, stop, step, **options))
        call(lambda: mpeph.table_text(CERES, start, stop, step, **options))
        call(lambda: mpeph.ephemerides([mutated(rng, MPC), random_text(rng)], start, stop, step,
                                       errors=rng.choice(["raise", "skip"]), threads=2,
                                       **options))


def random_value(rng, usual):
    """A keyword value near the usual one, or far from any: out of range, not
    finite, huge, tiny, of another kind, or left out."""
    return rng.choice([usual, usual * rng.uniform(-2.0, 2.0), rng.uniform(-1e3, 1e3),
                       rng.choice([0.0, -0.0, 1.0, 360.0, 180.0, 3.0, 1e300, -1e-300]),
                       float("nan"), float("inf"), None, random_text(rng)])


@pytest.mark.parametrize("seed", range(4))
def test_random_keyword_values(seed):
    rng = random.Random(seed)
    minor_planet = dict(M=153.07893, peri=31.43821, node=87.95243, i=22.80320, e=0.8270057,
                        a=1.0780378, H=16.53, G=0.15)
    comet = dict(q=0.979463, e=0.962634, peri=153.2308, node=139.5093, i=113.3770, M1=4.0,
                 n=6.0)
    for _ in range(200):
        usual, designation = rng.choice([(minor_planet, "(1566) Icarus"),
                                         (comet, "109P/Swift-Tuttle")])
        values = {k: random_value(rng, v) if rng.randrange(10) == 0 else v
                  for k, v in usual.items()}
        equinox = rng.choice(["J2000", "B1950"])
        usual_date = "2025-11-21" if equinox == "J2000" else "1989-10-01"
        date = rng.choice([usual_date] * 4 + [mutated(rng, usual_date), 2461000.5,
                           rng.uniform(-1e7, 1e7), rng.choice([1e300, -1e300, 4e9]),
                           float("nan"), random_text(rng)])
        values["epoch"] = date
        if usual is comet:
            values["T"] = rng.choice(["1992-12-19.8047", "1989-10-09.9", date,
                                      mutated(rng, "1992-12-19.8047"), 2448976.3047])
        name = rng.choice([designation] * 3 + [mutated(rng, designation), random_text(rng)])

        def table():
            elements = mpeph.Elements(name, equinox=equinox, **values)
            mpeph.table_text(elements, 2461000.5, 2461002.5, 1)
            mpeph.ephemeris(elements, 2461000.5, 2461002.5, 1)
        call(table)
