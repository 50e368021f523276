#!/usr/bin/env python3
"""Checks that the file-local names of our sources cannot meet those of another source.

The sources of the shared code are compiled several to a unity file (CMakeLists.txt), where
they share one unnamed namespace and see each other's using-directives. So in every source
given (the .cpp files under the folders named on the command line):

- an unnamed namespace holds nothing but `namespace FILE_LOCAL { ... }`, whose name CMake
  makes different for each source of a unity file; the source names its helpers
  FILE_LOCAL::name;
- no `static` declaration stands at namespace scope (a file-static name is file-local too:
  it belongs in FILE_LOCAL);
- no `using namespace` stands at namespace scope (inside a function it is fine).

Prints each place that breaks a rule and exits with 1 if there is one.
"""
import pathlib
import re
import sys


def blank_out(text):
    """The text with comments, string and character literals and preprocessor lines
    replaced by spaces, line breaks kept, so that offsets and line numbers stay."""
    out = list(text)
    i, n = 0, len(text)
    line_start = True

    def blank(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if line_start and c == "#":
            j = i
            while True:
                j = text.find("\n", j)
                if j < 0:
                    j = n
                    break
                if text[j - 1] != "\\":
                    break
                j += 1
            blank(i, j)
            i = j
            continue
        if c == "\n":
            line_start = True
            i += 1
            continue
        if not c.isspace():
            line_start = False
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            blank(i, j)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank(i, j)
            i = j
        elif c == "R" and text.startswith('R"', i):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            blank(i + 1, j)
            i = j
        elif c in "\"'" and not (c == "'" and i > 0 and text[i - 1].isalnum()):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            blank(i + 1, j)
            i = j + 1
        else:
            i += 1
    return "".join(out)


def check(path):
    text = path.read_text(encoding="utf-8")
    code = blank_out(text)
    problems = []

    def where(offset):
        return f"{path}:{code.count(chr(10), 0, offset) + 1}"

    # The kind of every open brace: "namespace", "unnamed" (an unnamed namespace), or
    # "other" (a class, function, initialiser...).
    stack = []
    for m in re.finditer(r"[{}]|\busing\s+namespace\b|\bstatic\b", code):
        token = m.group(0)
        at_namespace_scope = all(kind != "other" for kind, _ in stack)

        if token == "{":
            before = code[:m.start()].rstrip()
            if re.search(r"\bnamespace$", before):
                stack.append(("unnamed", m.start()))
            elif re.search(r"\bnamespace\s+[\w:]+$", before) or re.search(r'\bextern\s*"[^"]*"$', before):
                stack.append(("namespace", m.start()))
            else:
                stack.append(("other", m.start()))
        elif token == "}":
            if not stack:
                problems.append(f"{where(m.start())}: unmatched closing brace")
                break
            kind, start = stack.pop()
            if kind == "unnamed":
                body = code[start + 1:m.start()]
                inner = re.fullmatch(r"\s*namespace\s+FILE_LOCAL\s*\{(.*)\}\s*", body, re.DOTALL)
                if inner is None or not balanced(inner.group(1)):
                    problems.append(f"{where(start)}: an unnamed namespace holds more than its namespace FILE_LOCAL")
        elif at_namespace_scope and token == "static" and all(kind != "unnamed" for kind, _ in stack):
            problems.append(f"{where(m.start())}: a static declaration at namespace scope (put it in FILE_LOCAL)")
        elif at_namespace_scope:
            problems.append(f"{where(m.start())}: `using namespace` at namespace scope")

    if stack:
        problems.append(f"{where(stack[-1][1])}: unclosed brace")
    return problems


def balanced(body):
    depth = 0
    for c in body:
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth < 0:
                return False
    return depth == 0


def main(folders):
    if not folders:
        print(f"usage: {sys.argv[0]} <source folder>...", file=sys.stderr)
        return 2

    problems = []
    count = 0
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob("*.cpp")):
            count += 1
            problems += check(path)

    for problem in problems:
        print(problem)

    if count == 0:
        print("no sources found", file=sys.stderr)
        return 2
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
