"""The README's Python example prints what the README shows."""

import pathlib
import re
import subprocess
import sys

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


def test_the_python_example_prints_the_readmes_output():
    readme = (SOURCE / "README.md").read_text()
    example = checked_block(readme, "python-example")
    shown = checked_block(readme, "python-output")
    done = subprocess.run([sys.executable, "-c", example], cwd=SOURCE, capture_output=True,
                          check=True)
    assert plain_lines(done.stdout.decode()) == plain_lines(shown)
    assert done.stderr == b""
