// CHARx number conversions and printf-style formatting, all independent of the locale.
#include "core/text/charx.h"
#include "core/text/numtext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <string_view>

namespace {

// Leading blanks, an optional sign, then decimal digits up to the first other character;
// saturates at the bounds instead of wrapping.
long long decimalPrefix(const char* s, long long lowest, long long highest) {
    if (!s) return 0;
    while (*s == ' ' || *s == '\t')
        ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    long long value = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        const int digit = *s - '0';
        // A negative number is built downwards from zero, because the lowest bound has no positive
        // counterpart in its type. Each test runs before the multiplication, so value never leaves
        // the bounds: for int, -214748364 followed by 8 gives exactly -2147483648, while a 9 there
        // makes (lowest + digit) / 10 equal to -214748363 and the lowest bound is returned.
        if (negative) {
            if (value < (lowest + digit) / 10) return lowest;
            value = value * 10 - digit;
        } else {
            if (value > (highest - digit) / 10) return highest;
            value = value * 10 + digit;
        }
    }
    return value;
}

template <typename T> std::string decimalText(T value) {
    std::array<char, 32> buf{};
    // to_chars ignores the locale and writes no terminating zero, so res.ptr is what marks the
    // end. The 32 bytes hold the 20 characters of the longest 64-bit value, so the error code
    // needs no test.
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), res.ptr);
}

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Sequence length announced by a lead byte; ASCII and stray continuation bytes count as 1.
std::size_t utf8Length(char lead) {
    const auto c = static_cast<unsigned char>(lead);
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

// Keeps at most limit - 1 bytes, as a buffer of limit bytes would, without cutting a
// UTF-8 character in two.
std::string formatLimited(std::size_t limit, const char* format, va_list args) {
    if (!format) return std::string();
    std::array<char, 5120> out;
    limit = std::min(limit, out.size());
    int written;
    {
        numtext::ScopedCLocale cLocale;
        written = std::vsnprintf(out.data(), limit, format, args);
    }
    if (written < 0) return std::string();
    std::size_t size = static_cast<std::size_t>(written);
    // vsnprintf returns the length the whole result would have had, so a value of limit or more
    // means that only limit - 1 bytes were stored.
    if (size >= limit) {
        size = limit - 1;
        // Drop a last character whose bytes did not all fit.
        std::size_t lead = size;
        // Steps back to just behind the last lead byte. With limit 5000 and a two-byte character
        // starting at 4998, the second byte did not fit: 4998 + 2 exceeds 4999, so size drops to
        // 4998. The bound of four ends the walk early in text that is not UTF-8.
        while (lead > 0 && size - lead < 4 && isContinuation(out[lead - 1]))
            --lead;
        if (lead > 0) {
            --lead;
            if (lead + utf8Length(out[lead]) > size) size = lead;
        }
    }
    return std::string(out.data(), size);
}

bool isDecimalSeparator(char c) {
    return c == ',' || c == '.';
}
bool allDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

int TextToInt(const char* text) {
    // The bounds are those of int, so the cast loses nothing; null text gives 0.
    return static_cast<int>(decimalPrefix(text, INT_MIN, INT_MAX));
}

int CHARx::ToInt() const {
    return TextToInt(Text());
}

long CHARx::ToLong() const {
    return static_cast<long>(decimalPrefix(Text(), LONG_MIN, LONG_MAX));
}

int CHARx::HexToInt() const {
    if (!hasText_ ||
        (text_.find("0x") == std::string::npos && text_.find("0X") == std::string::npos))
        return 0;
    const char* s = text_.c_str();
    while (*s == ' ')
        ++s;
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s += 2;
    unsigned long long value = 0;
    for (;; ++s) {
        int digit;
        if (*s >= '0' && *s <= '9')
            digit = *s - '0';
        else if (*s >= 'a' && *s <= 'f')
            digit = *s - 'a' + 10;
        else if (*s >= 'A' && *s <= 'F')
            digit = *s - 'A' + 10;
        else
            break;
        // Clamping at each digit keeps value * 16 well inside 64 bits however long the number is.
        // Eight F digits give 4294967295, returned as -1, and further digits leave it there.
        value =
            std::min<unsigned long long>(value * 16 + static_cast<unsigned>(digit), 0xFFFFFFFFull);
    }
    return static_cast<int>(static_cast<unsigned int>(value));
}

double CHARx::ToDouble() {
    if (!hasText_) return 0.0;
    // The text is rewritten as "integer.fraction" from the first two runs of characters
    // other than ',' and '.', so either separator reads as a decimal point. A text that
    // starts with a separator has an empty integer part (",5" is 0.5); trailing zeros are
    // dropped only from an all-digit fraction, so an exponent stays whole.
    std::string_view rest(text_);
    const bool leadingSeparator = !rest.empty() && isDecimalSeparator(rest.front());
    // Takes the next run and moves rest behind it. The runs are views into text_, so text_ must
    // stay untouched until normal has been built.
    auto nextRun = [&rest]() -> std::optional<std::string_view> {
        while (!rest.empty() && isDecimalSeparator(rest.front()))
            rest.remove_prefix(1);
        if (rest.empty()) return std::nullopt;
        std::size_t n = 0;
        while (n < rest.size() && !isDecimalSeparator(rest[n]))
            ++n;
        std::string_view run = rest.substr(0, n);
        rest.remove_prefix(n);
        return run;
    };
    std::optional<std::string_view> integer =
        leadingSeparator ? std::optional<std::string_view>(std::string_view()) : nextRun();
    // Runs behind the second one are ignored: "1.234.5" reads as 1.234.
    std::optional<std::string_view> fraction = nextRun();
    // Leaves before the rewrite, so an empty text or one made only of separators keeps its
    // content.
    if (!integer || (leadingSeparator && !fraction)) return 0.0;
    std::string_view frac = fraction ? *fraction : std::string_view(" ");
    // At least one digit stays, so "7,00" becomes "7.0"; the blank that stands for an absent
    // fraction is no digit and is kept.
    if (allDigits(frac))
        while (frac.size() > 1 && frac.back() == '0')
            frac.remove_suffix(1);
    std::string normal;
    normal.reserve(integer->size() + frac.size() + 1);
    normal.append(*integer).append(1, '.').append(frac);
    replaceText(std::move(normal), true);
    return numtext::parseDoublePrefix(text_);
}

const char* CHARx::SetInt(int value) {
    return SetText(decimalText(value));
}
const char* CHARx::SetLong(long value) {
    return SetText(decimalText(value));
}
const char* CHARx::SetDouble(double value) {
    return SetText(numtext::formatFixed(value, 6));
}

const char* CHARx::SetDoubleShort(double value) {
    std::string fixed = numtext::formatFixed(value, 6);
    const std::size_t point = fixed.find('.');
    if (point != std::string::npos) {
        std::size_t end = fixed.size();
        // Stops behind the point, so zeros of the integer part survive: "100.000000" becomes
        // "100.".
        while (end > point + 1 && fixed[end - 1] == '0')
            --end;
        fixed.resize(end);
    }
    return SetText(fixed);
}

CHARx& CHARx::FromInt(int value) {
    SetInt(value);
    return *this;
}

CHARx& CHARx::FromLong(long value) {
    SetLong(value);
    return *this;
}

CHARx& CHARx::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The result is complete in its own string before SetText runs, so an argument may point into
    // this object's own text. A null format gives an empty result, which leaves the object with no
    // text.
    std::string text = formatLimited(5000, format, args);
    va_end(args);
    SetText(text);
    return *this;
}

CHARx& CHARx::AppendFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatLimited(5120, format, args);
    va_end(args);
    AppendText(text);
    return *this;
}

double CharxToDouble(CHARx& text) {
    return text.ToDouble();
}
