"""Reading C++ sources as the source checks need them: the text with its comments blanked (and,
on request, its string and character literals and its preprocessor lines), every other
character and every line break left where it was, so that offsets and line numbers still point
into the file."""
import bisect
import os
import pathlib
import re
import sys

SOURCE_SUFFIXES = {".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp", ".c", ".cc", ".cpp", ".cxx"}

_STRING_PREFIX = re.compile(r"(?:u8|u|U|L)?R?$")
_RAW_OPEN = re.compile(r'R"([^()\\\s]{0,16})\(')
_INCLUDE = re.compile(r"#\s*include(?:_next)?\s*")


def source_files(src):
    """The C and C++ files below `src`, in path order."""
    return sorted(p for p in pathlib.Path(src).rglob("*") if p.is_file() and p.suffix in SOURCE_SUFFIXES)


def read(path):
    return pathlib.Path(path).read_text(encoding="utf-8", errors="replace")


def blank(text, *, literals, directives):
    """`text` with its comments replaced by spaces; with `literals`, the insides of string and
    character literals too (their quotes stay); with `directives`, every preprocessor line. The
    name in an #include line is never a literal: it is kept unless `directives` is set."""
    out = list(text)
    n = len(text)
    directive_spans = []

    def wipe(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    i = 0
    line_start = True
    while i < n:
        c = text[i]
        if c == "\n":
            line_start = True
            i += 1
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if c == "\\" and text.startswith("\n", i + 1):
            i += 2
            continue
        if line_start and c == "#":
            directive_spans.append((i, _logical_line_end(text, i)))
            line_start = False
            m = _INCLUDE.match(text, i)
            if m:
                i = _skip_header_name(text, m.end())
            else:
                i += 1
            continue
        if text.startswith("//", i):
            end = _logical_line_end(text, i)
            wipe(i, end)
            i = end
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            wipe(i, end)
            i = end
            continue
        line_start = False
        if c.isdigit() or (c == "." and i + 1 < n and text[i + 1].isdigit()):
            i = _skip_number(text, i)
        elif c.isalpha() or c == "_":
            j = i
            while j < n and (text[j].isalnum() or text[j] == "_"):
                j += 1
            word = text[i:j]
            if j < n and text[j] in "\"'" and _STRING_PREFIX.match(word):
                raw = text[j] == '"' and word.endswith("R")
                i = _literal(text, j - 1 if raw else j, raw, out if literals else None)
            else:
                i = j
        elif c in "\"'":
            i = _literal(text, i, False, out if literals else None)
        else:
            i += 1
    if directives:
        for a, b in directive_spans:
            wipe(a, b)
    return "".join(out)


def _logical_line_end(text, i):
    """The offset of the line break that ends the line holding `i`, across backslash joins."""
    while True:
        end = text.find("\n", i)
        if end < 0:
            return len(text)
        if end > 0 and text[end - 1] == "\\":
            i = end + 1
            continue
        if end > 1 and text[end - 1] == "\r" and text[end - 2] == "\\":
            i = end + 1
            continue
        return end


def _skip_header_name(text, i):
    if i < len(text) and text[i] in '"<':
        close = '"' if text[i] == '"' else ">"
        end = text.find(close, i + 1)
        line_end = text.find("\n", i)
        if end >= 0 and (line_end < 0 or end < line_end):
            return end + 1
    return i


def _skip_number(text, i):
    """Past a preprocessing number: digit separators and exponent signs included."""
    n = len(text)
    j = i + 1
    while j < n:
        ch = text[j]
        if ch.isalnum() or ch in "._":
            j += 1
        elif ch == "'" and j + 1 < n and text[j + 1].isalnum():
            j += 1
        elif ch in "+-" and text[j - 1] in "eEpP":
            j += 1
        else:
            break
    return j


def _literal(text, i, raw, out):
    """Past the string or character literal whose opening quote is at `i` (for a raw string, the
    `R` before it); blanks its inside in `out` when given. An unterminated literal ends at its line."""
    n = len(text)
    if raw:
        m = _RAW_OPEN.match(text, i)
        if m:
            close = ")" + m.group(1) + '"'
            end = text.find(close, m.end())
            end = n if end < 0 else end + len(close)
            if out is not None:
                for k in range(i + 2, max(i + 2, end - 1)):
                    if out[k] != "\n":
                        out[k] = " "
            return end
        i += 1
    quote = text[i]
    j = i + 1
    while j < n and text[j] != quote and text[j] != "\n":
        j += 2 if text[j] == "\\" else 1
    j = min(j, n)
    if out is not None:
        for k in range(i + 1, j):
            if out[k] != "\n":
                out[k] = " "
    return j + 1 if j < n and text[j] == quote else j


class Lines:
    """Line numbers (from 1) of offsets into one text."""

    def __init__(self, text):
        self._breaks = [m.start() for m in re.finditer("\n", text)]

    def of(self, offset):
        return bisect.bisect_left(self._breaks, offset) + 1


def run(main):
    """Exits with what `main(argv)` returns; a reader that stops early (`| head`) ends it quietly."""
    try:
        status = main(sys.argv[1:])
        sys.stdout.flush()
    except BrokenPipeError:
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
        status = 1
    sys.exit(status)
