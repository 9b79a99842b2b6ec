#!/usr/bin/python3
"""Checks that the code of src/ keeps the layer order of cmake/layers.txt.

Fails (exit status 1, one line per fault, "file:line: message") when
- a file includes a header of a higher layer;
- a file includes a header kept in another module's tests/ folder (test
  helpers shared across folders belong in a testing/ library);
- a library links a library of a higher layer, or a test or benchmark links
  one of a higher layer than its module;
- two libraries depend on each other, through their CMake links or through
  the includes of their (non-test) sources: a library cycle;
- a CMakeLists.txt links through if(TARGET <library>), which depends on the
  order in which folders are read;
- a folder of src/ has no layer;
- a file or library of a folder that cmake/layers.txt puts below another
  folder of its layer ("sales below invoicing"), directly or through the
  folders between them, includes or links that folder's code (a file belongs
  to the longest ordered folder that holds it);
- a layer that orders some of its folders leaves one out of the order, or
  two of its folders in no order.

Usage: check_layers.py [--root <checkout>]   (default: this script's checkout)
"""

import argparse
import os
import re
import sys

SOURCE_EXTENSIONS = (".h", ".hpp", ".cpp", ".cc", ".inc")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
MODULE_KEYWORDS = ("DEPS", "PRIVATE_DEPS", "TEST_DEPS", "TEST_MAIN", "TEST_ENV", "LABELS", "EXTRA_SOURCES")
LINK_SCOPES = ("PUBLIC", "PRIVATE", "INTERFACE")


class Layers:
    """The layer list: folder prefixes of src/, the layers' names and what each may use."""

    def __init__(self, path):
        self.path = path
        self.prefixes = {}  # folder (relative to src/) -> layer index
        self.names = []  # index -> name
        self.uses = []  # index -> set of lower layer indexes it may use
        self.below = []  # (lower folder, higher folder, line): the lower never uses the higher
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                text = line.split("#", 1)[0].strip()
                if not text:
                    continue
                words = text.split()
                if ":" not in text and len(words) == 3 and words[1] == "below":
                    lower, higher = words[0].strip("/"), words[2].strip("/")
                    if self.of(lower) is None or self.of(lower) != self.of(higher):
                        raise SystemExit(f"{path}:{number}: '{text}': both folders must be listed, in one layer")
                    self.below.append((lower, higher, number))
                    continue
                name, sep, rest = text.partition(":")
                words = rest.split()
                if not sep or not name.strip() or not words:
                    raise SystemExit(f"{path}:{number}: expected '<name>: <folders> [uses <layers>]'")
                folders, used = words, None
                if "uses" in words:
                    k = words.index("uses")
                    folders, used = words[:k], words[k + 1:]
                index = len(self.names)
                self.names.append(name.strip())
                if used is None:
                    self.uses.append(set(range(index)))
                else:
                    unknown = [u for u in used if u not in self.names]
                    if unknown:
                        raise SystemExit(f"{path}:{number}: uses {' '.join(unknown)}, not a lower layer")
                    self.uses.append({self.names.index(u) for u in used})
                for folder in folders:
                    folder = folder.strip("/")
                    if folder in self.prefixes:
                        raise SystemExit(f"{path}:{number}: folder {folder} is in two layers")
                    self.prefixes[folder] = index
        # Every folder above each ordered one, through the folders between.
        self.above = {}
        for lower, higher, _ in self.below:
            self.above.setdefault(lower, set()).add(higher)
            self.above.setdefault(higher, set())
        changed = True
        while changed:
            changed = False
            for folder, higher in self.above.items():
                reach = set(higher)
                for h in higher:
                    reach |= self.above[h]
                if reach != higher:
                    self.above[folder] = reach
                    changed = True
        # A circle is reported at its last line.
        for lower, higher, number in reversed(self.below):
            if lower in self.above[higher]:
                raise SystemExit(f"{path}:{number}: '{lower} below {higher}': {higher} is below {lower} already")

    def order_faults(self):
        """What a layer that orders its folders leaves unordered: one message each."""
        faults = []
        for index, name in enumerate(self.names):
            folders = sorted(f for f, i in self.prefixes.items() if i == index)
            ordered = [f for f in folders if f in self.above]
            if not ordered:
                continue
            for f in folders:
                if f not in self.above:
                    faults.append(f"folder {f} of layer {name} is in no 'below' line: give it its place in the order")
            for k, a in enumerate(ordered):
                for b in ordered[k + 1:]:
                    if b not in self.above[a] and a not in self.above[b]:
                        faults.append(f"folders {a} and {b} of layer {name} are in no order: a 'below' line orders them")
        return faults

    def ordered_folder(self, rel):
        """The longest folder of the order inside a layer that holds `rel`, or None."""
        best = None
        for folder in self.above:
            if self.under(rel, folder) and (best is None or len(folder) > len(best)):
                best = folder
        return best

    def of(self, rel):
        """Layer index of a path relative to src/, or None."""
        parts = rel.split("/")
        for n in range(len(parts), 0, -1):
            hit = self.prefixes.get("/".join(parts[:n]))
            if hit is not None:
                return hit
        return None

    @staticmethod
    def under(rel, folder):
        return rel == folder or rel.startswith(folder + "/")

    def order_fault(self, own_rel, their_rel):
        """Why a file or folder `own_rel` may not use `their_rel` by the order inside a layer, or None."""
        lower, higher = self.ordered_folder(own_rel), self.ordered_folder(their_rel)
        if lower and higher and higher in self.above[lower]:
            return f"{higher}/, which {lower}/ sits below"
        return None

    def fault(self, own, theirs):
        """Why layer `own` may not use layer `theirs`, or None when it may."""
        if theirs == own or theirs in self.uses[own]:
            return None
        if theirs > own:
            return f"the higher layer {self.names[theirs]}"
        return f"layer {self.names[theirs]}, which layer {self.names[own]} does not use"


