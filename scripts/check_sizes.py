#!/usr/bin/env python3
"""Checks that no source file in src/ is over 600 lines and no function over 80.

A function's length runs from the first line of its definition (template line and signature) to
its closing brace. Function bodies are found by matching braces in the code with its comments,
string and character literals and preprocessor lines blanked out; a lambda or a local class is
part of the function around it, and a lambda outside any function counts as a function of its
own. Braced initialisers, class bodies and enums are not functions.

  check_sizes.py              check src/ of this repository
  check_sizes.py --root DIR   check DIR/src
"""
import argparse
import pathlib
import re
import sys

import cpp_source

MAX_FILE_LINES = 600
MAX_FUNCTION_LINES = 80

# What may stand between a function's parameter list and its body.
_QUALIFIERS = re.compile(
    r"(?:\s|const\b|volatile\b|mutable\b|constexpr\b|consteval\b|static\b|override\b|final\b|&&|&"
    r"|noexcept\s*(?:\([^()]*(?:\([^()]*\)[^()]*)*\))?|throw\s*\(\s*\))*"
    r"(?:->[^;{}=]*)?(?:\s*requires\b[^;{}]*)?\s*$"
)
_ACCESS = re.compile(r"\s*(?:public|protected|private)\s*:(?!:)")
_NAME = re.compile(r"((?:[A-Za-z_]\w*\s*::\s*)*~?[A-Za-z_]\w*)\s*(?:<[^<>()]*>)?\s*$")
_OPERATOR = re.compile(r"((?:[A-Za-z_]\w*\s*::\s*)*)\boperator\b\s*(.*)$", re.S)


class Function:
    def __init__(self, name, start, end):
        self.name = name
        self.start = start
        self.end = end

    @property
    def length(self):
        return self.end - self.start + 1


class Unbalanced(Exception):
    pass


def _groups(head):
    """(open, close) offsets of the top-level round-bracket groups in `head`."""
    groups = []
    depth = 0
    opened = 0
    for k, ch in enumerate(head):
        if ch == "(":
            if depth == 0:
                opened = k
            depth += 1
        elif ch == ")" and depth > 0:
            depth -= 1
            if depth == 0:
                groups.append((opened, k))
    return groups


def _init_list_colon(head, groups):
    """The offset of the colon that opens a constructor's member initialiser list: the first
    single colon outside any brackets after a parameter list; -1 when there is none."""
    if not groups:
        return -1
    depth = 0
    k = groups[0][1] + 1
    while k < len(head):
        ch = head[k]
        if ch in "([{":
            depth += 1
        elif ch in ")]}":
            depth -= 1
        elif ch == ":" and depth == 0:
            if head.startswith("::", k):
                k += 2
                continue
            return k
        k += 1
    return -1


def _lambda_start(head, end):
    """The offset of the `[` that opens the lambda introducer ending at `end` (the `]`)."""
    depth = 0
    for k in range(end, -1, -1):
        if head[k] == "]":
            depth += 1
        elif head[k] == "[":
            depth -= 1
            if depth == 0:
                return k
    return 0


def classify(head, inside_brackets):
    """What the brace after `head` opens: ("function", name, offset of its start in head),
    ("lambda", "lambda", start), ("namespace",), ("class",) or ("data",): a braced initialiser
    (a member's in a constructor's initialiser list too), an enum, anything not a scope."""
    stripped = head.rstrip()
    groups = _groups(stripped)
    colon = -1 if inside_brackets else _init_list_colon(stripped, groups)
    if colon >= 0:
        last = stripped[-1:]
        if last.isalnum() or last in "_>":
            return ("data",)
        if last in ")}":
            parameters = [opened for opened, closed in groups if closed < colon]
            return _function(stripped, parameters[-1])
    for opened, closed in reversed(groups):
        if _QUALIFIERS.fullmatch(stripped[closed + 1:]):
            before = stripped[:opened].rstrip()
            generic = re.search(r"\]\s*<[^<>]*(?:<[^<>]*>[^<>]*)*>$", before)
            if before.endswith("]") or generic:
                introducer = generic.start() if generic else len(before) - 1
                return ("lambda", "lambda", _lambda_start(stripped, introducer))
            if inside_brackets:
                return ("data",)
            return _function(stripped, opened)
    if stripped.endswith("]") and not stripped.endswith("]]"):
        start = _lambda_start(stripped, len(stripped) - 1)
        if not re.search(r"[\w)\]]\s*$", stripped[:start]):
            return ("lambda", "lambda", start)
    if inside_brackets:
        return ("data",)
    if re.search(r"\bnamespace\b", stripped) or re.fullmatch(r'\s*extern\s*"[^"]*"\s*', stripped):
        return ("namespace",)
    if re.search(r"\benum\b", stripped):
        return ("data",)
    if re.search(r"\b(?:class|struct|union)\b", stripped) and "=" not in stripped and "(" not in stripped:
        return ("class",)
    return ("data",)


