#!/usr/bin/python3
"""The size figures on small trees: what counts as a long file and a long
function, and what the scan must not be fooled by."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "code_figures.py")
sys.path.insert(0, os.path.join(HERE, ".."))
import code_figures  # noqa: E402
from tree_run import run_on_tree  # noqa: E402


def body(n, line="  x += 1;"):
    return "\n".join([line] * n)


def long_function(name, lines):
    """A function of exactly `lines` lines, signature and closing brace included."""
    return "void %s() {\n%s\n}\n" % (name, body(lines - 2))


class Functions(unittest.TestCase):
    """Which functions the scan finds and how long it takes them to be."""

    CASES = [
        # (what, source, expected (first, last, name) of each function)
        ("plain function", "int f(int a) {\n  return a;\n}\n", [(1, 3, "f")]),
        ("in a namespace and a class",
         "namespace a::b {\nclass C {\n  void g() {\n    h();\n  }\n};\n}  // namespace a::b\n",
         [(3, 5, "g")]),
        ("qualified member", "void T::M() const {\n}\n", [(1, 2, "T::M")]),
        ("braces inside strings, chars and comments",
         'void f() {\n  s = "}}";\n  c = \'}\';\n  // }\n  /* } */\n}\nvoid g() {\n}\n',
         [(1, 6, "f"), (7, 8, "g")]),
        ("raw string holding a brace and a quote",
         'void f() {\n  s = R"x(} " {)x";\n}\nvoid g() {\n}\n', [(1, 3, "f"), (4, 5, "g")]),
        ("constructor with braced member initializers",
         "T::T() : a_{1}, b_(2), c_{} {\n  go();\n}\n", [(1, 3, "T::T")]),
        ("digit separators are not char literals", "void f() {\n  n = 1'000'000;\n}\nvoid g() {\n}\n",
         [(1, 3, "f"), (4, 5, "g")]),
        ("control blocks and initializers are not functions",
         "int v[] = {1, 2};\nenum E { A, B };\nstruct S { int x; };\n", []),
        ("a lambda at file level is a function", "auto f = [](int a) {\n  return a;\n};\n", [(1, 3, "f")]),
        ("a macro's braces are left alone", "#define X { {\nvoid f() {\n}\n", [(2, 3, "f")]),
    ]

    def test_cases(self):
        for what, src, want in self.CASES:
            with self.subTest(what):
                got = [(a, b, n) for a, b, n, _ in code_figures.functions(src)]
                self.assertEqual(got, want)

    def test_a_body_that_is_mostly_a_table_is_marked(self):
        rows = "\n".join('      {"k%d", %d},' % (i, i) for i in range(30))
        table = "const V& Rows() {\n  static const V v = {\n%s\n  };\n  return v;\n}\n" % rows
        code = long_function("Work", 30)
        marks = {n: t for _, _, n, t in code_figures.functions(table + code)}
        self.assertEqual(marks, {"Rows": True, "Work": False})


class Tree(unittest.TestCase):
    """The script over a tree: its lists, its totals, what it leaves out."""

    def run_on(self, files):
        r = run_on_tree(SCRIPT, files)
        self.assertEqual(r.returncode, 0, r.stderr)
        return r.stdout

    def test_long_files_and_functions_are_listed_short_ones_and_data_are_not(self):
        out = self.run_on({
            "src/a/big.cpp": long_function("Long", 201) + body(800, "// filler"),
            "src/a/edge.cpp": long_function("JustFits", 200) + body(800, "// filler"),
            "src/a/big_tables.cpp": long_function("InData", 400) + body(800, "// filler"),
            "src/a/rows.inc": body(1200, "{1, 2},"),
            "src/a/notes.txt": body(1200, "text"),
        })
        listed = out.split("Totals:")[0]
        self.assertIn("src/a/big.cpp", listed.split("Functions over")[0])  # 1,001 lines
        self.assertNotIn("edge.cpp", listed)  # 1,000 lines and a 200-line function
        self.assertIn("201  src/a/big.cpp:1  Long", listed)
        self.assertNotIn("JustFits", listed)
        self.assertNotIn("InData", listed)
        self.assertNotIn("rows.inc", out)
        self.assertIn("source files read:          2 (2001 lines)", out)
        self.assertIn("files over 1000 lines:      1 (1001 lines)", out)
        self.assertIn("functions over 200 lines:   1 (201 lines)", out)

    def test_an_empty_tree_still_answers(self):
        out = self.run_on({"src/.keep": ""})
        self.assertIn("files over 1000 lines:      0 (0 lines)", out)


if __name__ == "__main__":
    unittest.main()
