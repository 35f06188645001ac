"""The records of a catalogue: its lines read in chunks, and their elements."""

import io
import itertools
import os

from . import _mpeph

# MPCORB.DAT opens with a text header that a line of dashes ends; it is
# looked for among the first lines only.
_HEADER_LINES = 100


# The name a catalogue is given in the words where no file holds it.
LIST_NAME = "catalogue"


def name_of(catalogue):
    """The catalogue's name in the words: its path as given, or LIST_NAME."""
    if isinstance(catalogue, (str, os.PathLike)):
        return os.fsdecode(catalogue)
    return LIST_NAME


def located(words, file, number):
    """The words of a refused record, naming its line as the program names a
    catalogue's line ("MPCORB.DAT line 12, ...") where they do not yet."""
    if words.startswith(f"{file} line {number}, "):
        return words
    return f"{file} line {number}: {words}"


def _is_dashes(line):
    text = line.strip()
    return len(text) >= 3 and set(text) in ({"-"}, {ord("-")})


def _file_lines(file):
    """The lines of a published catalogue, numbered from 1, without the header
    that a line of dashes ends and without blank lines."""
    head = list(itertools.islice(file, _HEADER_LINES))
    start = 0
    for k, line in enumerate(head):
        if _is_dashes(line):
            start = k + 1
            break
    number = 0
    for line in itertools.chain(head, file):
        number += 1
        if number <= start or not line.strip():
            continue
        yield number, line.rstrip(b"\r\n" if isinstance(line, bytes) else "\r\n")


def _records(catalogue):
    if isinstance(catalogue, (str, os.PathLike)):
        with open(catalogue, "rb") as file:
            yield from _file_lines(file)
        return
    if isinstance(catalogue, io.IOBase) or hasattr(catalogue, "readline"):
        yield from _file_lines(catalogue)
        return
    for number, item in enumerate(catalogue, 1):
        yield number, item


def chunks(catalogue, size):
    """Lists of up to `size` records (number, item) of the catalogue, in order."""
    records = _records(catalogue)
    while True:
        part = list(itertools.islice(records, size))
        if not part:
            return
        yield part


def element_sets(records, threads, file):
    """The element sets of records: ([(number, set)], [(number, words, status)])."""
    from . import Elements
    made = {}
    failures = []
    by_kind = {True: [], False: []}
    for number, item in records:
        if isinstance(item, Elements):
            made[number] = item._set
        elif isinstance(item, tuple) and len(item) == 2 and item[0] == "els":
            by_kind[False].append((number, _line(item[1])))
        elif isinstance(item, (str, bytes)):
            by_kind[True].append((number, _line(item)))
        else:
            raise TypeError(f"{file} line {number}: {type(item).__name__} is not a catalogue "
                            "line, mpeph.Elements or ('els', line)")
    for mpc, part in by_kind.items():
        if not part:
            continue
        sets, refused = _mpeph.element_sets([line for _, line in part], mpc, file,
                                            [number for number, _ in part], threads)
        refused_at = {k for k, _, _ in refused}
        kept = (number for k, (number, _) in enumerate(part) if k not in refused_at)
        made.update(zip(kept, sets))
        failures += [(part[k][0], words, status) for k, words, status in refused]
    return sorted(made.items(), key=lambda item: item[0]), failures


def _line(line):
    if isinstance(line, bytes):
        return line
    if isinstance(line, str):
        return line.encode("utf-8", "surrogateescape")
    raise TypeError(f"{type(line).__name__} is not a line of text")
