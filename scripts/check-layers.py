#!/usr/bin/env python3
"""The layering check: every #include of src/ against the layers CMake declares.

The graph comes from the build (layers.json, written by cmake/HeadwayLayers.cmake):
for each layer its folder under src/, the layers it may use, the libraries it
links, what CMake really links it to, and its source files. The check fails when

  - a file includes a header of a layer its own layer does not use (a lower
    layer reaching up, or a reach sideways that CMake does not declare);
  - a quoted include names no file of src/;
  - a file includes the headers of a library (Box2D, SDL, GL, ...) that its
    layer does not link;
  - a layer links to a layer it does not declare, or the link graph has a cycle;
  - a source file of a layer's folder is on no SOURCES list, or a listed one is gone.

  check-layers.py --src SRC --graph layers.json [--program app/main.cpp ...]
  check-layers.py --self-test
"""
import argparse
import json
import os
import re
import sys
import tempfile

QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ANGLED = re.compile(r'^\s*#\s*include\s*<([^>]+)>')

# Library headers that only the layers linking the library may include.
LIBRARY_HEADERS = [
    (re.compile(r"^box2d/"), "box2d::box2d"),
    (re.compile(r"^SDL_ttf\.h$"), "SDL2_ttf::SDL2_ttf"),
    (re.compile(r"^SDL_mixer\.h$"), "SDL2_mixer::SDL2_mixer"),
    (re.compile(r"^SDL[^/]*\.h$|^SDL2/"), "SDL2::SDL2"),
    (re.compile(r"^epoxy/|^GL/"), "PkgConfig::EPOXY"),
    (re.compile(r"^CLI/"), "CLI11::CLI11"),
    (re.compile(r"^spdlog/"), "spdlog::spdlog"),
]


def load_graph(path):
    with open(path) as f:
        graph = json.load(f)
    for layer in graph.values():
        for key in ("uses", "libs", "links", "sources"):
            layer[key] = [x for x in layer.get(key, []) if x]
    return graph


def layer_of(rel, folders):
    """The layer whose folder holds `rel` (a path under src/), deepest first."""
    best = None
    for folder, name in folders.items():
        if rel == folder or rel.startswith(folder + "/"):
            if best is None or len(folder) > len(best[0]):
                best = (folder, name)
    return best[1] if best else None


def resolve(src, including_dir, target):
    for base in (src, os.path.join(src, "game"), including_dir):
        full = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(full):
            return os.path.relpath(full, src)
    return None


def find_cycle(edges):
    state = {}
    stack = []

    def visit(n):
        state[n] = 1
        stack.append(n)
        for m in sorted(edges.get(n, ())):
            if state.get(m) == 1:
                return stack[stack.index(m):] + [m]
            if m not in state:
                found = visit(m)
                if found:
                    return found
        stack.pop()
        state[n] = 2
        return None

    for n in sorted(edges):
        if n not in state:
            found = visit(n)
            if found:
                return found
    return None


def check(src, graph, programs=()):
    errors = []
    folders = {layer["folder"]: name for name, layer in graph.items()}

    # The link graph: what CMake links must be declared, and must not loop.
    link_edges = {}
    for name, layer in graph.items():
        linked = [t for t in layer["links"] if t in graph]
        link_edges[name] = set(linked)
        for t in linked:
            if t not in layer["uses"]:
                errors.append(f"{name} links to {t} but does not declare it in USES")
        for t in layer["uses"]:
            if t not in graph:
                errors.append(f"{name} uses {t}, which is not a layer")
    cycle = find_cycle(link_edges)
    if cycle:
        errors.append("the link graph has a cycle: " + " -> ".join(cycle))
    use_edges = {name: set(layer["uses"]) for name, layer in graph.items()}
    cycle = find_cycle(use_edges)
    if cycle:
        errors.append("the layer graph has a cycle: " + " -> ".join(cycle))

    # Source lists: every source of a layer's folder is built by that layer.
    programs = set(programs)
    for name, layer in graph.items():
        for s in layer["sources"]:
            if not os.path.isfile(os.path.join(src, layer["folder"], s)):
                errors.append(f"{name} lists {layer['folder']}/{s}, which does not exist")

    for dirpath, _, files in os.walk(src):
        for file in sorted(files):
            full = os.path.join(dirpath, file)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            owner = layer_of(rel, folders)
            if owner is None:
                if file.endswith((".cpp", ".h")):
                    errors.append(f"{rel} lies in no layer's folder")
                continue
            layer = graph[owner]
            if file.endswith(".cpp") and rel not in programs:
                local = os.path.relpath(rel, layer["folder"]).replace(os.sep, "/")
                if local not in layer["sources"]:
                    errors.append(f"{rel} is on no SOURCES list (it belongs to {owner})")
            if not file.endswith((".cpp", ".h")):
                continue
            with open(full, encoding="utf-8") as f:
                lines = f.readlines()
            for number, line in enumerate(lines, 1):
                where = f"{rel}:{number}"
                m = QUOTED.match(line)
                if m:
                    target = resolve(src, dirpath, m.group(1))
                    if target is None:
                        errors.append(f"{where}: \"{m.group(1)}\" is no file of src/")
                        continue
                    to = layer_of(target.replace(os.sep, "/"), folders)
                    if to is None or to == owner:
                        continue
                    if to not in layer["uses"]:
                        why = "a higher layer" if owner in reachable(graph, to) else "a layer it does not use"
                        errors.append(f"{where}: {owner} includes {target} of {to}, {why} "
                                      f"({owner} uses: {', '.join(layer['uses']) or 'nothing'})")
                    continue
                m = ANGLED.match(line)
                if m:
                    for pattern, library in LIBRARY_HEADERS:
                        if pattern.search(m.group(1)):
                            if library not in layer["libs"]:
                                errors.append(f"{where}: {owner} includes <{m.group(1)}> but does not link {library}")
                            break
    return errors


