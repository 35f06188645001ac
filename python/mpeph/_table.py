"""The rows of an ephemeris as columns of numpy arrays."""

import numpy

# Rows shown at each end of a long table's text.
_SHOWN_AT_EACH_END = 5


class Table:
    """The rows of an ephemeris, as columns.

    Each column is a numpy array with one value per row, named as the
    column of `mpeph --format csv` (table["ra_deg"], table["v_mag"]);
    the columns keep the CSV's order.  Numbers are float64 and exactly the
    doubles the CSV's digits give; a value the row has not (V where the
    magnitude law gives none) is NaN where the CSV field is empty.  The name
    and the ISO dates are text, as in the CSV.

    len(table) is the number of rows; iterating gives the column names, as
    a pandas DataFrame does; table.to_pandas() is one.  table.skipped lists
    the objects of a catalogue left out (ephemerides with errors="skip") as
    (line number, words, status).
    """

    __slots__ = ("_columns", "_rows", "skipped")

    def __init__(self, columns):
        self.skipped = []
        self._columns = dict(columns)
        lengths = set(map(len, self._columns.values()))
        if len(lengths) > 1:
            raise ValueError("the columns of a table have one length")
        self._rows = lengths.pop() if lengths else 0

    @property
    def columns(self):
        """The column names, in the CSV's order."""
        return list(self._columns)

    def __getitem__(self, name):
        return self._columns[name]

    def __contains__(self, name):
        return name in self._columns

    def __iter__(self):
        return iter(self._columns)

    def __len__(self):
        return self._rows

    def items(self):
        """(name, array) for each column."""
        return self._columns.items()

    def __eq__(self, other):
        if not isinstance(other, Table) or self.columns != other.columns:
            return NotImplemented
        return all(numpy.array_equal(self[name], other[name], equal_nan=self[name].dtype.kind == "f")
                   for name in self.columns)

    def to_pandas(self):
        """The table as a pandas DataFrame (pandas: Debian's python3-pandas)."""
        try:
            import pandas
        except ImportError as missing:
            raise ImportError("Table.to_pandas needs pandas (Debian: python3-pandas)") from missing
        return pandas.DataFrame(self._columns)

    def __repr__(self):
        if not self._columns:
            return "mpeph.Table (no columns)"
        shown = range(self._rows)
        if self._rows > 2 * _SHOWN_AT_EACH_END:
            shown = [*range(_SHOWN_AT_EACH_END), None,
                     *range(self._rows - _SHOWN_AT_EACH_END, self._rows)]
        cells = [list(self._columns)]
        for row in shown:
            cells.append(["..." if row is None else _cell(values[row])
                          for values in self._columns.values()])
        widths = [max(len(line[k]) for line in cells) for k in range(len(cells[0]))]
        lines = ["  ".join(cell.rjust(width) for cell, width in zip(line, widths)).rstrip()
                 for line in cells]
        lines.append(f"[{self._rows} rows x {len(self._columns)} columns]")
        return "\n".join(lines)


def _cell(value):
    if isinstance(value, (float, numpy.floating)):
        return "" if numpy.isnan(value) else f"{value:.10g}"
    return str(value)


def concatenate(tables):
    """One table of the rows of tables with the same columns, in order."""
    tables = [t for t in tables if t.columns]
    if not tables:
        return Table({})
    names = tables[0].columns
    return Table({name: numpy.concatenate([t[name] for t in tables]) for name in names})
