#!/usr/bin/python3
"""The layer check on small trees: a clean one passes, each kind of fault fails
naming its file and line."""

import os
import sys
import textwrap
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tree_run import run_on_tree  # noqa: E402

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check_layers.py")

LAYERS = """\
low: low
mid: mid
data: data  uses low
top: top
"""

CLEAN = {
    "cmake/layers.txt": LAYERS,
    "src/low/a/CMakeLists.txt": "quinvo_module(low_a LABELS unit)\n",
    "src/low/a/a.h": "#pragma once\n",
    "src/low/a/a.cpp": '#include "low/a/a.h"\n',
    "src/low/b/CMakeLists.txt": "quinvo_module(low_b\n  DEPS low_a\n  LABELS unit)\n",
    "src/low/b/b.h": '#pragma once\n#include "low/a/a.h"\n',
    "src/low/b/b.cpp": '#include "low/b/b.h"\n#include "local.h"\n',
    "src/low/b/local.h": "#pragma once\n",
    "src/low/b/testing/CMakeLists.txt": "quinvo_module(low_b_testing DEPS low_b)\n",
    "src/low/b/testing/helper.h": '#pragma once\n#include "low/b/b.h"\n',
    "src/mid/m/CMakeLists.txt": "quinvo_module(mid_m DEPS low_b TEST_DEPS low_b_testing)\n",
    "src/mid/m/m.h": "#pragma once\n",
    "src/mid/m/m.cpp": '#include "mid/m/m.h"\n#include "low/b/b.h"\n',
    "src/mid/m/tests/m_test.cpp": '#include "low/b/testing/helper.h"\n#include "mid/m/tests/own.h"\n',
    "src/mid/m/tests/own.h": "#pragma once\n",
    "src/data/d/CMakeLists.txt": "quinvo_module(data_d DEPS low_a)\n",
    "src/data/d/d.h": "#pragma once\n",
    "src/data/d/d.cpp": '#include "data/d/d.h"\n#include "low/a/a.h"\n',
    "src/top/CMakeLists.txt": "add_executable(prog main.cpp)\ntarget_link_libraries(prog PRIVATE mid_m data_d)\n",
    "src/top/main.cpp": '#include "mid/m/m.h"\n#include "data/d/d.h"\n',
}


def run(files):
    p = run_on_tree(SCRIPT, files)
    return p.returncode, p.stdout


