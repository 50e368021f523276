#!/usr/bin/env python3
"""Checks scripts/check-file-local-names.py on small sources: each breaks one of its rules
once, on the line marked "// <-", or is legal and must pass."""
import importlib.util
import pathlib
import re
import tempfile
import unittest

script = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-file-local-names.py"
# The checker is a script, not a module on the path: it is loaded from its file.
checker_source = importlib.util.spec_from_file_location("check_file_local_names", script)
checker = importlib.util.module_from_spec(checker_source)
checker_source.loader.exec_module(checker)

UNNAMED = "an unnamed namespace holds more"
STATIC = "a static declaration"
CONST = "a const or constexpr variable"
USING = "a using-declaration"
NAMESPACE_ALIAS = "a namespace alias"
TYPE_ALIAS = "a type alias"
USING_NAMESPACE = "`using namespace`"

BROKEN = [
    (UNNAMED, """
namespace
{ // <-
    int helper() { return 1; }
}
"""),
    (STATIC, "static int counter = 0; // <-"),
    (USING_NAMESPACE, "using namespace juce; // <-"),
    (USING, "using std::swap; // <-"),
    (USING, """
namespace vorn
{
    using juce::String; // <-
}
"""),
    # After a macro's use without a semicolon.
    (USING, """
JUCE_IMPLEMENT_SINGLETON (Settings)
using juce::String; // <-
"""),
    (NAMESPACE_ALIAS, "namespace fs = std::filesystem; // <-"),
    (TYPE_ALIAS, "using Row = std::vector<int>; // <-"),
    (TYPE_ALIAS, "template <typename T> using Rows = std::vector<std::vector<T>>; // <-"),
    (TYPE_ALIAS, "typedef std::vector<int> Row; // <-"),
    (CONST, "const int limit = 3; // <-"),
    (CONST, "constexpr std::array<int, 2> sizes { 1, 2 }; // <-"),
    (CONST, "const juce::Colour background (0xff101010); // <-"),
    (CONST, 'const juce::Identifier tempo ("tempo"); // <-'),
    (CONST, 'const char* const names[] = { "a", "b" }; // <-'),
    (CONST, "[[maybe_unused]] inline constexpr float gain = 0.5f; // <-"),
    (CONST, "template <typename T> constexpr T zero = T(); // <-"),
    (CONST, "const auto compare = [] (int a, int b) { return a < b; }; // <-"),
    (CONST, """
namespace vorn::ui
{
    constexpr int margin = 4; // <-
}
"""),
    # A brace in a character literal or a raw string does not count.
    (CONST, """
void f() { auto c = L'{'; auto s = R"x()")x"; }
const int limit = 3; // <-
"""),
]

LEGAL = [
    """
namespace
{
namespace FILE_LOCAL
{
    constexpr int limit = 3;
    const juce::Colour background (0xff101010);
    static int counter = 0;
    using juce::String;
    using Row = std::vector<int>;
    namespace fs = std::filesystem;
}
}
""",
    # Braces in literals of every kind.
    r"""
int f()
{
    int n = L'{' + u8'{' + u'{' + U'{' + '{' + '\'' + L'\\';
    const char* s[] = { "{", L"{", u8"}", u"\"{", U"{", R"({)", u8R"x(")}")x", LR"(})" };
    return n + 1'000 + 0xff'ff;
}
""",
    # Digit separators are no quotes: the braces between them count.
    """
int f() { int a = 1'000; { int b = 2'000; a += b; } return a; }
""",
    """
void sortAll (std::vector<int>& values)
{
    using std::swap;
    using namespace juce;
    namespace fs = std::filesystem;
    using Row = std::vector<int>;
    static const int limit = 3;
    constexpr int most = 4;
}
""",
    """
struct Limits : Base
{
    using Base::Base;
    using Row = std::vector<int>;
    static constexpr int most = 3;
    static const juce::String name;
};

constexpr int Limits::most;
const juce::String Limits::name ("limits");
const juce::Identifier vorn::Ids::tempo { "tempo" };
extern const std::array<int, 2> sizes { 1, 2 };
""",
    """
const Chord* ChordBank::chordForNote (uint8_t key) const noexcept
{
    return nullptr;
}

const juce::String& name();
constexpr int square (int x) { return x * x; }
template <typename T> const T& larger (const T& a, const T& b) { return a < b ? b : a; }
bool operator< (const Chord& a, const Chord& b) { return a.key < b.key; }
void draw (const juce::Graphics& g, std::function<void (const juce::String&)> done);
std::vector<const Chord*> sorted (const std::vector<Chord>& chords);
static_assert (sizeof (const int) == 4);
enum class Mode { chords, notes };
""",
]


def problems_in(source):
    """The checker's reports on the source: (line, message) each."""
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "Source.cpp"
        path.write_text(source, encoding="utf-8")
        return [(int(line), message) for line, message in
                (re.fullmatch(r".*:(\d+): (.*)", problem).groups() for problem in checker.check(path))]


class Rules(unittest.TestCase):
    def test_each_broken_rule_is_reported_once_on_its_line(self):
        for expected, source in BROKEN:
            with self.subTest(source=source):
                line = next(n for n, text in enumerate(source.split("\n"), 1) if "// <-" in text)
                problems = problems_in(source)
                self.assertEqual(len(problems), 1, problems)
                self.assertEqual(problems[0][0], line, problems)
                self.assertIn(expected, problems[0][1])

    def test_legal_sources_pass(self):
        for source in LEGAL:
            with self.subTest(source=source):
                self.assertEqual(problems_in(source), [])


if __name__ == "__main__":
    unittest.main()
