#!/usr/bin/env python3
"""Fails when two source files of one program define a file-local function of
the same name.

A test program's files compile in batches, several to one translation unit.
Two such functions with the same parameters are a redefinition error, but
with different parameters they overload: a call in one file can silently
reach the other file's function. This check makes the second case as loud as
the first, whatever files end up sharing a batch.

Usage: batchnames.py <program> <source>...

The sources are read as clang-format writes them (namespace contents not
indented): a function counts when its definition starts in column 0 at the
top level of an anonymous namespace, or is declared static at namespace scope.
"""

import re
import sys

FUNCTION = re.compile(
    r"^(?:template\s*<[^;{}]*>\s*)?"
    r"((?:static|inline|constexpr|const|extern)\s+)*"
    r"(?:[\w:]+(?:\s*<[^;{}()]*>)?[\s*&]+)+"
    r"(\w+)\s*\(")
NOT_NAMES = {"if", "for", "while", "switch", "return", "operator", "TEST", "TEST_F", "TEST_P",
             "INSTANTIATE_TEST_SUITE_P"}


def code_only(text):
    """The text with comments, string and character literals emptied."""
    text = re.sub(r'R"(\w*)\((.*?)\)\1"', '""', text, flags=re.S)
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    out = []
    for line in text.split("\n"):
        line = re.sub(r'"(?:\\.|[^"\\])*"', '""', line)
        line = re.sub(r"'(?:\\.|[^'\\])+'", "''", line)
        line = line.split("//", 1)[0]
        out.append(line)
    return out


def local_functions(path):
    names = set()
    scopes = []  # one entry per open brace: "anonymous", "namespace" or "other"
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = code_only(f.read())
    for line in lines:
        at_namespace_scope = all(s != "other" for s in scopes)
        in_anonymous = at_namespace_scope and "anonymous" in scopes
        if at_namespace_scope and line[:1].strip():
            m = FUNCTION.match(line)
            if m and m.group(2) not in NOT_NAMES and (in_anonymous or "static" in (m.group(1) or "")):
                names.add(m.group(2))
        opens = re.match(r"^\s*(?:inline\s+)?namespace\b\s*([\w:]*)\s*\{", line)
        for ch in line:
            if ch == "{":
                if opens:
                    scopes.append("namespace" if opens.group(1) else "anonymous")
                    opens = None
                else:
                    scopes.append("other")
            elif ch == "}" and scopes:
                scopes.pop()
    return names


def main(argv):
    program, sources = argv[1], [s for s in argv[2:] if s.endswith((".cpp", ".cc", ".cxx"))]
    where = {}
    for source in sources:
        for name in local_functions(source):
            where.setdefault(name, []).append(source)
    clashes = {name: files for name, files in where.items() if len(files) > 1}
    for name, files in sorted(clashes.items()):
        print(f"{program}: the file-local function '{name}' is defined in " + " and ".join(files)
              + "; rename one of them (the files of a test program compile in shared batches, "
              "where same-named functions overload each other)", file=sys.stderr)
    return 1 if clashes else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
