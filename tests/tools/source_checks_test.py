#!/usr/bin/env python3
"""The layer and size checks of scripts/, each run on small trees made here: what they must
catch, what must not fool them, and their exit status."""
import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPTS = pathlib.Path(__file__).resolve().parents[2] / "scripts"


def make_tree(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(textwrap.dedent(text), encoding="utf-8")


def temporary_root(test):
    folder = tempfile.TemporaryDirectory()
    test.addCleanup(folder.cleanup)
    return pathlib.Path(folder.name)


def run(script, root, *args):
    done = subprocess.run([sys.executable, str(SCRIPTS / script), "--root", str(root), *args],
                          capture_output=True, text=True, check=False)
    return done.returncode, done.stdout, done.stderr


# platform below ui below flow; flow may also use platform directly.
LAYERED = {
    "scripts/layers.txt": """\
        # folder: the folders it may include
        flow: platform ui
        platform:
        ui: platform
        """,
    "src/platform/Log.h": "#pragma once\n",
    "src/platform/Log.cpp": '#include "platform/core/Log.h"\n#include <vector>\n',
    "src/ui/Window.h": '#pragma once\n#include "platform/core/Log.h"\n',
    "src/flow/Game.cpp": '#include "flow/Game.h"\n#include "ui/Window.h"\n#include "platform/core/Log.h"\n',
    "src/flow/Game.h": "#pragma once\n",
}


class LayerCheck(unittest.TestCase):
    def tree(self, extra=None, table=None):
        root = temporary_root(self)
        files = dict(LAYERED)
        if table is not None:
            files["scripts/layers.txt"] = table
        files.update(extra or {})
        make_tree(root, files)
        return root

    def test_includes_that_follow_the_table_pass(self):
        code, _, err = run("check_layers.py", self.tree())
        self.assertEqual(code, 0, err)

    def test_an_include_outside_the_table_fails_with_its_place_and_pair(self):
        cases = [
            # (what, added file, its text, what the report must say)
            ("upward include", "src/platform/Render.cpp", '#include "platform/core/Log.h"\n#include "ui/Window.h"\n',
             'src/platform/Render.cpp:2: platform -> ui is not allowed: #include "ui/Window.h"'),
            ("from a subfolder", "src/platform/gl/Gl.cpp", '\n\n#include "flow/Game.h"\n',
             "src/platform/gl/Gl.cpp:3: platform -> flow"),
            ("relative path", "src/platform/Side.h", '#include "../ui/Window.h"\n',
             "src/platform/Side.h:1: platform -> ui"),
            ("angle brackets", "src/ui/Menu.cpp", "#include <flow/Game.h>\n", "src/ui/Menu.cpp:1: ui -> flow"),
            ("spaces in the directive", "src/ui/Bar.cpp", '  #  include  "flow/Game.h"\n', "src/ui/Bar.cpp:1: ui -> flow"),
            ("a folder the table lacks", "src/run/Data.cpp", '#include "platform/core/Log.h"\n',
             "run -> platform is not allowed: #include \"platform/core/Log.h\" (run has no line in the table)"),
            ("into a folder the table lacks", "src/ui/Use.cpp", '#include "run/Data.h"\n', "src/ui/Use.cpp:1: ui -> run"),
            ("a file in no folder", "src/Loose.cpp", '#include "ui/Window.h"\n', "src/Loose.cpp:1: ui/Window.h: a file directly in src/"),
        ]
        for what, name, text, expected in cases:
            with self.subTest(what):
                extra = {name: text}
                if "run/" in text:
                    extra["src/run/Data.h"] = "#pragma once\n"
                code, out, err = run("check_layers.py", self.tree(extra))
                self.assertEqual(code, 1, out + err)
                self.assertIn(expected, out)
                self.assertEqual(len(out.splitlines()), 1, out)

    def test_includes_that_are_not_code_are_not_edges(self):
        text = """\
            // #include "flow/Game.h"
            /* #include "flow/Game.h"
            #include "flow/Game.h" */
            const char* kText = R"(
            #include "flow/Game.h"
            )";
            #include "platform/core/Log.h"  // not "flow/Game.h"
            #include "glm/glm.hpp"
            #include <vector>
            """
        code, out, err = run("check_layers.py", self.tree({"src/ui/Quiet.cpp": text}))
        self.assertEqual(code, 0, out + err)

    def test_printed_edges_are_a_table_that_passes(self):
        root = self.tree({"src/platform/Back.cpp": '#include "flow/Game.h"\n'})
        code, printed, err = run("check_layers.py", root, "--print-edges")
        self.assertEqual(code, 0, err)
        self.assertIn("platform: flow\n", printed)
        self.assertIn("flow: platform ui\n", printed)
        (root / "scripts/layers.txt").write_text(printed, encoding="utf-8")
        code, out, err = run("check_layers.py", root)
        self.assertEqual(code, 0, out + err)

    def test_pairs_name_both_directions_with_their_lines(self):
        root = self.tree({"src/platform/Back.cpp": '#include "ui/Window.h"\n'})
        code, out, _ = run("check_layers.py", root, "--pairs")
        self.assertEqual(code, 0)
        self.assertEqual(out.splitlines(), [
            "platform <-> ui",
            "  platform -> ui: src/platform/Back.cpp:1: ui/Window.h",
            "  ui -> platform: src/ui/Window.h:2: platform/core/Log.h",
        ])
        code, out, _ = run("check_layers.py", self.tree(), "--pairs")
        self.assertEqual(out.strip(), "no two folders include each other")

    def test_a_table_that_cannot_be_read_is_an_error(self):
        for what, table in [("no colon", "flow platform\n"), ("two lines for one folder", "ui:\nui: platform\n")]:
            with self.subTest(what):
                code, _, err = run("check_layers.py", self.tree(table=table))
                self.assertEqual(code, 2)
                self.assertIn("cannot read the layer table", err)


def function(name, body_lines, length):
    """A function `name` of exactly `length` lines: its signature, `body_lines`, blank filler and
    its closing brace."""
    filler = length - 2 - len(body_lines)
    assert filler >= 0
    return "\n".join([f"int {name}(int x) {{", *body_lines, *([""] * filler), "}"]) + "\n"


# Bodies that hold braces, quotes and slashes where a naive scan would count them.
TRICKY_BODIES = [
    ("braces in strings", ['  const char* a = "{{ \\" {";', '  const char* b = "{";']),
    ("braces in characters", ["  char open = '{';", "  char quote = '\\'';", "  char again = '{';"]),
    ("braces in comments", ["  // }", "  /* } {", "  } */", "  x += 1;  // }"]),
    ("raw strings", ['  const char* r = R"json({"a": "{"})json";', '  const char* s = R"(', '{"', ')";']),
    ("digit separators", ["  x += 1'000 + int('{');"]),
    ("a lambda and a local class", ["  auto f = [&](int y) { return y + x; };", "  struct Local { int v{1}; };",
                                   "  if (x) {", "    x = f(Local{}.v);", "  }"]),
    ("a macro with a brace", ["#define OPEN {", "#define MORE \\", "  }", "  x += 2;"]),
]


class SizeCheck(unittest.TestCase):
    def check(self, files):
        root = temporary_root(self)
        make_tree(root, files)
        return run("check_sizes.py", root)

    def test_a_function_over_80_lines_fails_and_one_of_80_passes(self):
        for what, body in TRICKY_BODIES:
            with self.subTest(what):
                text = "#include <string>\n\n" + function("Long", body, 81) + "\n" + function("Fits", body, 80)
                code, out, err = self.check({"src/game/Rules.cpp": text})
                self.assertEqual(code, 1, out + err)
                self.assertEqual(out.splitlines(), ["src/game/Rules.cpp:3: Long is 81 lines, over 80"])

    def test_what_is_measured_as_one_function(self):
        body = "\n".join(["  x += 1;"] * 85) + "\n"
        cases = [
            # (what, the code, the report); the code starts on line 2, inside a namespace.
            ("a member defined in its class",
             "struct Rider {\n public:\n  int Ride(int x) {\n" + body + "  }\n};\n",
             "src/game/F.cpp:4: Ride is 87 lines, over 80"),
            ("a member of a class template with a default argument",
             "template <typename T = int>\nclass Box final : public Base<T> {\n  T Get(T x) {\n" + body + "  }\n};\n",
             "src/game/F.cpp:4: Get is 87 lines, over 80"),
            ("a template, from its template line",
             "template <typename T>\nT Sum(T x) {\n" + body + "}\n",
             "src/game/F.cpp:2: Sum is 88 lines, over 80"),
            ("a constructor with braced member initialisers",
             "Rider::Rider(int x)\n    : m_a{x}, m_b{{1, 2}}, m_c(x) {\n" + body + "}\n",
             "src/game/F.cpp:2: Rider::Rider is 88 lines, over 80"),
            ("an assignment operator",
             "struct Box {\n  Box& operator=(Box&& other) noexcept {\n    if (this != &other) {\n" + body +
             "    }\n    return *this;\n  }\n};\n",
             "src/game/F.cpp:3: operator= is 90 lines, over 80"),
            ("a constrained template constructor",
             "struct Value {\n  template <typename T>\n    requires(sizeof(T) > 1)\n"
             "  Value(T v) : m_v(static_cast<long>(v)) {\n" + body + "  }\n};\n",
             "src/game/F.cpp:3: Value is 89 lines, over 80"),
            ("a lambda outside any function",
             "const auto kRule = [](int x) {\n" + body + "  return x;\n};\n",
             "src/game/F.cpp:2: lambda is 88 lines, over 80"),
            ("a qualified return type and qualifiers",
             "auto Rider::Step(int x) const noexcept -> State {\n" + body + "}\n",
             "src/game/F.cpp:2: Rider::Step is 87 lines, over 80"),
        ]
        for what, code_text, expected in cases:
            with self.subTest(what):
                code, out, err = self.check({"src/game/F.cpp": "namespace zv {\n" + code_text + "}  // namespace zv\n"})
                self.assertEqual(code, 1, out + err)
                self.assertEqual(out.splitlines(), [expected])

    def test_data_is_not_a_function(self):
        rows = "".join(f'    {{{k}, "{{{k}}}", [](int x) {{ return x; }}}},\n' for k in range(120))
        text = ("namespace {\n"
                f"const Row kRows[] = {{\n{rows}}};\n"
                "enum class Gear {\n" + "".join(f"  G{k},\n" for k in range(120)) + "};\n"
                f"struct Table {{\n  std::vector<Row> rows{{\n{rows}  }};\n}};\n"
                "}  // namespace\n")
        code, out, err = self.check({"src/game/Data.cpp": text})
        self.assertEqual(code, 0, out + err)

    def test_a_file_over_600_lines_fails(self):
        for lines, expected in [(600, 0), (601, 1)]:
            with self.subTest(lines=lines):
                code, out, _ = self.check({"src/game/Big.h": "int x;\n" * lines})
                self.assertEqual(code, expected, out)
                if expected:
                    self.assertEqual(out.splitlines(), ["src/game/Big.h:1: the file is 601 lines, over 600"])

    def test_braces_that_do_not_pair_are_reported_not_passed(self):
        code, out, _ = self.check({"src/game/Odd.cpp": "void f() {\n#if A\n  if (a) {\n#else\n  if (b) {\n#endif\n  }\n}\n"})
        self.assertEqual(code, 1)
        self.assertIn("src/game/Odd.cpp:", out)
        self.assertIn("braces do not pair up", out)


if __name__ == "__main__":
    unittest.main()
