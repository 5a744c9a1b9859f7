#pragma once
// CHARx: the program's own string for parsing protocol replies, table files and settings
// lines, and for building messages. The text is UTF-8 bytes; an object may hold no text at
// all (Text() is null), which callers test as "missing" apart from an empty text.
//
// Token rules used by every parser of the program: runs of delimiter characters separate
// tokens, leading and trailing delimiters give no empty tokens. The last delimiter set is
// remembered, so Token(n) without a set splits the same way again.
//
// Results that the original buffers carried (tokens, substrings, upper-case copies) are
// returned as values: std::nullopt where there is no result. CHARx and SetText accept such
// a value directly, so "no token" stays "no text".
//
// Not shared between threads; the scratch entries are per thread.

#include <QString>

#include <bitset>
#include <optional>
#include <string>
#include <vector>

class CHARx {
public:
    CHARx() = default;
    CHARx(const char* text);
    CHARx(const std::string& text);
    CHARx(const std::optional<std::string>& text);
    // From the platform string: an empty QString gives the empty text, not "no text".
    CHARx(const QString& text);

    // --- text and appending
    // Appends s; a null s returns null and changes nothing; returns the text.
    const char* AppendText(const char* s);
    const char* AppendText(const std::string& s);
    const char* Text() const { return hasText_ ? text_.c_str() : nullptr; }
    const char* c_str() const { return Text(); }
    const char* Data() const { return Text(); }
    // Byte at index; 0 outside the text.
    char CharAt(int index) const;
    int Length() const { return static_cast<int>(text_.size()); }
    // Null or "" leaves no text; returns the text.
    const char* SetText(const char* s);
    const char* SetText(const std::string& s);
    const char* SetText(const std::optional<std::string>& s);
    CHARx& Assign(const char* s);
    CHARx& Assign(const std::string& s);
    CHARx& AssignAnsi(const QString& s);
    CHARx& Append(const char* s);
    CHARx& Append(const std::string& s);
    QString ToAnsi() const;
    QString ToWide() const;

    // --- numbers
    // Leading blanks, optional sign, digits up to the first other character; saturates.
    int ToInt() const;
    long ToLong() const;
    int AsInt() const { return ToInt(); }
    long AsLong() const { return ToLong(); }
    // Decimal with ',' or '.' (exponents kept). Rewrites the text as "integer.fraction"
    // with the fraction's trailing zeros dropped ("3,1400" becomes "3.14", "7" becomes
    // "7. "), which some callers show afterwards.
    double ToDouble();
    double AsDouble() { return ToDouble(); }
    // Value of a text holding "0x"/"0X" read as hexadecimal (the 32-bit pattern); else 0.
    int HexToInt() const;
    const char* SetInt(int value);
    const char* SetLong(long value);
    const char* SetDouble(double value); // "%f"
    // Short form: 2.5 -> "2.5", 3.0 -> "3.", -0.25 -> "-0.25".
    const char* SetDoubleShort(double value);
    CHARx& FromInt(int value);
    CHARx& FromLong(long value);

    // printf-style, always with '.' as decimal point. Format keeps at most 4999 bytes of
    // the result, AppendFormat appends at most 5119.
    CHARx& Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    CHARx& AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // --- tokens
    // n-th token (from 1) split at any character of delims; null delims reuses the last
    // set (a blank when none was given yet).
    std::optional<std::string> Token(int n, const char* delims = nullptr);
    // n-th maximal run of characters of the set (codes below 32 and 255 join every run).
    std::optional<std::string> TokenOf(int n, const char* set);
    std::optional<std::string> Line(int n) { return Token(n, "\n\r"); }
    int CountTokens(const char* delims = nullptr);
    int CountTokensOf(const char* set);
    // Tokens walked by the last Token call (all tokens after CountTokens).
    int TokenCount() const { return tokenCount_; }
    // After a token call the longest token walked; after a change the text's length.
    int LongestTokenLength() const { return longestToken_; }
    // n-th piece of text (default: own text) split at the whole string delim. A
    // one-character delim follows the Token rules; a longer one keeps empty pieces (as "").
    // The token, or the token count when there is no n-th one, is left in scratch entry 1.
    std::optional<std::string> TokenBy(int n, const char* delim, const char* text = nullptr);
    int CountTokensBy(const char* delim, const char* text = nullptr);

