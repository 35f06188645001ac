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
