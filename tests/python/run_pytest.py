"""Runs one file of the module's pytest tests for ctest.

    run_pytest.py TEST_FILE [PYTEST ARGUMENTS...]

Exits 77 (ctest's skip) with one line when pytest or numpy is missing; the
module itself must be there (the build made it).
"""

import importlib.util
import sys

SKIP = 77


def main():
    for package, debian in (("pytest", "python3-pytest"), ("numpy", "python3-numpy")):
        if importlib.util.find_spec(package) is None:
            print(f"skipped: {package} is not installed (Debian: {debian})")
            return SKIP
    import pytest
    status = pytest.main(["-q", "-rs", "-p", "no:cacheprovider", *sys.argv[1:]])
    # Nothing ran: the file's tests were all skipped at its start (a package
    # they need is missing, named in pytest's SKIPPED line): ctest's skip,
    # not a failure.
    return SKIP if status == pytest.ExitCode.NO_TESTS_COLLECTED else status


# A worker process started by the tests (a Dask cluster's) imports this
# file again as its main module: only the first process runs the tests.
if __name__ == "__main__":
    sys.exit(main())
