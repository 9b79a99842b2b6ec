#!/usr/bin/python3
"""The fuzz step on a small tree of stand-in harnesses: a clean harness
passes, a harness that crashes fails, and so does one whose child process
reports a sanitizer error while the harness itself exits 0."""

import os
import shutil
import stat
import subprocess
import tempfile
import textwrap
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz.sh")

# Stand-ins for libFuzzer binaries: they take its flags and only do what their
# name says. The child one forks like the .xls reader: the child writes the
# sanitizer's report to the shared stderr and ends with an error, the harness
# takes that as a refused file and exits 0.
HARNESSES = {
    "clean_fuzz": """\
        echo "stat::number_of_executed_units: 1234" >&2
        exit 0
        """,
    "crash_fuzz": """\
        echo "==7==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x602000000011" >&2
        printf 'x' > "${prefix}crash-0001"
        exit 1
        """,
    "child_fuzz": """\
        (
          echo "==8==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x602000000011" >&2
          echo "READ of size 41984 at 0x602000000011 thread T0" >&2
          printf 'x' > "${prefix}crash-0002"
          exit 1
        ) || true
        echo "stat::number_of_executed_units: 99" >&2
        exit 0
        """,
    "child_ubsan_fuzz": """\
        ( echo "readers.cpp:12:3: runtime error: load of misaligned address" >&2; exit 1 ) || true
        exit 0
        """,
    "child_artifact_fuzz": """\
        ( printf 'x' > "${prefix}crash-0003"; exit 77 ) || true
        exit 0
        """,
}


def write(path, text, mode=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    if mode:
        os.chmod(path, mode)


def tree(tmp):
    """A checkout holding the step's script and one source per harness, a
    build tree already configured for the harnesses, and cmake and clang++
    stand-ins that do nothing."""
    root = os.path.join(tmp, "root")
    build = os.path.join(tmp, "build")
    bin_dir = os.path.join(tmp, "bin")
    exe = stat.S_IRWXU
    os.makedirs(os.path.join(root, "scripts"))
    shutil.copy(SCRIPT, os.path.join(root, "scripts", "fuzz.sh"))
    write(os.path.join(build, "CMakeCache.txt"), "QUINVO_FUZZ:BOOL=ON\n")
    for name, body in HARNESSES.items():
        write(os.path.join(root, "fuzz", name + ".cpp"), "// fuzz-seeds: none/*.xml\n")
        script = "#!/bin/bash\nprefix=\n"
        script += 'for a in "$@"; do case $a in -artifact_prefix=*) prefix=${a#-artifact_prefix=};; esac; done\n'
        script += textwrap.dedent(body)
        write(os.path.join(build, "fuzz", name), script, exe)
    for tool in ("cmake", "clang++"):
        write(os.path.join(bin_dir, tool), "#!/bin/sh\nexit 0\n", exe)
    return root, build, bin_dir


def step(tmp, *names):
    root, build, bin_dir = tree(tmp)
    env = dict(os.environ)
    env.update(PATH=bin_dir + os.pathsep + env["PATH"], QUINVO_FUZZ_BUILD=build,
               QUINVO_FUZZ_SEEDS_FROM=os.path.join(tmp, "seeds"), QUINVO_FUZZ_SECONDS="1", QUINVO_JOBS="2")
    return subprocess.run(["bash", os.path.join(root, "scripts", "fuzz.sh"), *names], env=env,
                          capture_output=True, text=True, timeout=120)


class FuzzStep(unittest.TestCase):
    def test_clean_harness_passes(self):
        with tempfile.TemporaryDirectory() as tmp:
            r = step(tmp, "clean_fuzz")
            self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
            self.assertIn("clean_fuzz passed (1234 runs)", r.stdout)

    def test_faults_fail_the_step(self):
        cases = {
            "crash_fuzz": "FAILED, input kept",
            "child_fuzz": "FAILED, a child process reported a fault (==8==ERROR: AddressSanitizer",
            "child_ubsan_fuzz": "FAILED, a child process reported a fault (readers.cpp:12:3: runtime error",
            "child_artifact_fuzz": "FAILED, a child process reported a fault (an input was kept",
        }
        for name, said in cases.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                r = step(tmp, name)
                self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
                self.assertIn(name + " " + said, r.stdout)
                self.assertNotIn(name + " passed", r.stdout)

    def test_child_report_shown_and_other_harnesses_still_run(self):
        with tempfile.TemporaryDirectory() as tmp:
            r = step(tmp, "clean_fuzz", "child_fuzz")
            self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
            self.assertIn("clean_fuzz passed", r.stdout)
            self.assertIn("READ of size 41984", r.stdout)


if __name__ == "__main__":
    unittest.main()
