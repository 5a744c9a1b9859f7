#include "core/text/numtext.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace numtext {

namespace {
locale_t cLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}
} // namespace

std::string formatShortest(double value) {
    std::array<char, 64> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), res.ptr);
}

std::string formatGeneral15(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0.0) return "0";
    // "d.dddddddddddddde±x": the rounding to 15 digits may carry into the exponent, which is
    // why the notation is chosen from the rounded text, not from the value.
    std::array<char, 64> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                             std::chars_format::scientific, 14);
    const std::string_view text(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
    const bool negative = text.front() == '-';
    const std::size_t e = text.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.') digits.push_back(text[i]);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                    exponent);

    std::string out = negative ? "-" : "";
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const auto whole = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= whole) {
                out += digits;
                out.append(whole - digits.size(), '0');
            } else {
                out += digits.substr(0, whole);
                out += '.';
                out += digits.substr(whole);
            }
        }
        return out;
    }
    out += digits.front();
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    out += 'E';
    out += std::to_string(exponent);
    return out;
}

namespace {

constexpr int kFastMaxDecimals = 15;
constexpr std::array<double, kFastMaxDecimals + 1> kPowersOfTen = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Below this the scaled value's rounding error is far under the margin the fast path
// trusts, and the integer fits 64 bits with room to spare.
constexpr double kFastMaxScaled = 1e12;

// The exactly rounded "%.*f" of the common case (a moderate value, a few decimals) in
// integer arithmetic: the library's exact decimal expansion costs tens of nanoseconds a
// number, which a file of hundreds of thousands of numbers feels. Returns nullptr when
// the value needs the exact expansion.
char* formatFixedFast(char* out, double value, int decimals) {
    if (decimals > kFastMaxDecimals || !std::isfinite(value)) return nullptr;
    const double magnitude = std::fabs(value);
    const double scale = kPowersOfTen[std::size_t(decimals)];
    const double scaled = magnitude * scale;
    if (!(scaled < kFastMaxScaled)) return nullptr;
    // The scaled product's rounding error lies far below kMargin, so only a product close
    // to a half needs the exact one: a fused multiply-add rounds once, which cannot change
    // the sign of the exact difference; exact ties go to even, as the expansion rounds.
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    constexpr double kMargin = 1.0 / 1024;
    auto rounded = static_cast<std::uint64_t>(whole);
    if (fraction > 0.5 + kMargin) {
        ++rounded;
    } else if (fraction >= 0.5 - kMargin) {
        const double aboveHalf = std::fma(magnitude, scale, -(whole + 0.5));
        if (aboveHalf > 0 || (aboveHalf == 0 && rounded % 2 != 0)) ++rounded;
    }
    std::uint64_t unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;

    if (std::signbit(value)) *out++ = '-';
    out = std::to_chars(out, out + 24, rounded / unit).ptr;
    if (decimals > 0) {
        *out++ = '.';
        std::uint64_t rest = rounded % unit;
        for (int i = decimals - 1; i >= 0; --i) {
            out[i] = char('0' + rest % 10);
            rest /= 10;
        }
        out += decimals;
    }
    return out;
}

} // namespace

char* formatFixedTo(char* out, double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 40) decimals = 40;
    if (char* end = formatFixedFast(out, value, decimals)) return end;
    const auto res = std::to_chars(out, out + kFixedMaxChars, value, std::chars_format::fixed,
                                   decimals);
    return res.ec == std::errc() ? res.ptr : out;
}

char* formatFixedWidthTo(char* out, double value, int width, int decimals) {
    char* end = formatFixedTo(out, value, decimals);
    const std::ptrdiff_t length = end - out;
    if (width > length) {
        const std::ptrdiff_t pad = width - length;
        std::memmove(out + pad, out, std::size_t(length));
        std::memset(out, ' ', std::size_t(pad));
        end += pad;
    }
    return end;
}

std::string formatFixed(double value, int decimals) {
    std::array<char, kFixedMaxChars> buf;
    return std::string(buf.data(), formatFixedTo(buf.data(), value, decimals));
}

std::string formatFixedWidth(double value, int width, int decimals) {
    std::string s = formatFixed(value, decimals);
    if (width > 0 && static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

double parseDoublePrefix(std::string_view text, std::size_t* consumed) {
    if (consumed) *consumed = 0;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // from_chars takes no leading '+', no ',' and no bare ".5": build a normalised copy
    // and remember where the number ends in the source text.
    std::string buf;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') buf.push_back('-');
        ++i;
    }
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            if (!digits && !point) buf.push_back('0'); // harmless leading zero keeps ".5" valid
            digits = true;
            buf.push_back(c);
        } else if ((c == '.' || c == ',') && !point) {
            if (!digits) buf.push_back('0');
            point = true;
            buf.push_back('.');
        } else
            break;
    }
    if (!digits) return 0.0;
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        std::string exp = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            if (text[j] == '-') exp.push_back('-');
            ++j;
        }
        if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
                exp.push_back(text[j++]);
            buf += exp;
            end = j;
        }
    }
    double value = 0.0;
    auto res = std::from_chars(buf.data(), buf.data() + buf.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        ScopedCLocale c;
        value = std::strtod(buf.c_str(), nullptr); // gives ±inf or ±0 as appropriate
    } else if (res.ec != std::errc()) {
        return 0.0;
    }
    if (consumed) *consumed = end;
    return value;
}

std::optional<double> parseDouble(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.remove_suffix(1);
    std::size_t used = 0;
    double v = parseDoublePrefix(text, &used);
    if (used == 0 || used != text.size()) return std::nullopt;
    return v;
}

std::optional<long long> parseInt(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || text.empty())
        return std::nullopt;
    return v;
}

ScopedCLocale::ScopedCLocale() : previous_(uselocale(cLocale())) {}
ScopedCLocale::~ScopedCLocale() { uselocale(previous_); }

void pinNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }

} // namespace numtext