    // --- search and pieces
    // Pointer into the text at the n-th (from 1) character that belongs to set.
    const char* FindNthOf(const char* set, int n) const;
    const char* Find(const char* s) const;
    // Byte-wise order against s; -1 when either text is missing.
    int Compare(const char* s) const;
    // Characters in [start, end) that belong to set; end < 1 or beyond means the length.
    int CountChars(const char* set, int end = 0, int start = 0) const;
    // len characters from pos; (0, 0) gives the whole text.
    std::optional<std::string> SubString(int pos, int len) const;
    // The text from pos up to the first pattern at or behind pos (to the end when absent).
    std::optional<std::string> SubStringBefore(int pos, const char* pattern) const;
    // 1-based position of the first digit of text (default: own text); 0 when none.
    int FirstDigit(const char* text = nullptr) const;
    // True when text (default: own text) is missing, empty or only blanks and line feeds.
    bool IsBlank(const char* text = nullptr) const;

    // --- changes in place
    const char* Lower(int pos = 0);
    // Lower-cases text from byte position pos to its end (Cyrillic included); pos inside a
    // multi-byte character starts at the next character.
    static std::string& LowerFrom(std::string& text, int pos);
    // Own text := text (default: own) with every oldChar replaced by newChar, or removed
    // when newChar is 0 or above 127; returns the new text.
    const char* ReplaceChar(char newChar, char oldChar, const char* text = nullptr);
    // Writes s from pos over len characters (0: the length of s), blank-filling where s is
    // shorter; never past the end of the text.
    const char* Overwrite(const char* s, int len, int pos);
    // n blanks; n <= 0 changes nothing; returns the length.
    int SetBlanks(int n);
    const char* Blanks(int n);
    // Overwrites the first occurrence of pattern with ch; returns where, or null.
    const char* MaskFirst(const char* pattern, char ch);
    // Upper-case copy of text (default: own text, which is replaced by it), also left in
    // scratch entry 6.
    std::optional<std::string> Upper(const char* text = nullptr);
    const char* UpperSelf();
    // Cuts characters with codes up to 32 at both ends.
    const char* Trim();

private:
    struct Piece {
        int offset;
        int length;
        int longestSoFar;
    };

    void replaceText(std::string text, bool present);
    void textChanged();
    void useDelimiters(const std::bitset<256>& set);
    void useDelimiterText(const char* delims);
    void splitIfNeeded();
    std::optional<std::string> tokenFromPieces(int n);

    std::string text_;
    bool hasText_ = false;
    int longestToken_ = 0;
    int tokenCount_ = 0;
    // Token state: the delimiter set stays for later calls; the pieces of the current text
    // are cut once and reused until the text or the set changes.
    std::bitset<256> delimiters_;
    bool hasDelimiters_ = false;
    std::vector<Piece> pieces_;
    bool piecesValid_ = false;
};

// Per-thread scratch entries 0..6: entry 1 receives TokenBy's token or count, entry 6 the
// upper-case results.
CHARx& CharxScratch(int index);

// In place on a C buffer; StrTrimRight gives null for a null or empty text.
char* StrTrimRight(char* s);
char* StrTrimLeft(char* s);
char* StrTrim(char* s);
std::optional<std::string> UpperText(const char* text);
int TextToInt(const char* text);
QString CharxToString(const CHARx& text);
double CharxToDouble(CHARx& text);
// index-th field of text split at delimiter; beyond the last field the last one, and a
// rest that starts with the delimiter is returned whole (callers rely on both).
QString ExtractField(int index, const QString& text, QChar delimiter);
