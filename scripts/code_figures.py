#!/usr/bin/python3
"""Prints the size figures of the sources under src/.

  (a) the files over 1,000 lines,
  (b) the functions over 200 lines,
  (c) the totals.

Generated or tabular data is left out: files whose name ends in
"_tables.cpp", "_tables.h" or "_data.cpp", "*.inc" files, and functions whose
body is mostly a table initializer (over 80% of its lines are brace-list
entries). Functions are found by a brace-matching scan: a "{" that ends a
signature at file, namespace or class level, to its matching "}"; strings,
comments and preprocessor lines are blanked first.

Usage: scripts/code_figures.py [--root DIR]   (always exits 0)
"""

import argparse
import os
import re
import sys

FILE_LIMIT = 1000
FUNCTION_LIMIT = 200
TABLE_SHARE = 0.8
SOURCE_SUFFIXES = (".cpp", ".cc", ".cxx", ".h", ".hpp", ".hh")
DATA_SUFFIXES = ("_tables.cpp", "_tables.h", "_data.cpp", ".inc")

QUALIFIERS = {"const", "noexcept", "override", "final", "mutable", "volatile",
              "try", "constexpr", "throw", "requires", "&", "&&"}
TYPE_KEYWORDS = ("class", "struct", "union")
NOT_FUNCTIONS = {"if", "for", "while", "switch", "catch", "return", "sizeof",
                 "decltype", "alignof", "static_assert", "alignas"}


def blank(text):
    """Text with comments, string and char literals and preprocessor lines
    replaced by spaces (line breaks kept, so line numbers hold)."""
    out = []
    i = 0
    n = len(text)
    line_start = True
    while i < n:
        c = text[i]
        if c == "\n":
            out.append(c)
            i += 1
            line_start = True
            continue
        if line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if line_start and c == "#":
            # a directive, with its continuation lines
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append(" \n")
                    i += 2
                    continue
                out.append(" ")
                i += 1
            continue
        line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                out.append(" ")
                i += 1
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
            continue
        raw = re.match(r'(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(', text[i:i + 24])
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            close = ")" + raw.group(1) + '"'
            end = text.find(close, i + raw.end())
            end = n if end < 0 else end + len(close)
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:end]))
            i = end
            continue
        if c == '"' or (c == "'" and not digit_separator(text, i)):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            end = min(j + 1, n)
            out.append(c + " " * (end - i - 2) + c if end - i >= 2 else c)
            i = end
            continue
        out.append(c)
        i += 1
    return "".join(out)


def digit_separator(text, i):
    """True where the quote at i sits inside a number (1'000)."""
    j = i - 1
    while j >= 0 and (text[j].isalnum() or text[j] in "_'."):
        j -= 1
    return j + 1 < i and text[j + 1].isdigit()


def head_kind(head):
    """What a "{" opens, from the text before it at the same level:
    'scope' (namespace, extern "C"), 'class', 'function' or 'other'."""
    h = " ".join(head.split())
    if re.match(r"^(inline\s+)?namespace\b", h) or re.match(r'^extern\s+""$', h):
        return "scope"
    if re.match(r"^(template\s*<.*>\s*)?(class|struct|union)\b", h) and "(" not in h.split(":")[0]:
        return "class"
    if re.match(r"^(typedef\s+)?enum\b", h):
        return "other"
    if "(" not in h:
        return "other"
    if re.match(r"^(typedef|using)\b", h):
        return "other"
    name = function_name(h)
    if not name:
        return "other"
    return "function"


def function_name(h):
    """The name a function head declares, or '' where it is not one."""
    depth = 0
    first_paren = -1
    for k, ch in enumerate(h):
        if ch in "([":
            if ch == "(" and depth == 0 and first_paren < 0:
                first_paren = k
            depth += 1
        elif ch in ")]":
            depth -= 1
        elif ch == "=" and depth == 0 and first_paren < 0:
            # a variable: only a lambda initializer counts as a function
            m = re.search(r"([A-Za-z_]\w*)\s*$", h[:k].rstrip())
            rest = h[k + 1:].lstrip()
            if m and rest.startswith("["):
                return m.group(1)
            return ""
    if first_paren < 0:
        return ""
    m = re.search(r"((?:[A-Za-z_~]\w*\s*(?:<[^()]*>)?\s*::\s*)*~?[A-Za-z_]\w*"
                  r"(?:\s*(?:operator\s*\S+))?)\s*$", h[:first_paren])
    if not m:
        m = re.search(r"(operator\s*\S+)\s*$", h[:first_paren])
        if not m:
            return ""
    name = re.sub(r"\s+", "", m.group(1))
    if name.split("::")[-1] in NOT_FUNCTIONS:
        return ""
    return name


