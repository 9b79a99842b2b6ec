"""Runs one of the repository's scripts over a small tree written to a
temporary folder, for the scripts' own tests."""

import os
import subprocess
import sys
import tempfile


def run_on_tree(script, files):
    """The finished run of `script --root <tree>`, the tree made of `files`
    (relative path: text)."""
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        return subprocess.run([sys.executable, script, "--root", root], capture_output=True, text=True)
