"""The README's Python examples print what the README shows; its one line
after the installation prints the table."""

import pathlib
import re
import subprocess
import sys

import pytest

from conftest import SOURCE


def checked_block(readme, name):
    """The fenced block after the README's marker of NAME, without its fences."""
    match = re.search(r"<!-- checked: " + re.escape(name) + r" [^>]*-->\n```[a-z]*\n(.*?)```",
                      readme, re.S)
    assert match, f"no checked block {name} in the README"
    return match.group(1)


def plain_lines(text):
    """Lines without carriage returns, trailing blanks, the file's Ctrl-Z and
    the empty line print() leaves after it."""
    lines = [line.rstrip() for line in text.replace("\r", "").replace("\x1a", "").splitlines()]
    while lines and not lines[-1]:
        lines.pop()
    return lines


@pytest.mark.parametrize("example_block,output_block", [
    ("python-example", "python-output"),
    ("python-keywords", "python-keywords-output"),
    ("python-night", "python-night-output"),
])
def test_the_python_examples_print_the_readmes_output(example_block, output_block):
    readme = (SOURCE / "README.md").read_text()
    example = checked_block(readme, example_block)
    shown = checked_block(readme, output_block)
    done = subprocess.run([sys.executable, "-c", example], cwd=SOURCE, capture_output=True,
                          check=True)
    assert plain_lines(done.stdout.decode()) == plain_lines(shown)
    assert done.stderr == b""


def test_the_one_line_after_the_installation_prints_the_table():
    readme = (SOURCE / "README.md").read_text()
    command = checked_block(readme, "python-one-line").splitlines()[1]
    assert command.startswith("/usr/bin/python3 -c ")
    # This build's module stands in for the installed one (tests/install
    # runs the line with the installation's).
    done = subprocess.run(["sh", "-c", command.replace("/usr/bin/python3", sys.executable, 1)],
                          capture_output=True, check=True)
    lines = done.stdout.decode().splitlines()
    assert lines[0].split()[:3] == ["name", "date_tt", "jd_tt"]
    assert [line.split()[1] for line in lines[1:4]] == [
        "1989-10-01T00:00:00.000", "1989-10-11T00:00:00.000", "1989-10-21T00:00:00.000"]
    assert lines[-1] == "[3 rows x 16 columns]"