class LayerCheckTest(unittest.TestCase):
    def assert_faults(self, tree, cases):
        """Each case (what, changed files, expected text) fails on `tree` so changed, naming the fault."""
        for what, changes, expected in cases:
            with self.subTest(what):
                files = dict(tree)
                files.update(changes)
                code, out = run(files)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_a_tree_that_keeps_the_order_passes(self):
        code, out = run(CLEAN)
        self.assertEqual(code, 0, out)

    def test_each_fault_fails_naming_file_and_line(self):
        cases = [
            # (what, changed files, expected text of the report)
            ("upward include",
             {"src/low/b/b.cpp": '#include "low/b/b.h"\n\n#include "mid/m/m.h"\n'},
             "src/low/b/b.cpp:3: includes mid/m/m.h of the higher layer mid"),
            ("upward include from a test",
             {"src/low/a/tests/a_test.cpp": '#include "top/x.h"\n', "src/top/x.h": ""},
             "src/low/a/tests/a_test.cpp:1: includes top/x.h of the higher layer top"),
            ("include of a lower layer the layer does not use",
             {"src/data/d/d.cpp": '#include "low/a/a.h"\n#include "mid/m/m.h"\n'},
             "src/data/d/d.cpp:2: includes mid/m/m.h of layer mid, which layer data does not use"),
            ("upward link",
             {"src/low/a/CMakeLists.txt": "quinvo_module(low_a\n  DEPS mid_m)\n"},
             "src/low/a/CMakeLists.txt:2: low_a (layer low) links mid_m of the higher layer mid"),
            ("upward test link",
             {"src/low/a/CMakeLists.txt": "quinvo_module(low_a TEST_DEPS data_d)\n", "src/low/a/tests/a_test.cpp": ""},
             "src/low/a/CMakeLists.txt:1: low_a_tests (layer low) links data_d of the higher layer data"),
            ("library cycle through links",
             {"src/low/a/CMakeLists.txt": "# a\nquinvo_module(low_a DEPS low_b)\n"},
             "library cycle through links: low_a -> low_b (src/low/a/CMakeLists.txt:2); "
             "low_b -> low_a (src/low/b/CMakeLists.txt:2)"),
            ("library cycle through includes",
             {"src/low/a/a.cpp": '#include "low/a/a.h"\n#include "low/b/b.h"\n'},
             "library cycle through includes: low_a -> low_b (src/low/a/a.cpp:2); low_b -> low_a (src/low/b/b.h:2)"),
            ("shared helper kept in another module's tests/",
             {"src/mid/m/tests/m_test.cpp": '#include "low/b/tests/fixture.h"\n', "src/low/b/tests/fixture.h": ""},
             "src/mid/m/tests/m_test.cpp:1: includes low/b/tests/fixture.h, a test helper of another module"),
            ("link guarded by the order folders are read",
             {"src/mid/m/CMakeLists.txt": "quinvo_module(mid_m)\nif(TARGET low_b)\n  target_link_libraries(mid_m PUBLIC low_b)\nendif()\n"},
             "src/mid/m/CMakeLists.txt:2: if(TARGET low_b)"),
            ("folder without a layer",
             {"src/other/x.cpp": ""},
             "src/other/x.cpp: folder other has no layer"),
        ]
        self.assert_faults(CLEAN, cases)

    def test_a_folder_below_another_of_its_layer_never_uses_it(self):
        ordered = dict(CLEAN)
        ordered["cmake/layers.txt"] = LAYERS.replace("mid: mid\n", "mid: mid side\nside below mid\n")
        ordered["src/side/CMakeLists.txt"] = "quinvo_module(side DEPS low_a)\n"
        ordered["src/side/s.h"] = "#pragma once\n"
        ordered["src/side/s.cpp"] = '#include "side/s.h"\n'
        # The higher folder uses the lower one.
        uses_lower = dict(ordered)
        uses_lower["src/mid/m/m.cpp"] = '#include "mid/m/m.h"\n#include "side/s.h"\n'
        uses_lower["src/mid/m/CMakeLists.txt"] = "quinvo_module(mid_m DEPS low_b side TEST_DEPS low_b_testing)\n"
        code, out = run(uses_lower)
        self.assertEqual(code, 0, out)
        cases = [
            ("include",
             {"src/side/s.cpp": '#include "side/s.h"\n#include "mid/m/m.h"\n'},
             "src/side/s.cpp:2: includes mid/m/m.h of mid/, which side/ sits below"),
            ("include from a test",
             {"src/side/tests/s_test.cpp": '#include "mid/m/m.h"\n'},
             "src/side/tests/s_test.cpp:1: includes mid/m/m.h of mid/, which side/ sits below"),
            ("link",
             {"src/side/CMakeLists.txt": "quinvo_module(side\n  PRIVATE_DEPS mid_m)\n"},
             "src/side/CMakeLists.txt:2: side links mid_m of mid/, which side/ sits below"),
        ]
        self.assert_faults(ordered, cases)

    def test_the_order_of_a_layer_holds_through_the_folders_between(self):
        # side below mid below top2, and mid/inner, listed on its own, above top2.
        ordered = dict(CLEAN)
        ordered["cmake/layers.txt"] = LAYERS.replace(
            "mid: mid\n", "mid: side mid top2 mid/inner\nside below mid\nmid below top2\ntop2 below mid/inner\n")
        for folder in ("side", "top2", "mid/inner"):
            ordered[f"src/{folder}/x.h"] = "#pragma once\n"
        ordered["src/mid/inner/y.cpp"] = '#include "top2/x.h"\n#include "side/x.h"\n'
        code, out = run(ordered)
        self.assertEqual(code, 0, out)
        cases = [
            ("two steps up",
             {"src/side/s.cpp": '#include "top2/x.h"\n'},
             "src/side/s.cpp:1: includes top2/x.h of top2/, which side/ sits below"),
            ("up into a folder listed inside a lower one",
             {"src/mid/m/m.cpp": '#include "mid/m/m.h"\n#include "mid/inner/x.h"\n'},
             "src/mid/m/m.cpp:2: includes mid/inner/x.h of mid/inner/, which mid/ sits below"),
            ("a folder left out of the order",
             {"cmake/layers.txt": ordered["cmake/layers.txt"].replace("top2 below mid/inner\n", "")},
             "cmake/layers.txt: folder mid/inner of layer mid is in no 'below' line"),
            ("two folders in no order",
             {"cmake/layers.txt": ordered["cmake/layers.txt"].replace("top2 below mid/inner", "mid below mid/inner")},
             "cmake/layers.txt: folders mid/inner and top2 of layer mid are in no order"),
        ]
        self.assert_faults(ordered, cases)
        circle = dict(ordered)
        circle["cmake/layers.txt"] += "top2 below side\n"
        p = run_on_tree(SCRIPT, circle)
        self.assertEqual(p.returncode, 1, p.stdout)
        self.assertIn("'top2 below side': side is below top2 already", p.stderr)

    def test_guards_of_test_targets_are_allowed(self):
        files = dict(CLEAN)
        files["src/mid/m/CMakeLists.txt"] += "if(TARGET mid_m_tests)\n  target_compile_definitions(mid_m_tests PRIVATE X=1)\nendif()\n"
        code, out = run(files)
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
