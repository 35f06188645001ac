"""Runs one file of the module's pytest tests for ctest.

    run_pytest.py TEST_FILE [PYTEST ARGUMENTS...]

Exits 77 (ctest's skip) with one line when pytest or numpy is missing; the
module itself must be there (the build made it).
"""

import importlib.util
import sys

SKIP = 77

for package, debian in (("pytest", "python3-pytest"), ("numpy", "python3-numpy")):
    if importlib.util.find_spec(package) is None:
        print(f"skipped: {package} is not installed (Debian: {debian})")
        sys.exit(SKIP)

import pytest  # noqa: E402

sys.exit(pytest.main(["-q", "-p", "no:cacheprovider", *sys.argv[1:]]))
