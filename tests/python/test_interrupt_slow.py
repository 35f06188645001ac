"""Ctrl-C while the module computes: a long call, its interpreter's lock
released, stops soon after SIGINT with KeyboardInterrupt, leaves no thread
behind, and the interpreter goes on (the next call gives its table)."""

import signal
import subprocess
import sys
import time

import pytest

CERES = ("00001 3.32287.265000 71.238647 80.03834010.6065140.078000000.213962312 2.7685000  "
         "0.11  891001")

# Calls that take seconds (several times the wait below) when nothing stops
# them: 146,097 rows of the planets' pull on one thread, the classic text of
# the same table, and a catalogue of 100 objects over 14,610 dates on two
# threads.
CALLS = {
    "rows of the planets' pull": f"mpeph.ephemeris({CERES!r}, '1800-01-01', '2199-12-31', 1, "
                                 "perturbed=True, threads=1)",
    "classic text": f"mpeph.table_text({CERES!r}, '1800-01-01', '2199-12-31', 1, "
                    "perturbed=True)",
    "catalogue on threads": f"mpeph.ephemerides([('els', {CERES!r})] * 100, '1980-01-01', "
                            "'2019-12-31', 1, threads=2, chunk=100)",
}

CHILD = """
import os, sys, time
import mpeph

def threads():
    return len(os.listdir("/proc/self/task"))

before = threads()
print("computing", flush=True)
start = time.monotonic()
try:
    CALL
except KeyboardInterrupt:
    print("interrupted", time.monotonic() - start, threads() - before, flush=True)
else:
    print("finished", time.monotonic() - start, flush=True)
print(mpeph.table_text(CERES, "1989-10-01", "1989-10-11", 10).splitlines()[2], flush=True)
"""

# The longest an interrupted call may take to stop (a row of the planets'
# pull, a sanitizer's build, a busy machine), far below the calls' length.
STOP_WITHIN = 3.0
WAIT = 0.5


@pytest.mark.parametrize("call", CALLS.values(), ids=CALLS.keys())
def test_sigint_stops_a_long_call_with_keyboard_interrupt(call):
    child = subprocess.Popen(
        [sys.executable, "-c", f"CERES = {CERES!r}\n" + CHILD.replace("CALL", call)],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline() == "computing\n"
        time.sleep(WAIT)
        sent = time.monotonic()
        child.send_signal(signal.SIGINT)
        ended = child.stdout.readline().split()
        stopped_after = time.monotonic() - sent
        rest = child.stdout.read()  # the same buffered file as the lines before
        errors = child.stderr.read()
        child.wait(timeout=60)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    assert ended[0] == "interrupted", (ended, errors)
    print(f"stopped {stopped_after:.3f} s after SIGINT")
    assert stopped_after < STOP_WITHIN, stopped_after
    assert float(ended[1]) < WAIT + STOP_WITHIN
    assert int(ended[2]) == 0, "threads left behind"
    assert rest.startswith("1989 10 01"), (rest, errors)
    assert child.returncode == 0, errors
    assert errors == ""

