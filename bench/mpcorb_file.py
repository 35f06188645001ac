#!/usr/bin/python3
"""Writes a file in the columns of MPCORB.DAT, header and all, as large as
the MPC's own (some 1.4 million objects), from the orbits of Debian's
kstars-data (/usr/share/kstars/asteroids.dat: 7,099 objects of the JPL
Small-Body Database, 2022), each written COPIES times under numbers of its
own, so that every line names another object.  For timing mpeph on a whole
catalogue where no MPCORB.DAT is at hand.

    bench/mpcorb_file.py OUT [COPIES]      (COPIES defaults to 200)

The last line's object is "(N) Last", N its number, which the script prints.
"""
import json
import math
import sys

SOURCE = "/usr/share/kstars/asteroids.dat"
GAUSS_DEGREES = 0.01720209895 * 180.0 / math.pi
DIGITS62 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"


def packed_number(n):
    if n < 100000:
        return "%05d" % n
    if n < 620000:
        return DIGITS62[n // 10000] + "%04d" % (n % 10000)
    rest, out = n - 620000, ""
    for _ in range(4):
        out = DIGITS62[rest % 62] + out
        rest //= 62
    return "~" + out


def packed_epoch(mjd):
    # Gregorian calendar date of JD = mjd + 2400000.5 (0h), Meeus ch. 7.
    z = int(mjd + 2400001)
    alpha = int((z - 1867216.25) / 36524.25)
    a = z + 1 + alpha - alpha // 4
    b = a + 1524
    c = int((b - 122.1) / 365.25)
    d = int(365.25 * c)
    e = int((b - d) / 30.6001)
    day = b - d - int(30.6001 * e)
    month = e - 1 if e < 14 else e - 13
    year = c - 4716 if month > 2 else c - 4715
    return "IJK"[year // 100 - 18] + "%02d" % (year % 100) + DIGITS62[month] + DIGITS62[day]


def line(number, name, row):
    h, g, epoch, e, a, i, node, peri, m = row
    text = [" "] * 194
    def put(first, s):
        text[first - 1:first - 1 + len(s)] = s
    put(1, packed_number(number))
    put(9, "%5.2f" % h)
    if g is not None:
        put(15, "%5.2f" % g)
    put(21, packed_epoch(epoch))
    put(27, "%9.5f" % m)
    put(38, "%9.5f" % peri)
    put(49, "%9.5f" % node)
    put(60, "%9.5f" % i)
    put(71, "%9.7f" % e)
    put(81, "%11.8f" % (GAUSS_DEGREES * a ** -1.5))
    put(93, "%11.7f" % a)
    put(167, ("(%d) %s" % (number, name))[:28])
    return "".join(text).rstrip()


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    copies = int(sys.argv[2]) if len(sys.argv) == 3 else 200
    with open(SOURCE) as f:
        data = json.load(f)
    fields = data["fields"]
    at = {k: fields.index(k) for k in ("full_name", "H", "G", "epoch_mjd", "e", "a", "i", "om",
                                      "w", "ma")}
    orbits = []
    for r in data["data"]:
        try:
            values = [float(r[at[k]]) if r[at[k]] is not None else None
                      for k in ("H", "G", "epoch_mjd", "e", "a", "i", "om", "w", "ma")]
        except ValueError:
            continue
        h, g, epoch, e, a, i, node, peri, m = values
        if None in (h, epoch, e, a, i, node, peri, m) or not 0 <= e < 1 or not 0 < a < 1000:
            continue
        orbits.append(values)
    number = 0
    with open(sys.argv[1], "w") as out:
        out.write("MINOR PLANET CENTER ORBIT DATABASE (MPCORB)\n\n"
                  "Written by bench/mpcorb_file.py from Debian's kstars-data (JPL SBDB, 2022).\n\n"
                  "Des'n     H     G   Epoch     M        Peri.      Node       Incl.       e"
                  "            n           a        Reference #Obs #Opp    Arc    rms  Perts"
                  "   Computer\n" + "-" * 160 + "\n")
        for copy in range(copies):
            for k, row in enumerate(orbits):
                number += 1
                last = copy == copies - 1 and k == len(orbits) - 1
                out.write(line(number, "Last" if last else "Object%d" % number, row) + "\n")
    print(number)


if __name__ == "__main__":
    main()
