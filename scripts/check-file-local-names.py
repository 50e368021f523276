#!/usr/bin/env python3
"""Checks that the file-local names of our sources cannot meet those of another source.

The sources of the shared code are compiled several to a unity file (CMakeLists.txt), where
they share one unnamed namespace, and each sees what the sources before it declared at
namespace scope, using-directives too. So in every source given (the .cpp files under the
folders named on the command line):

- an unnamed namespace holds nothing but `namespace FILE_LOCAL { ... }`, whose name CMake
  makes different for each source of a unity file; the source names its helpers
  FILE_LOCAL::name;
- no `static` declaration stands at namespace scope (a file-static name is file-local too:
  it belongs in FILE_LOCAL);
- nor a const or constexpr variable, which is file-local as well, unless it is extern or
  its name is qualified (a class's static member or another namespace's variable, defined
  here);
- nor a using-declaration (`using std::swap;`), a namespace alias (`namespace fs = ...;`)
  or a type alias (`using Row = ...;`, `typedef`): the sources after it in a unity file
  would see them too, and two sources' aliases of one name for different things would
  clash. In FILE_LOCAL, a function or a class they are fine;
- no `using namespace` stands at namespace scope (inside a function it is fine).

Namespace scope is the global namespace's and a named namespace's, outside functions and
classes.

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
        elif c == "R" and text.startswith('R"', i) and literal_prefix(text, i) in ("", "L", "u8", "u", "U"):
            m = re.match(r'R"([^()\\\s]{0,16})\(', text[i:i + 20])
            end = text.find(")" + m.group(1) + '"', i + len(m.group(0))) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            blank(i + 1, j)
            i = j
        elif c == '"' or (c == "'" and not literal_prefix(text, i)[:1].isdigit()):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            blank(i + 1, j)
            i = j + 1
        else:
            i += 1
    return "".join(out)


def literal_prefix(text, i):
    """The name or number that ends right before text[i]: the prefix of a literal that
    starts at i (L, u8, u, U), or the digits before a digit separator (1'000, 0xff'ff)."""
    m = re.search(r"[\w'.]*$", text[max(0, i - 64):i])
    return m.group(0)


def check(path):
    text = path.read_text(encoding="utf-8")
    code = blank_out(text)
    problems = []

    def where(offset):
        return f"{path}:{code.count(chr(10), 0, offset) + 1}"

    # The kind of every open brace: "namespace", "unnamed" (an unnamed namespace), or
    # "other" (a class, function, initialiser...).
    stack = []
    # Where the declaration being read at namespace scope began.
    declaration = 0
    for m in re.finditer(r"[{};]|\busing\s+namespace\b|\bstatic\b", code):
        token = m.group(0)
        at_namespace_scope = all(kind != "other" for kind, _ in stack)
        # In the global namespace or a named one: outside the unnamed namespace, and so
        # outside FILE_LOCAL too.
        in_shared_namespace = all(kind == "namespace" for kind, _ in stack)

        if token in "{;" and in_shared_namespace:
            problem = declaration_problem(code[declaration:m.start()], token == "{")
            if problem:
                offset, message = problem
                problems.append(f"{where(declaration + offset)}: {message}")

        if token == ";":
            declaration = m.end()
        elif token == "{":
            before = code[:m.start()].rstrip()
            if re.search(r"\bnamespace$", before):
                stack.append(("unnamed", m.start()))
            elif re.search(r"\bnamespace\s+[\w:]+$", before) or re.search(r'\bextern\s*"[^"]*"$', before):
                stack.append(("namespace", m.start()))
            else:
                stack.append(("other", m.start()))
            declaration = m.end()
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
            declaration = m.end()
        elif at_namespace_scope and token == "static" and in_shared_namespace:
            problems.append(f"{where(m.start())}: a static declaration at namespace scope (put it in FILE_LOCAL)")
        elif at_namespace_scope and token != "static":
            problems.append(f"{where(m.start())}: `using namespace` at namespace scope")

    if stack:
        problems.append(f"{where(stack[-1][1])}: unclosed brace")
    return problems


def declaration_problem(declaration, at_brace):
    """What is wrong with a declaration at namespace scope outside FILE_LOCAL, given up to
    its semicolon or to the brace of its body or initialiser (at_brace): the offset in it of
    what is wrong and a message, or None."""
    # The rules above report these.
    if re.search(r"\bstatic\b|\busing\s+namespace\b", declaration):
        return None

    # A macro's use without a semicolon may stand before them.
    m = re.search(r"\busing\s+\w+\s*(\[\[.*?\]\]\s*)?=|\btypedef\b", declaration)
    if m:
        return m.start(), "a type alias at namespace scope (put it in FILE_LOCAL)"
    m = re.search(r"\busing\b", declaration)
    if m:
        return m.start(), "a using-declaration at namespace scope (put it in FILE_LOCAL or in the function)"
    m = re.search(r"\bnamespace\s+\w+\s*=", declaration)
    if m:
        return m.start(), "a namespace alias at namespace scope (put it in FILE_LOCAL)"

    head = re.sub(r"^\s*(\[\[.*?\]\]\s*)*", lambda m: " " * len(m.group(0)), declaration)
    head = blank_template_heads(head)
    if is_const_variable(head.lstrip(), at_brace):
        start = len(declaration) - len(declaration.lstrip())
        return start, "a const or constexpr variable at namespace scope (put it in FILE_LOCAL, or make it extern)"
    return None


def is_const_variable(declaration, at_brace):
    """Whether a declaration at namespace scope defines a variable of its own that is const
    or constexpr (not a function, a type, an extern variable or one declared elsewhere, such
    as a class's static member): a variable with internal linkage."""
    if re.match(r"(class|struct|union|enum)\b", declaration) or re.search(r"\b(extern|operator)\b", declaration):
        return False

    # The declaration up to its initialiser, with what stands in brackets blanked.
    flat = blank_nested(declaration)
    end = re.search(r"[=(]", flat)
    if end and end.group(0) == "(":
        # A function, unless the parentheses hold a value (const juce::Colour c (0xff000000)),
        # or the declaration reached the brace of the function's body.
        parameters = declaration[end.start():]
        body_follows = at_brace and parameters.count("(") == parameters.count(")")
        if body_follows or not re.match(r"""\(\s*($|[-+!&({"'0-9]|(true|false|nullptr)\b)""", parameters):
            return False
    specifiers = flat[:end.start()] if end else flat

    if not re.search(r"\b(const|constexpr)\b", specifiers):
        return False
    # The name declared, unless it is qualified: a class's member or a namespace's.
    name = re.search(r"(::\s*)?\b\w+\s*$", re.sub(r"(\[\s*\]\s*)+$", "", specifiers.rstrip()))
    return name is not None and not name.group(0).startswith("::")


def blank_template_heads(text):
    """The text with the template heads at its start (template <...>) blanked."""
    while True:
        m = re.match(r"\s*template\s*<", text)
        if not m:
            return text
        end = closing(text, m.end() - 1, "<", ">")
        text = " " * end + text[end:]


def blank_nested(text):
    """The text with what stands inside (), [] and <> blanked (the brackets stay)."""
    out = list(text)
    depth = 0
    for k, c in enumerate(text):
        if c in "([<":
            depth += 1
            if depth > 1:
                out[k] = " "
        elif c in ")]>" and depth > 0:
            depth -= 1
            if depth > 0:
                out[k] = " "
        elif depth > 0:
            out[k] = " "
    return "".join(out)


def closing(text, start, opening, closer):
    """The offset after the bracket that closes the one at text[start]."""
    depth = 0
    for k in range(start, len(text)):
        if text[k] == opening:
            depth += 1
        elif text[k] == closer:
            depth -= 1
            if depth == 0:
                return k + 1
    return len(text)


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