def cmake_commands(text):
    """Yields (command, [(argument, line)], line) for each command of a CMakeLists.txt."""
    i, line, n = 0, 1, len(text)
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif c == "#":
            while i < n and text[i] != "\n":
                i += 1
        elif c.isalpha() or c == "_":
            start = i
            while i < n and (text[i].isalnum() or text[i] == "_"):
                i += 1
            name = text[start:i].lower()
            cmd_line = line
            while i < n and text[i] in " \t":
                i += 1
            if i >= n or text[i] != "(":
                continue
            i += 1
            depth, args, word, word_line = 1, [], "", line
            while i < n and depth:
                c = text[i]
                if c == '"':
                    j = text.index('"', i + 1)
                    word += text[i + 1:j]
                    line += text[i:j].count("\n")
                    i = j + 1
                    continue
                if c == "#" and not word:
                    while i < n and text[i] != "\n":
                        i += 1
                    continue
                if c in "()":
                    depth += 1 if c == "(" else -1
                    if depth == 0:
                        break
                if c.isspace() or c in "()":
                    if word:
                        args.append((word, word_line))
                        word = ""
                    if c == "\n":
                        line += 1
                else:
                    if not word:
                        word_line = line
                    word += c
                i += 1
            if word:
                args.append((word, word_line))
            i += 1
            yield name, args, cmd_line
        else:
            i += 1


class Target:
    def __init__(self, name, folder, cmake, line, kind):
        self.name, self.folder, self.cmake, self.line, self.kind = name, folder, cmake, line, kind
        self.links = []  # (target name, cmake file, line, is_library_link)


