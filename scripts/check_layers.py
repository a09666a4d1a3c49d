#!/usr/bin/env python3
"""Checks that every include between the folders of src/ follows the layer table.

A folder is the first path component under src/ (src/platform/gl/X.h is in "platform"). An
include `#include "ui/X.h"` in src/flow/Y.cpp is the edge flow -> ui; a folder may always
include its own files. The table (scripts/layers.txt) names, for each folder, the other folders
it may include. Any edge not in it fails the check, with the file, line and folder pair.

  check_layers.py                 check src/ against scripts/layers.txt
  check_layers.py --print-edges   print today's edges as a table (redirect it into layers.txt)
  check_layers.py --pairs         list the folder pairs that include each other, with the lines
"""
import argparse
import collections
import pathlib
import re
import sys

import cpp_source

TABLE_HEADER = """\
# Which folders of src/ each folder may include: `folder: the folders it may include`.
# A folder may always include its own files; a folder without a line may include no other.
# scripts/check_layers.py fails on any include outside this table; its --print-edges prints
# today's includes in this form, to start the table again after folders move.
"""

_INCLUDE = re.compile(r'^[ \t]*#[ \t]*include(?:_next)?[ \t]*(?:"([^"\n]+)"|<([^>\n]+)>)', re.M)


class Include:
    def __init__(self, path, line, target, source_folder, target_folder):
        self.path = path
        self.line = line
        self.target = target
        self.source = source_folder
        self.folder = target_folder

    def where(self):
        return f"{self.path}:{self.line}"


def folder_of(relative):
    """The layer of a path relative to src/: its first component, or None for a file in src/ itself."""
    parts = pathlib.PurePosixPath(relative).parts
    return parts[0] if len(parts) > 1 else None


def scan(root):
    """Every quoted include in root/src whose target lies in a folder of src/, and the files that
    are in no folder."""
    src = root / "src"
    folders = {p.name for p in src.iterdir() if p.is_dir()}
    includes = []
    loose = []
    for path in cpp_source.source_files(src):
        relative = path.relative_to(src).as_posix()
        shown = path.relative_to(root).as_posix()
        source = folder_of(relative)
        code = cpp_source.blank(cpp_source.read(path), literals=True, directives=False)
        lines = cpp_source.Lines(code)
        for m in _INCLUDE.finditer(code):
            target = m.group(1) or m.group(2)
            if target.startswith("."):
                resolved = (path.parent / target).resolve()
                try:
                    target_folder = folder_of(resolved.relative_to(src.resolve()).as_posix())
                except ValueError:
                    continue
            else:
                target_folder = folder_of(target)
                if target_folder not in folders:
                    continue
            if target_folder is None:
                continue
            if source is None:
                loose.append(Include(shown, lines.of(m.start()), target, None, target_folder))
            else:
                includes.append(Include(shown, lines.of(m.start()), target, source, target_folder))
    return includes, loose


def edges_of(includes):
    """folder -> {folder it includes: [the includes]}, its own folder left out."""
    edges = collections.defaultdict(lambda: collections.defaultdict(list))
    for inc in includes:
        if inc.folder != inc.source:
            edges[inc.source][inc.folder].append(inc)
    return edges


def read_table(path):
    """folder -> the set of folders it may include. Raises ValueError on a malformed line."""
    allowed = {}
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        folder, colon, rest = line.partition(":")
        folder = folder.strip()
        if not colon or not re.fullmatch(r"[\w.-]+", folder):
            raise ValueError(f"{path}:{number}: expected `folder: folder folder ...`, got {raw!r}")
        if folder in allowed:
            raise ValueError(f"{path}:{number}: {folder} has a second line")
        allowed[folder] = set(rest.split())
    return allowed


def print_edges(root, includes):
    folders = sorted(p.name for p in (root / "src").iterdir() if p.is_dir())
    edges = edges_of(includes)
    sys.stdout.write(TABLE_HEADER)
    for folder in folders:
        targets = " ".join(sorted(edges.get(folder, {})))
        print(f"{folder}: {targets}".rstrip())


def print_pairs(includes):
    edges = edges_of(includes)
    pairs = sorted({tuple(sorted((a, b))) for a in edges for b in edges[a] if a in edges.get(b, {})})
    if not pairs:
        print("no two folders include each other")
        return
    for a, b in pairs:
        print(f"{a} <-> {b}")
        for x, y in ((a, b), (b, a)):
            for inc in edges[x][y]:
                print(f"  {x} -> {y}: {inc.where()}: {inc.target}")


def check(root, table_path, includes, loose):
    try:
        allowed = read_table(table_path)
    except (OSError, ValueError) as e:
        print(f"check_layers: cannot read the layer table: {e}", file=sys.stderr)
        return 2
    bad = 0
    for inc in loose:
        print(f"{inc.where()}: {inc.target}: a file directly in src/ belongs to no layer; move it into a folder")
        bad += 1
    for inc in includes:
        if inc.folder == inc.source or inc.folder in allowed.get(inc.source, ()):
            continue
        reason = "" if inc.source in allowed else f" ({inc.source} has no line in the table)"
        print(f"{inc.where()}: {inc.source} -> {inc.folder} is not allowed: #include \"{inc.target}\"{reason}")
        bad += 1
    table = table_path.relative_to(root) if table_path.is_relative_to(root) else table_path
    if bad:
        print(f"check_layers: {bad} include(s) outside the layer table {table}; change the include, or "
              "the table when the new edge is meant", file=sys.stderr)
        return 1
    crossing = [inc for inc in includes if inc.folder != inc.source]
    edges = {(inc.source, inc.folder) for inc in crossing}
    print(f"check_layers: {len(crossing)} includes from one folder of src/ into another, {len(edges)} folder "
          f"pairs, all in {table}", file=sys.stderr)
    return 0


def main(argv):
    here = pathlib.Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", type=pathlib.Path, default=here.parent,
                        help="the tree that holds src/ (default: this repository)")
    parser.add_argument("--table", type=pathlib.Path,
                        help="the layer table (default: ROOT/scripts/layers.txt)")
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--print-edges", action="store_true", help="print today's edges in the table's form")
    mode.add_argument("--pairs", action="store_true", help="list the folders that include each other")
    args = parser.parse_args(argv)
    root = args.root.resolve()
    if not (root / "src").is_dir():
        print(f"check_layers: {root} has no src/ folder", file=sys.stderr)
        return 2
    includes, loose = scan(root)
    if args.print_edges:
        print_edges(root, includes)
        return 0
    if args.pairs:
        print_pairs(includes)
        return 0
    table = (args.table or root / "scripts" / "layers.txt").resolve()
    return check(root, table, includes, loose)


if __name__ == "__main__":
    cpp_source.run(main)