def in_init_list(head):
    """True where a ctor initializer list has begun and the "{" about to open
    belongs to one of its members (m_x{1}) rather than to the body."""
    h = head.rstrip()
    depth = 0
    colon = -1
    for k, ch in enumerate(h):
        if ch in "([":
            depth += 1
        elif ch in ")]":
            depth -= 1
        elif (ch == ":" and depth == 0 and k > 0 and h[k - 1] != ":"
              and (k + 1 >= len(h) or h[k + 1] != ":")):
            before = h[:k].rstrip()
            if before.endswith(")"):
                colon = k
                break
    if colon < 0:
        return False
    tail = re.search(r"(\w+|>)\s*$", h)
    return bool(tail) and tail.group(1) not in QUALIFIERS


def matching_brace(code, i):
    """Index of the "}" that closes the "{" at i."""
    depth = 0
    n = len(code)
    while i < n:
        ch = code[i]
        if ch == "{":
            depth += 1
        elif ch == "}":
            depth -= 1
            if depth == 0:
                return i
        i += 1
    return n - 1


def is_table(code, open_brace, close):
    """True where most of a body's lines lie in brace-list initializers
    (a "{" after "=" or "return") or are brace-list entries."""
    first = code.count("\n", 0, open_brace)
    last = code.count("\n", 0, close)
    lines = code.split("\n")[first:last + 1]
    inner = [k for k in range(1, len(lines) - 1) if lines[k].strip()]
    if not inner:
        return False
    covered = set()
    i = open_brace + 1
    while i < close:
        if code[i] == "{":
            before = code[open_brace:i].rstrip()
            if before.endswith("=") or re.search(r"\breturn$", before):
                end = matching_brace(code, i)
                covered.update(range(code.count("\n", 0, i) - first,
                                     code.count("\n", 0, end) - first + 1))
                i = end + 1
                continue
        i += 1
    for k in inner:
        l = lines[k].strip()
        if l.startswith("{") and (l.endswith("},") or l.endswith("}")):
            covered.add(k)
    return sum(1 for k in inner if k in covered) > TABLE_SHARE * len(inner)


def functions(text):
    """(first line, last line, name, is a table) of each function defined
    in text."""
    code = blank(text)
    found = []

    def scan(start, end):
        head_start = start
        i = start
        while i < end:
            ch = code[i]
            if ch in ";}":
                head_start = i + 1
            elif ch == "{":
                head = code[head_start:i]
                if in_init_list(head):
                    i = matching_brace(code, i) + 1
                    continue
                kind = head_kind(head)
                close = matching_brace(code, i)
                if kind in ("scope", "class"):
                    scan(i + 1, close)
                elif kind == "function":
                    name = function_name(" ".join(head.split()))
                    first = code.count("\n", 0, head_start + len(head) - len(head.lstrip())) + 1
                    last = code.count("\n", 0, close) + 1
                    if name.startswith("TEST"):
                        name += "(" + " ".join(head.split()).split("(", 1)[1]
                    found.append((first, last, name, is_table(code, i, close)))
                i = close + 1
                head_start = i
                # a class or variable head ends at the ";" that follows
                continue
            i += 1

    scan(0, len(code))
    return found


def is_data_file(path):
    return path.endswith(DATA_SUFFIXES)


def main():
    parser = argparse.ArgumentParser(description="Size figures of src/.")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    src = os.path.join(root, "src")

    files = []
    for folder, dirs, names in os.walk(src):
        dirs.sort()
        for name in sorted(names):
            path = os.path.join(folder, name)
            if name.endswith(SOURCE_SUFFIXES) and not is_data_file(name):
                files.append(path)

    big_files = []
    big_functions = []
    total_lines = 0
    function_count = 0
    for path in files:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        count = text.count("\n") + (0 if text.endswith("\n") or not text else 1)
        total_lines += count
        rel = os.path.relpath(path, root)
        if count > FILE_LIMIT:
            big_files.append((count, rel))
        for first, last, name, table in functions(text):
            function_count += 1
            length = last - first + 1
            if length > FUNCTION_LIMIT and not table:
                big_functions.append((length, rel, first, name))

    print("Files over %d lines:" % FILE_LIMIT)
    for count, rel in sorted(big_files, key=lambda x: (-x[0], x[1])):
        print("  %6d  %s" % (count, rel))
    print()
    print("Functions over %d lines:" % FUNCTION_LIMIT)
    for length, rel, first, name in sorted(big_functions, key=lambda x: (-x[0], x[1], x[2])):
        print("  %6d  %s:%d  %s" % (length, rel, first, name))
    print()
    print("Totals:")
    print("  source files read:          %d (%d lines)" % (len(files), total_lines))
    print("  functions found:            %d" % function_count)
    print("  files over %d lines:      %d (%d lines)" % (FILE_LIMIT, len(big_files),
                                                         sum(c for c, _ in big_files)))
    print("  functions over %d lines:   %d (%d lines)" % (FUNCTION_LIMIT, len(big_functions),
                                                         sum(l for l, *_ in big_functions)))
    return 0


if __name__ == "__main__":
    try:
        main()
    except BrokenPipeError:
        pass
    sys.exit(0)