class Checker:
    def __init__(self, root):
        self.root = os.path.abspath(root)
        self.src = os.path.join(self.root, "src")
        self.layers = Layers(os.path.join(self.root, "cmake", "layers.txt"))
        self.errors = []
        self.targets = {}
        self.module_of_folder = {}  # folder relative to src/ -> library name

    def error(self, where, message):
        self.errors.append(f"{where}: {message}")

    def rel(self, path):
        return os.path.relpath(path, self.root)

    def layer_name(self, index):
        return self.layers.names[index]

    # ---- CMake ----

    def read_cmake(self):
        for folder, dirs, files in os.walk(self.src):
            dirs.sort()
            if "CMakeLists.txt" not in files:
                continue
            path = os.path.join(folder, "CMakeLists.txt")
            rel_folder = os.path.relpath(folder, self.src).replace(os.sep, "/")
            with open(path, encoding="utf-8") as f:
                text = f.read()
            for name, args, line in cmake_commands(text):
                self.read_command(path, rel_folder, name, args, line)

    def read_command(self, path, folder, name, args, line):
        where = f"{self.rel(path)}:{line}"
        words = [a for a, _ in args]
        if name == "quinvo_module" and words:
            lib = words[0]
            t = self.add_target(lib, folder, path, line, "library")
            self.module_of_folder.setdefault(folder, lib)
            here = os.path.dirname(path)
            names = os.listdir(here)
            has_tests = "tests" in names or any(n.endswith("_test.cpp") for n in names)
            has_bench = any(n.endswith("_bench.cpp") for n in names)
            # Test-only links of the executables the folder has.
            runners = []
            if has_tests:
                runners.append(self.add_target(lib + "_tests", folder, path, line, "test"))
            if has_bench:
                runners.append(self.add_target(lib + "_bench", folder, path, line, "test"))
            section = None
            for word, word_line in args[1:]:
                if word in MODULE_KEYWORDS:
                    section = word
                    continue
                if section in ("DEPS", "PRIVATE_DEPS"):
                    t.links.append((word, path, word_line, True))
                elif section in ("TEST_DEPS", "TEST_MAIN"):
                    for runner in runners:
                        runner.links.append((word, path, word_line, False))
        elif name in ("add_library", "add_executable") and words:
            kind = "library" if name == "add_library" else "program"
            self.add_target(words[0], folder, path, line, kind)
        elif name == "target_link_libraries" and words:
            t = self.targets.get(words[0]) or self.add_target(words[0], folder, path, line, "program")
            for word, word_line in args[1:]:
                if word not in LINK_SCOPES:
                    t.links.append((word, path, word_line, t.kind == "library"))
        elif name in ("if", "elseif"):
            for k, word in enumerate(words[:-1]):
                target = words[k + 1]
                if word == "TARGET" and not re.search(r"_(tests|bench)$", target):
                    self.error(where, f"if(TARGET {target}): links must not depend on the order folders are read")

    def add_target(self, name, folder, path, line, kind):
        t = self.targets.get(name)
        if t is None:
            t = self.targets[name] = Target(name, folder, path, line, kind)
        return t

    def check_links(self):
        for t in self.targets.values():
            own = self.layers.of(t.folder)
            if own is None:
                continue
            for dep, path, line, _ in t.links:
                d = self.targets.get(dep)
                if d is None:
                    continue
                theirs = self.layers.of(d.folder)
                why = None if theirs is None else self.layers.fault(own, theirs)
                if why:
                    self.error(f"{self.rel(path)}:{line}",
                               f"{t.name} (layer {self.layer_name(own)}) links {dep} of {why}")
                order = self.layers.order_fault(t.folder, d.folder)
                if order:
                    self.error(f"{self.rel(path)}:{line}", f"{t.name} links {dep} of {order}")

    def library_graph(self):
        graph = {}
        for t in self.targets.values():
            if t.kind != "library":
                continue
            for dep, path, line, is_lib in t.links:
                d = self.targets.get(dep)
                if is_lib and d is not None and d.kind == "library" and dep != t.name:
                    graph.setdefault(t.name, {}).setdefault(dep, f"{self.rel(path)}:{line}")
        return graph

    # ---- sources ----

    def module_of(self, rel):
        folder = os.path.dirname(rel)
        while True:
            lib = self.module_of_folder.get(folder)
            if lib is not None:
                return lib, folder
            parent = os.path.dirname(folder)
            # The root ("" or "/" for an absolute path) is its own parent.
            if not folder or parent == folder:
                return None, None
            folder = parent

    @staticmethod
    def is_test_file(rel):
        base = os.path.basename(rel)
        return (("/tests/" in "/" + rel) or ("/fuzz/" in "/" + rel) or
                base.endswith(("_test.cpp", "_bench.cpp", "_fuzz.cpp")))

    def check_sources(self):
        include_graph = {}
        missing = set()
        for folder, dirs, files in os.walk(self.src):
            dirs.sort()
            for file in sorted(files):
                if not file.endswith(SOURCE_EXTENSIONS):
                    continue
                path = os.path.join(folder, file)
                rel = os.path.relpath(path, self.src).replace(os.sep, "/")
                layer = self.layers.of(rel)
                if layer is None:
                    top = os.path.dirname(rel)
                    if top not in missing:
                        missing.add(top)
                        self.error(f"src/{rel}", f"folder {top} has no layer in cmake/layers.txt")
                    continue
                self.check_file(path, rel, layer, include_graph)
        return include_graph

    def check_file(self, path, rel, layer, include_graph):
        own_module, own_folder = self.module_of(rel)
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
        for number, text in enumerate(lines, 1):
            m = INCLUDE_RE.match(text)
            if not m:
                continue
            inc = m.group(1)
            if os.path.isfile(os.path.join(self.src, inc)):
                target = os.path.normpath(inc).replace(os.sep, "/")
            else:
                local = os.path.join(os.path.dirname(path), inc)
                if not os.path.isfile(local):
                    continue
                target = os.path.relpath(local, self.src).replace(os.sep, "/")
            where = f"src/{rel}:{number}"
            theirs = self.layers.of(target)
            why = None if theirs is None else self.layers.fault(layer, theirs)
            if why:
                self.error(where, f"includes {inc} of {why} (this file is in layer {self.layer_name(layer)})")
            order = self.layers.order_fault(rel, target)
            if order:
                self.error(where, f"includes {inc} of {order} (cmake/layers.txt)")
            their_module, their_folder = self.module_of(target)
            if "/tests/" in "/" + target and their_folder != own_folder:
                self.error(where, f"includes {inc}, a test helper of another module: shared test helpers "
                                  f"belong in a testing/ library")
            if (not self.is_test_file(rel) and their_module and own_module and their_module != own_module):
                include_graph.setdefault(own_module, {}).setdefault(their_module, where)

    # ---- cycles ----

    def report_cycles(self, graph, what):
        for cycle in strongly_connected(graph):
            steps = []
            for k, node in enumerate(cycle):
                nxt = cycle[(k + 1) % len(cycle)]
                steps.append(f"{node} -> {nxt} ({graph[node][nxt]})")
            first = graph[cycle[0]][cycle[1 % len(cycle)]]
            self.error(first, f"library cycle through {what}: " + "; ".join(steps))

    def run(self):
        for fault in self.layers.order_faults():
            self.error(self.rel(self.layers.path), fault)
        self.read_cmake()
        self.check_links()
        include_graph = self.check_sources()
        self.report_cycles(self.library_graph(), "links")
        self.report_cycles(include_graph, "includes")
        return self.errors


def strongly_connected(graph):
    """Each cycle of the graph as one closed path through a strongly connected component."""
    index, low, stack, on_stack, result = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph.get(v, {})):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                result.append(closed_path(graph, set(component)))

    sys.setrecursionlimit(max(1000, 4 * len(graph) + 100))
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return result


def closed_path(graph, component):
    """A shortest cycle through the first node of a strongly connected component."""
    start = min(component)
    previous, queue = {start: None}, [start]
    while queue:
        v = queue.pop(0)
        for w in sorted(graph.get(v, {})):
            if w not in component:
                continue
            if w == start:
                path = [v]
                while previous[path[-1]] is not None:
                    path.append(previous[path[-1]])
                return list(reversed(path))
            if w not in previous:
                previous[w] = v
                queue.append(w)
    return sorted(component)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    errors = Checker(args.root).run()
    for e in errors:
        print(e)
    if errors:
        print(f"layer check: {len(errors)} fault(s); the order is in cmake/layers.txt", file=sys.stderr)
        return 1
    print("layer check: the includes and libraries of src/ keep the order of cmake/layers.txt")
    return 0


if __name__ == "__main__":
    sys.exit(main())