def reachable(graph, start):
    seen, todo = set(), [start]
    while todo:
        n = todo.pop()
        for m in graph.get(n, {}).get("uses", []):
            if m not in seen:
                seen.add(m)
                todo.append(m)
    return seen


def self_test():
    """The check on small trees: a clean one passes, each kind of fault is named."""

    def tree(files):
        root = tempfile.mkdtemp(prefix="layers-")
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        return root

    def graph(**changes):
        g = {
            "low": {"folder": "engine/low", "uses": [], "libs": ["box2d::box2d"], "links": ["box2d::box2d"],
                    "sources": ["A.cpp"]},
            "high": {"folder": "engine/high", "uses": ["low"], "libs": [], "links": ["low"], "sources": ["B.cpp"]},
        }
        for key, value in changes.items():
            name, field = key.split("__")
            g[name][field] = value
        return g

    clean = {
        "engine/low/A.h": "#pragma once\n#include <box2d/box2d.h>\n",
        "engine/low/A.cpp": '#include "engine/low/A.h"\n',
        "engine/high/B.cpp": '#include "engine/low/A.h"\n#include "engine/high/B.h"\n',
        "engine/high/B.h": "#pragma once\n",
    }
    cases = [
        ("clean tree", clean, graph(), None),
        ("upward include", {**clean, "engine/low/A.cpp": '#include "engine/high/B.h"\n'}, graph(),
         "low includes engine/high/B.h of high, a higher layer"),
        ("missing header", {**clean, "engine/high/B.cpp": '#include "engine/low/Gone.h"\n'}, graph(),
         "is no file of src/"),
        ("library outside its layer", {**clean, "engine/high/B.h": "#include <box2d/b2_body.h>\n"}, graph(),
         "high includes <box2d/b2_body.h> but does not link box2d::box2d"),
        ("undeclared link", clean, graph(low__links=["high"]), "low links to high but does not declare it"),
        ("link cycle", clean, graph(low__links=["high"], low__uses=["high"]), "the link graph has a cycle"),
        ("unlisted source", {**clean, "engine/high/C.cpp": "\n"}, graph(), "engine/high/C.cpp is on no SOURCES list"),
        ("listed source gone", clean, graph(high__sources=["B.cpp", "Gone.cpp"]), "which does not exist"),
    ]
    failed = 0
    for title, files, g, expected in cases:
        errors = check(tree(files), g)
        ok = (not errors) if expected is None else any(expected in e for e in errors)
        if not ok:
            failed += 1
            print(f"self-test '{title}' failed: wanted {expected!r}, got {errors}")
    print(f"self-test: {len(cases) - failed} of {len(cases)} cases as expected")
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--src")
    parser.add_argument("--graph")
    parser.add_argument("--program", action="append", default=[],
                        help="a source under src/ that builds a program, not a layer")
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    if not args.src or not args.graph:
        parser.error("--src and --graph are needed")
    graph = load_graph(args.graph)
    errors = check(os.path.abspath(args.src), graph, args.program)
    for e in errors:
        print(e)
    if errors:
        print(f"layering: {len(errors)} problem(s)")
        return 1
    print(f"layering: {len(graph)} layers, every include and link goes downwards")
    return 0


if __name__ == "__main__":
    sys.exit(main())
