#pragma once
// Locale-independent number text. The program's files and protocol texts always
// use '.' as the decimal separator, whatever the user's locale says.

#include <clocale>
#include <cstddef>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>

namespace numtext {

// Shortest text that reads back to exactly the same double ("0.1", "1e-10", "3").
std::string formatShortest(double value);
// The general form of the program's number texts: rounded to 15 significant digits, then
// the shortest text of that ("37.15" for 37.150000000000006, "-2.01", "100"); fixed
// notation for 1e-5 <= |x| < 1e15, else mantissa, "E" and exponent ("1E-6", "1.5E20").
// Zero of either sign is "0"; "NAN", "INF" and "-INF" for the rest.
std::string formatGeneral15(double value);
// Fixed notation with the given number of decimals, rounding as printf's "%.*f" does.
std::string formatFixed(double value, int decimals);
// printf-style "%W.Pf" (width pads with blanks on the left), locale-free.
std::string formatFixedWidth(double value, int width, int decimals);
// The same texts written into a caller's buffer, for writers of many numbers: out must
// hold kFixedMaxChars (and width) characters; returns the end of the text.
inline constexpr std::size_t kFixedMaxChars = 400;
char* formatFixedTo(char* out, double value, int decimals);
char* formatFixedWidthTo(char* out, double value, int width, int decimals);

// Whole text must be a number; ',' is accepted as the decimal separator.
std::optional<double> parseDouble(std::string_view text);
// Leading blanks skipped, then the longest prefix that is a number; ',' accepted.
// Returns the value and sets *consumed to the characters used (0 when none).
double parseDoublePrefix(std::string_view text, std::size_t* consumed = nullptr);
std::optional<long long> parseInt(std::string_view text);

// Switches the C library's numeric conventions of the calling thread to "C" for its
// lifetime, so printf/strtod-style calls inside it write and read '.'.
class ScopedCLocale {
public:
    ScopedCLocale();
    ~ScopedCLocale();
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t previous_;
};

// Called once at start-up, after the Qt application object exists: Qt sets the process
// locale from the environment, and LC_NUMERIC must stay "C" for the whole run.
void pinNumericLocale();

} // namespace numtext
