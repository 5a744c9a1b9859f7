/*
 * Pins down how CHARx, a text holder that tells a missing text (null) from an empty one, splits,
 * searches, converts and edits its UTF-8 bytes, along with the free functions around it. Many
 * tests walk a table and build a fresh object per row, because an object remembers its delimiter
 * set and the tokens walked. Two things outlive an object: the numbered CharxScratch entries,
 * which some calls fill as a side effect, and the process-wide LC_NUMERIC setting. Tests that look
 * at scratch entry 1 therefore seed it first, and tests that switch the locale restore it through
 * a guard.
 */
#include "core/text/charx.h"

#include <QString>

#include <climits>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using Opt = std::optional<std::string>;
const Opt none = std::nullopt;

// Building a std::string from a null pointer is undefined, so null is handled apart. It prints
// without quotes, which keeps it distinct from both the empty text and the text "null".
std::string show(const char* v) {
    return v ? "\"" + std::string(v) + "\"" : "null";
}

// Switches LC_NUMERIC to a comma-decimal locale for one test when it is installed.
class CommaLocale {
public:
    // With a null argument setlocale only reports the current setting. Its result may be
    // overwritten by the next call, so it has to be copied into the string before the switch
    // below.
    CommaLocale() : saved_(std::setlocale(LC_NUMERIC, nullptr)) {
        // If the locale is not installed, setlocale returns null and changes nothing; the test
        // then still runs, under the previous setting.
        active_ = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") != nullptr;
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    bool active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

struct TokenCase {
    const char* text;
    const char* delims;
    int n;
    Opt token;
    int walked; // TokenCount after the call
};

// Token numbers start at 1 and the walk stops at the token asked for: in "  a  b " token 1 leaves
// a count of 1, token 3 walks both tokens, finds none and leaves 2, and token 0 walks nothing.
// Runs of delimiters, also at the ends, yield no empty tokens.
TEST(Charx, TokenSplitsAtRunsOfDelimiters) {
    const TokenCase cases[] = {
        {"  a  b ", " ", 1, "a", 1},
        {"  a  b ", " ", 2, "b", 2},
        {"  a  b ", " ", 3, none, 2},
        {"  a  b ", " ", 0, none, 0},
        {"x;;y;", ";", 2, "y", 2},
        {"1\t2 3", " \t", 3, "3", 3},
        {"l1\r\nl2\n\nl3", "\n\r", 3, "l3", 3},
        {";;;", ";", 1, none, 0},
        {"", " ", 1, none, 0},
        {"whole text", "", 1, "whole text", 1},
        {nullptr, " ", 1, none, 0},
    };
    for (const auto& c : cases) {
        CHARx s(c.text);
        EXPECT_EQ(s.Token(c.n, c.delims), c.token) << show(c.text) << " n=" << c.n;
        EXPECT_EQ(s.TokenCount(), c.walked) << show(c.text) << " n=" << c.n;
    }
}

TEST(Charx, CountTokensAndLongestToken) {
    CHARx s("  a  bbb cc ");
    EXPECT_EQ(s.CountTokens(" "), 3);
    EXPECT_EQ(s.LongestTokenLength(), 3);
    // The count above walked the three tokens, with "bbb" the longest. Asking for token 1 starts a
    // new walk that ends after "a", so the longest length falls from 3 to 1.
    s.Token(1);
    EXPECT_EQ(s.LongestTokenLength(), 1) << "only the tokens walked count";
    EXPECT_EQ(CHARx().CountTokens(" "), 0);

    // No cap at 10000 tokens.
    CHARx many;
    std::string text;
    for (int i = 0; i < 12000; ++i)
        text += "7 ";
    many.SetText(text);
    EXPECT_EQ(many.CountTokens(" "), 12000);
    EXPECT_EQ(many.Token(12000), "7");

    // A text that had tokens and then lost its text counts none.
    CHARx emptied("a b");
    // This count leaves two walked tokens behind, so the zero below shows that the old result is
    // not reused once the text is gone.
    EXPECT_EQ(emptied.CountTokens(" "), 2);
    emptied.SetText(static_cast<const char*>(nullptr));
    EXPECT_EQ(emptied.CountTokens(), 0);
}

TEST(Charx, DelimiterSetIsRememberedAndTextChangesAreSeen) {
    CHARx s("a;b c;d");
    EXPECT_EQ(s.Token(1), "a;b") << "a blank when no set was ever given";
    EXPECT_EQ(s.Token(2, ";"), "b c");
    EXPECT_EQ(s.Token(3), "d") << "the ';' set stays";

    s.SetText("x;y");
    EXPECT_EQ(s.Token(2), "y");
    // Position 2 of "x;y" is overwritten, giving "x;z"; the append then makes "x;z;w", which has
    // three tokens. The ';' given much earlier is still the delimiter set.
    s.Overwrite("z", 1, 2);
    EXPECT_EQ(s.Token(2), "z");
    s.AppendText(";w");
    EXPECT_EQ(s.CountTokens(), 3);

    // Results are values: an earlier token survives later calls.
    CHARx t("one two");
    Opt first = t.Token(1, " ");
    Opt second = t.Token(2);
    t.SetText("changed");
    EXPECT_EQ(first, "one");
    EXPECT_EQ(second, "two");
}

// Here the set names the characters a token consists of, the reverse of Token, where it names the
// separators: with the digits as set, "ab12cd345" holds the runs "12" and "345".
TEST(Charx, TokenOfTakesRunsOfTheSet) {
    struct Case {
        const char* text;
        const char* set;
        int n;
        Opt token;
    };
    const Case cases[] = {
        {"ab12cd345", "0123456789", 2, "345"},
        {"12 34", "0123456789 ", 2, "34"},   // the blank always separates
        {"1\t2x3", "0123456789", 1, "1\t2"}, // codes below 32 join every run
        {"--7--", "0123456789", 1, "7"},
        {"abc", "0123456789", 1, none},
    };
    for (const auto& c : cases) {
        CHARx s(c.text);
        EXPECT_EQ(s.TokenOf(c.n, c.set), c.token) << c.text;
    }
    CHARx s("a1b22c333");
    EXPECT_EQ(s.CountTokensOf("0123456789"), 3);
}

TEST(Charx, LineGivesNonEmptyLines) {
    CHARx s("first\r\n\r\nsecond\nthird");
    EXPECT_EQ(s.Line(2), "second");
    EXPECT_EQ(s.Line(3), "third");
    EXPECT_EQ(s.Line(4), none);
}

TEST(Charx, TokenByWholeDelimiterString) {
    // TokenBy also reports through scratch entry 1: the token when one is found, null when that
    // token is empty, and the number of pieces as text when n is too high. For example, "a::b::"
    // has no third piece and leaves "2". Without a text or a delimiter the entry is not touched.
    struct Case {
        const char* text;
        const char* delim;
        int n;
        Opt token;
        const char* scratch; // entry 1 afterwards
    };
    const Case cases[] = {
        {"a::b::c", "::", 2, "b", "b"},
        {"a::b::c", "::", 3, "c", "c"},
        {"a::b::", "::", 3, none, "2"},
        {"a::::c", "::", 2, "", nullptr}, // an empty piece is an empty token
        {"::a", "::", 1, "", nullptr},
        {"a;;b", ";", 2, "b", "b"}, // one character: Token rules, no empty pieces
        {"a;;b", ";", 3, none, "2"},
        {"abc", "::", 1, "abc", "abc"},
        {"abc", "::", 2, none, "1"},
        {"", "::", 1, none, "untouched"},
        {"a::b", "", 1, none, "untouched"},
        {"a::b", nullptr, 1, none, "untouched"},
    };
    for (const auto& c : cases) {
        // The entry survives from row to row, so without this seed a leftover value could pass for
        // a fresh result.
        CharxScratch(1).SetText("untouched");
        CHARx s(c.text);
        EXPECT_EQ(s.TokenBy(c.n, c.delim), c.token) << c.text << " n=" << c.n;
        EXPECT_EQ(show(CharxScratch(1).Text()), show(c.scratch)) << c.text << " n=" << c.n;
    }
}

TEST(Charx, TokenByOnAGivenTextLeavesTheOwnTextAlone) {
    CHARx s("own;text");
    EXPECT_EQ(s.TokenBy(2, ";", "given;other"), "other");
    EXPECT_EQ(s.TokenBy(2, "--", "x--y"), "y");
    EXPECT_STREQ(s.Text(), "own;text");
    EXPECT_EQ(s.CountTokensBy(";", "a;b;c"), 3);
    // Without a given text the own one is counted: "own;text" gives 2, not the 3 of the text
    // passed just before.
    EXPECT_EQ(s.CountTokensBy(";"), 2);
}

TEST(Charx, CountTokensBy) {
    struct Case {
        const char* text;
        const char* delim;
        int count;
    };
    // A delimiter at the end adds no piece, but one at the start does: "a::b::" counts 2, and
    // "::a" also counts 2, an empty piece and "a". With a single character runs collapse, so
    // "a;;b;" counts 2.
    const Case cases[] = {
        {"a::b::", "::", 2}, {"a::b::c", "::", 3}, {"::a", "::", 2}, {"abc", "::", 1},
        {"a;;b;", ";", 2},   {"", "::", 0},        {"a::b", "", 0},
    };
    for (const auto& c : cases) {
        CHARx s(c.text);
        EXPECT_EQ(s.CountTokensBy(c.delim), c.count) << c.text << " by " << c.delim;
    }
    CharxScratch(1).SetText("x");
    CHARx("a::b").CountTokensBy("::");
    EXPECT_EQ(CharxScratch(1).Text(), nullptr) << "the count's scratch entry is emptied";
}

TEST(Charx, SubStrings) {
    CHARx s("abcdef");
    struct Case {
        int pos, len;
        Opt expected;
    };
    // Positions start at 0. A length of 0 or less means up to the end, so {5, -3} gives "f", and a
    // length that is too large is cut. A position below 0 or at the text's end gives no value
    // rather than an empty one.
    const Case cases[] = {
        {0, 0, "abcdef"}, {3, 100, "def"}, {6, 1, none}, {1, 2, "bc"},
        {2, 0, "cdef"},   {-1, 2, none},   {7, 1, none}, {5, -3, "f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.SubString(c.pos, c.len), c.expected) << c.pos << "," << c.len;
    EXPECT_EQ(CHARx().SubString(0, 0), none);

    CHARx kv("key = value = more");
    struct Before {
        int pos;
        const char* pattern;
        Opt expected;
    };
    // An empty piece is reported as no value, as when "key" is met right at position 0. A pattern
    // that is null or does not occur gives the rest of the text.
    const Before before[] = {
        {0, " =", "key"}, {6, " =", "value"},
        {0, "key", none}, {0, "#", "key = value = more"},
        {12, "=", none},  {6, nullptr, "value = more"},
    };
    for (const auto& c : before)
        EXPECT_EQ(kv.SubStringBefore(c.pos, c.pattern), c.expected)
            << c.pos << " " << show(c.pattern);
}

TEST(Charx, ToDoubleAcceptsCommaOrPointAndNormalisesTheText) {
    struct Case {
        const char* text;
        double value;
        const char* after;
    };
    // Reading rewrites the text: the comma becomes a point and trailing zeros go, but "1.000"
    // keeps one as "1.0". A text without a point gets ". " appended, even "abc", while the
    // mantissa zeros before an exponent stay, as in "2.50E+10".
    const Case cases[] = {
        {"3,1400", 3.14, "3.14"},
        {"12,50", 12.5, "12.5"},
        {"-2.5", -2.5, "-2.5"},
        {"100", 100.0, "100. "},
        {"7", 7.0, "7. "},
        {"1.000", 1.0, "1.0"},
        {",5", 0.5, ".5"},
        {".5", 0.5, ".5"},
        {"-,5", -0.5, "-.5"},
        {"1.5E-10", 1.5e-10, "1.5E-10"},
        {"2.50E+10", 2.5e10, "2.50E+10"},
        {"1E5", 1e5, "1E5. "},
        {" 4,25 ", 4.25, " 4.25 "},
        {"abc", 0.0, "abc. "},
        {",", 0.0, ","},
    };
    CommaLocale comma; // the user's locale must not matter
    for (const auto& c : cases) {
        CHARx s(c.text);
        EXPECT_DOUBLE_EQ(s.ToDouble(), c.value) << c.text;
        EXPECT_STREQ(s.Text(), c.after) << c.text;
    }
    CHARx empty;
    EXPECT_EQ(empty.ToDouble(), 0.0);
    EXPECT_EQ(empty.Text(), nullptr);

    // Reading a number leaves the caller's delimiter set alone.
    CHARx line("1,5 2,5");
    line.Token(1, " ");
    EXPECT_DOUBLE_EQ(line.ToDouble(), 1.5);
    // The rewrite covers the whole text, not just the number read: the part from the second comma
    // on is lost, so token 2 is "2" afterwards.
    EXPECT_STREQ(line.Text(), "1.5 2");
    EXPECT_EQ(line.Token(2), "2");
    // To read a later number intact, take its token into an object of its own before converting
    // anything.
    CHARx second(CHARx("1,5 2,5").Token(2, " "));
    EXPECT_DOUBLE_EQ(CharxToDouble(second), 2.5);
}

TEST(Charx, IntegerParsing) {
    struct Case {
        const char* text;
        int toInt;
        int hex;
    };
    // ToInt skips leading blanks and stops at the first character that is no digit, so "0x1F"
    // gives 0. HexToInt needs the 0x prefix. Too large decimals are clamped, while 0xFFFFFFFF
    // fills the 32 bits of an int and reads as -1.
    const Case cases[] = {
        {"42", 42, 0},
        {"  -17x", -17, 0},
        {"+8", 8, 0},
        {"x5", 0, 0},
        {"0x1F", 0, 31},
        {"  0X7fz", 0, 127},
        {"1F", 1, 0},
        {"0xFFFFFFFF", 0, -1},
        {"99999999999", INT_MAX, 0},
        {"-99999999999", INT_MIN, 0},
        {"", 0, 0},
        {nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        CHARx s(c.text);
        EXPECT_EQ(s.ToInt(), c.toInt) << show(c.text);
        EXPECT_EQ(s.AsInt(), c.toInt) << show(c.text);
        EXPECT_EQ(TextToInt(c.text), c.toInt) << show(c.text);
        EXPECT_EQ(s.HexToInt(), c.hex) << show(c.text);
    }
    EXPECT_EQ(CHARx("99999999999").ToLong(), 99999999999L);
    // One below the smallest 64-bit value, so the result has to be clamped. These checks expect a
    // 64-bit long.
    EXPECT_EQ(CHARx("-9223372036854775809").ToLong(), LONG_MIN);
}

TEST(Charx, NumbersToText) {
    CommaLocale comma;
    CHARx s;
    struct Short {
        double value;
        const char* text;
    };
    // The short form drops trailing zeros but keeps the point, so 3.0 gives "3."; 2.9999999 is
    // rounded first and ends up as "3." too.
    const Short shorts[] = {
        {2.5, "2.5"},
        {3.0, "3."},
        {-0.25, "-0.25"},
        {2.9999999, "3."},
        {1e20, "100000000000000000000."},
    };
    for (const auto& c : shorts)
        EXPECT_STREQ(s.SetDoubleShort(c.value), c.text) << c.value;
    EXPECT_STREQ(s.SetDouble(1.5), "1.500000");
    EXPECT_STREQ(s.SetInt(-12), "-12");
    EXPECT_STREQ(s.SetLong(12345678901L), "12345678901");
    EXPECT_STREQ(s.FromInt(7).Text(), "7");
    EXPECT_STREQ(s.FromLong(-3).Text(), "-3");
}

TEST(Charx, FormatIsLocaleFreeAndBounded) {
    CommaLocale comma;
    CHARx s;
    EXPECT_STREQ(s.Format("%s=%.2f;%i", "k", 1.5, 3).Text(), "k=1.50;3");
    // Width 5 with zero padding puts the zeros after the sign. The value -2.25 is exact in binary,
    // and the tie rounds to the even digit, hence "-02.2".
    EXPECT_STREQ(s.AppendFormat(" %05.1f", -2.25).Text(), "k=1.50;3 -02.2");
    EXPECT_EQ(s.Format("%s", "").Text(), nullptr) << "an empty result leaves no text";

    const std::string longText(6000, 'x');
    EXPECT_EQ(s.Format("%s", longText.c_str()).Length(), 4999);
    s.SetText("ab");
    // The limit applies to the appended part alone: the two bytes already present stay and up to
    // 5119 are added, whereas Format stops at 4999.
    EXPECT_EQ(s.AppendFormat("%s", longText.c_str()).Length(), 2 + 5119);

    // A cut never splits a Cyrillic letter (two bytes each).
    std::string cyrillic;
    for (int i = 0; i < 3000; ++i)
        cyrillic += "ж";
    // The letters take 6000 bytes. A cut at 4999 would fall inside a letter, so only 2499 whole
    // letters remain, 4998 bytes.
    EXPECT_EQ(s.Format("%s", cyrillic.c_str()).Length(), 4998);
    EXPECT_TRUE(s.ToAnsi().endsWith(QStringLiteral("ж")));
}

TEST(Charx, SearchAndCounting) {
    CHARx s("a,b;c,d");
    // The hits in "a,b;c,d" lie at positions 1, 3 and 5. The second is returned as a pointer to
    // position 3, so the text is seen from there to its end.
    EXPECT_STREQ(s.FindNthOf(",;", 2), ";c,d");
    EXPECT_EQ(s.FindNthOf(",;", 4), nullptr);
    EXPECT_EQ(s.FindNthOf("", 1), nullptr);
    EXPECT_EQ(s.FindNthOf(",", 0), nullptr);
    EXPECT_STREQ(s.Find("c,"), "c,d");
    EXPECT_EQ(s.Find("zz"), nullptr);
    EXPECT_EQ(CHARx().Find("a"), nullptr);

    EXPECT_EQ(s.CountChars(",;"), 3);
    // The second argument is an exclusive end position and the third the start; an end of 0 means
    // no limit. End 3 covers only the comma at 1, whereas end 2 with start 5 is an empty range and
    // counts 0.
    EXPECT_EQ(s.CountChars(",;", 3), 1);
    EXPECT_EQ(s.CountChars(",;", 0, 2), 2);
    EXPECT_EQ(s.CountChars(",;", 99, -5), 3) << "start below 0 reads from the start";
    EXPECT_EQ(s.CountChars(",;", 2, 5), 0);
    EXPECT_EQ(s.CountChars(""), 0);

    EXPECT_EQ(s.Compare("a,b;c,d"), 0);
    EXPECT_LT(s.Compare("b"), 0);
    EXPECT_GT(s.Compare("a"), 0);
    // A missing text on either side gives -1, so a negative result does not prove that the own
    // text sorts first.
    EXPECT_EQ(s.Compare(nullptr), -1);
    EXPECT_EQ(CHARx().Compare("a"), -1);
    // The first byte is 0xD0, or 208, above 'z' with 122; as a signed char it would be negative
    // and sort below.
    EXPECT_GT(CHARx("\xd0\xb0").Compare("z"), 0) << "bytes compare unsigned";

    EXPECT_EQ(s.FirstDigit(), 0);
    // Positions count from 1 here, which leaves 0 free to mean that there is no digit.
    EXPECT_EQ(s.FirstDigit("ab3c"), 3);
    EXPECT_EQ(CHARx().FirstDigit(), 0);

    struct Blank {
        const char* text;
        bool blank;
    };
    // Only the blank and the line feed count as blank; a tab or a carriage return does not.
    const Blank blanks[] = {
        {" \n ", true}, {"\t", false}, {"", true}, {" x ", false}, {"\r\n", false}};
    for (const auto& b : blanks)
        EXPECT_EQ(CHARx(b.text).IsBlank(), b.blank) << show(b.text);
    EXPECT_TRUE(CHARx().IsBlank());
    EXPECT_TRUE(s.IsBlank("  ")) << "a given text is tested, not the own one";
}

TEST(Charx, Trimming) {
    struct Case {
        const char* text;
        const char* trimmed;
    };
    const Case cases[] = {
        {"\t x \r\n", "x"}, {"   ", ""}, {"x", "x"}, {" a b ", "a b"}, {"", ""},
    };
    for (const auto& c : cases) {
        // StrTrim takes a writable buffer, so the literal of the row is copied first.
        std::string buffer = c.text;
        EXPECT_STREQ(StrTrim(buffer.data()), c.trimmed) << show(c.text);
        CHARx s(c.text);
        s.Trim();
        // Trimming may leave no text at all, and EXPECT_STREQ treats null and "" as different, so
        // null is mapped to "" first.
        EXPECT_STREQ(s.Text() ? s.Text() : "", c.trimmed) << show(c.text);
    }
    char right[] = "ab  ";
    EXPECT_STREQ(StrTrimRight(right), "ab");
    char left[] = "  ab ";
    EXPECT_STREQ(StrTrimLeft(left), "ab ");
    char empty[] = "";
    // An empty buffer gives null here, while StrTrim returns the empty text for the same input.
    EXPECT_EQ(StrTrimRight(empty), nullptr);
    EXPECT_EQ(StrTrim(nullptr), nullptr);
}

TEST(Charx, CaseChangesHandleCyrillic) {
    CHARx s("Пульс ёж abc");
    EXPECT_EQ(s.Upper(), "ПУЛЬС ЁЖ ABC");
    EXPECT_STREQ(s.Text(), "ПУЛЬС ЁЖ ABC") << "the own text is replaced too";
    EXPECT_STREQ(CharxScratch(6).Text(), "ПУЛЬС ЁЖ ABC");

    EXPECT_EQ(s.Upper("given я"), "GIVEN Я");
    EXPECT_STREQ(s.Text(), "ПУЛЬС ЁЖ ABC") << "a given text leaves the own one";
    EXPECT_EQ(UpperText("ц"), "Ц");
    EXPECT_EQ(UpperText(nullptr), none);
    EXPECT_EQ(CHARx().Upper(), none);

    // Position 3 is the second byte of 'У': lowering starts at the next letter.
    EXPECT_STREQ(s.Lower(3), "ПУльс ёж abc");
    EXPECT_STREQ(CHARx("ABC").Lower(1), "Abc");
    // The start is a byte position: past the end nothing changes, and below 0 the whole text is
    // lowered.
    EXPECT_STREQ(CHARx("ABC").Lower(99), "ABC");
    EXPECT_STREQ(CHARx("ABC").Lower(-4), "abc");
    CHARx self("мир");
    EXPECT_STREQ(self.UpperSelf(), "МИР");

    // Bytes that are not UTF-8 (an undecoded CP1251 text) keep them; ASCII still changes.
    CHARx raw("\xcf\xf3\xeb\xfc\xf1 ab");
    EXPECT_STREQ(raw.UpperSelf(), "\xcf\xf3\xeb\xfc\xf1 AB");
}

TEST(Charx, EditsInPlace) {
    CHARx s("a-b-c");
    // The new character comes first and the one to be replaced second. A new character of '\0'
    // removes the matches instead of ending the text there.
    EXPECT_STREQ(s.ReplaceChar('+', '-'), "a+b+c");
    EXPECT_STREQ(s.ReplaceChar('\0', '+'), "abc");
    EXPECT_STREQ(s.ReplaceChar('\xd0', 'b'), "ac") << "codes above 127 remove";
    EXPECT_STREQ(s.ReplaceChar('_', ' ', "x y"), "x_y") << "a given text becomes the own text";

    struct Over {
        const char* text;
        const char* s;
        int len, pos;
        const char* result;
    };
    // The length of the text never changes: "abcdef" at 7 is cut to "abc". A len beyond the given
    // string pads with blanks, so "ab" with 4 writes "ab  ", and 0 means the string's own length.
    // A position outside the text writes nothing.
    const Over overs[] = {
        {"0123456789", "ab", 0, 3, "012ab56789"},     {"0123456789", "ab", 4, 3, "012ab  789"},
        {"0123456789", "abcdef", 0, 7, "0123456abc"}, {"0123456789", "ab", 2, 10, "0123456789"},
        {"0123456789", "ab", 2, -1, "0123456789"},    {"0123456789", nullptr, 2, 0, "  23456789"},
    };
    for (const auto& o : overs) {
        CHARx t(o.text);
        EXPECT_STREQ(t.Overwrite(o.s, o.len, o.pos), o.result) << show(o.s) << " " << o.pos;
    }

    CHARx m("pass=secret;");
    // The result points at the masked place inside the own text, so it shows the mask and what
    // follows.
    EXPECT_STREQ(m.MaskFirst("secret", '*'), "******;");
    EXPECT_STREQ(m.Text(), "pass=******;");
    EXPECT_EQ(m.MaskFirst("zz", '*'), nullptr);
    EXPECT_EQ(m.MaskFirst(nullptr, '*'), nullptr);

    CHARx b("x");
    EXPECT_EQ(b.SetBlanks(3), 3);
    EXPECT_STREQ(b.Text(), "   ");
    // A count of 0 or less leaves the text as it is, and the current length of 3 is returned.
    EXPECT_EQ(b.SetBlanks(0), 3);
    EXPECT_EQ(b.SetBlanks(-5), 3);
    EXPECT_STREQ(b.Blanks(2), "  ");

    CHARx c("ab");
    EXPECT_EQ(c.CharAt(1), 'b');
    EXPECT_EQ(c.CharAt(2), '\0');
    EXPECT_EQ(c.CharAt(-1), '\0');
}

TEST(Charx, MissingAndEmptyTexts) {
    CHARx s;
    EXPECT_EQ(s.Text(), nullptr);
    EXPECT_EQ(s.AppendText(nullptr), nullptr);
    EXPECT_EQ(s.AppendText(""), nullptr);
    EXPECT_STREQ(s.AppendText("ab"), "ab");
    EXPECT_STREQ(s.Append("c").Append(std::string("d")).Text(), "abcd");
    // Setting "" removes the text, whereas an empty QString below leaves an existing, empty one;
    // code that tests Text() for null sees the difference.
    EXPECT_EQ(s.SetText(""), nullptr);
    EXPECT_EQ(s.Length(), 0);
    EXPECT_STREQ(s.Assign("x").c_str(), "x");

    EXPECT_STREQ(CHARx(QString()).Text(), "") << "an empty platform string gives the empty text";
    EXPECT_STREQ(s.AssignAnsi(QString()).Text(), "");
    EXPECT_EQ(CHARx(none).Text(), nullptr);
    EXPECT_STREQ(CHARx(Opt("t")).Text(), "t");
    EXPECT_EQ(s.SetText(none), nullptr);

    const QString russian = QStringLiteral("Запись №1");
    CHARx r(russian);
    EXPECT_EQ(r.ToAnsi(), russian);
    EXPECT_EQ(r.ToWide(), russian);
    EXPECT_EQ(CharxToString(r), russian);
    // Length counts UTF-8 bytes, not letters: these 9 characters take 17 bytes, as a Cyrillic
    // letter needs two and the number sign three.
    EXPECT_EQ(r.Length(), russian.toUtf8().size());
}

TEST(Charx, ExtractField) {
    struct Case {
        int index;
        const char* text;
        const char* field;
    };
    // An index past the last field gives the last one, and 0 gives an empty string. A delimiter
    // right at the start of a field belongs to it: field 2 of "a;;b" starts at the second ';' and
    // is ";b".
    const Case cases[] = {
        {2, "a;b;c", "b"},         {1, "a;b;c", "a"}, {3, "a;b;c", "c"},
        {5, "a;b;c", "c"},         {0, "a;b;c", ""},  {1, "", ""},
        {1, ";a", ";a"},           {2, "a;;b", ";b"}, {1, "Born=12 = x", "Born"},
        {2, "Born=12 = x", "12 "},
    };
    for (const auto& c : cases) {
        const QChar delimiter = QString::fromUtf8(c.text).contains('=') ? QChar('=') : QChar(';');
        EXPECT_EQ(ExtractField(c.index, QString::fromUtf8(c.text), delimiter).toStdString(),
                  c.field)
            << c.index << " " << c.text;
    }
}

} // namespace