def _function(head, opened):
    before = head[:opened]
    operator = _OPERATOR.search(before)
    if operator:
        symbol = re.sub(r"\s+", " ", operator.group(2)).rstrip()
        name = re.sub(r"\s+", "", operator.group(1)) + "operator" + (" " if symbol[:1].isalnum() else "") + symbol
    else:
        m = _NAME.search(before)
        name = re.sub(r"\s+", "", m.group(1)) if m else "?"
    start = len(head) - len(head.lstrip())
    access = _ACCESS.match(head)
    if access:
        start = access.end() + len(head[access.end():]) - len(head[access.end():].lstrip())
    return ("function", name, start)


def functions(code):
    """The functions in blanked `code` that are not inside another function, as (name, offset
    of the definition's start, offset of the opening brace, offset of the closing brace)."""
    found = []
    # One entry a brace level outside function bodies: its kind, where the current
    # declaration began, and how deep in round or square brackets the scan is within it.
    levels = [["namespace", 0, 0]]
    i = 0
    n = len(code)
    while i < n:
        ch = code[i]
        level = levels[-1]
        if ch in "([":
            level[2] += 1
        elif ch in ")]":
            level[2] = max(0, level[2] - 1)
        elif ch == ";" and level[2] == 0:
            level[1] = i + 1
        elif ch == "," and level[2] == 0 and level[0] == "data":
            level[1] = i + 1
        elif ch == "{":
            head = code[level[1]:i]
            kind = classify(head, level[2] > 0)
            if kind[0] in ("function", "lambda"):
                close = _matching_brace(code, i)
                found.append((kind[1], level[1] + kind[2], i, close))
                if kind[0] == "function" and level[2] == 0:
                    level[1] = close + 1
                i = close + 1
                continue
            levels.append([kind[0], i + 1, 0])
        elif ch == "}":
            if len(levels) == 1:
                raise Unbalanced(i)
            closed = levels.pop()
            if closed[0] in ("namespace", "class") and levels[-1][2] == 0:
                levels[-1][1] = i + 1
        i += 1
    if len(levels) != 1:
        raise Unbalanced(n)
    return found


def _matching_brace(code, opened):
    depth = 0
    for k in range(opened, len(code)):
        if code[k] == "{":
            depth += 1
        elif code[k] == "}":
            depth -= 1
            if depth == 0:
                return k
    raise Unbalanced(opened)


def line_count(text):
    return text.count("\n") + (1 if text and not text.endswith("\n") else 0)


def check_file(path, shown):
    """The problems of one file, as printable lines."""
    text = cpp_source.read(path)
    problems = []
    lines = line_count(text)
    if lines > MAX_FILE_LINES:
        problems.append(f"{shown}:1: the file is {lines} lines, over {MAX_FILE_LINES}")
    code = cpp_source.blank(text, literals=True, directives=True)
    at = cpp_source.Lines(code)
    try:
        found = functions(code)
    except Unbalanced as e:
        problems.append(f"{shown}:{at.of(e.args[0])}: the braces do not pair up here (a brace in a macro or "
                        "across #if branches?); the file's functions were not measured")
        return problems
    for name, start, _, close in found:
        f = Function(name, at.of(start), at.of(close))
        if f.length > MAX_FUNCTION_LINES:
            problems.append(f"{shown}:{f.start}: {f.name} is {f.length} lines, over {MAX_FUNCTION_LINES}")
    return problems


def main(argv):
    here = pathlib.Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", type=pathlib.Path, default=here.parent,
                        help="the tree that holds src/ (default: this repository)")
    args = parser.parse_args(argv)
    root = args.root.resolve()
    if not (root / "src").is_dir():
        print(f"check_sizes: {root} has no src/ folder", file=sys.stderr)
        return 2
    problems = []
    files = cpp_source.source_files(root / "src")
    for path in files:
        problems += check_file(path, path.relative_to(root).as_posix())
    for p in problems:
        print(p)
    if problems:
        print(f"check_sizes: {len(problems)} file(s) or function(s) too long; split them by what they do",
              file=sys.stderr)
        return 1
    print(f"check_sizes: {len(files)} files in src/, none over {MAX_FILE_LINES} lines and no function over "
          f"{MAX_FUNCTION_LINES}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    cpp_source.run(main)
