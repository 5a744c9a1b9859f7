/*
 * Holds a text that may also be absent (hasText_ false) and cuts it into tokens on demand. Changes
 * to the text end in textChanged, which marks the cut pieces stale. Token, TokenOf and CountTokens
 * choose a delimiter set, let splitIfNeeded rebuild pieces_ if the text or set has changed, and
 * record tokenCount_ and longestToken_ on the way. The chosen set stays in force for later calls
 * that pass null. TokenBy can also split at a whole string and leaves its outcome in a per-thread
 * scratch object. The closing functions trim C buffers in place.
 */
#include "core/text/charx.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

// Texts are C strings to every caller: anything behind an embedded NUL is not part of them.
std::string_view cText(const std::string& s) {
    std::string_view v(s);
    return v.substr(0, v.find('\0'));
}

// A null or empty list gives an empty set, and NUL itself can never be a member.
std::bitset<256> setOf(const char* chars) {
    std::bitset<256> set;
    for (const char* p = chars; p && *p; ++p)
        set.set(static_cast<unsigned char>(*p));
    return set;
}

bool inSet(const std::bitset<256>& set, char c) {
    // Without the cast, a byte above 127 would be negative where char is signed, and test would
    // throw for the huge index it turns into.
    return set.test(static_cast<unsigned char>(c));
}

constexpr int kScratchEntries = 7;

} // namespace

// --- construction and the text itself

CHARx::CHARx(const char* text) {
    AppendText(text);
}
CHARx::CHARx(const std::string& text) {
    // An empty std::string counts as present text here, whereas SetText with an empty one makes
    // the text absent.
    replaceText(std::string(cText(text)), true);
}
CHARx::CHARx(const std::optional<std::string>& text) {
    if (text) replaceText(std::string(cText(*text)), true);
}

// The new text comes by value, so callers such as Trim may build it from text_ itself before the
// old contents go.
void CHARx::replaceText(std::string text, bool present) {
    text_ = std::move(text);
    hasText_ = present;
    if (!present) text_.clear();
    textChanged();
}

// Must follow each change of text_, because pieces_ holds offsets into it. Until the next token
// call, longestToken_ is the whole length.
void CHARx::textChanged() {
    piecesValid_ = false;
    longestToken_ = Length();
}

const char* CHARx::AppendText(const char* s) {
    if (!s) return nullptr;
    // Appending an empty string changes nothing, so an absent text stays absent.
    if (!*s) return Text();
    text_ += s;
    hasText_ = true;
    textChanged();
    return Text();
}

const char* CHARx::AppendText(const std::string& s) {
    std::string_view v = cText(s);
    if (v.empty()) return Text();
    text_ += v;
    hasText_ = true;
    textChanged();
    return Text();
}

char CHARx::CharAt(int index) const {
    if (index < 0 || index >= Length()) return 0;
    return text_[static_cast<std::size_t>(index)];
}

const char* CHARx::SetText(const char* s) {
    replaceText(s ? std::string(s) : std::string(), s && *s);
    return Text();
}

const char* CHARx::SetText(const std::string& s) {
    std::string_view v = cText(s);
    replaceText(std::string(v), !v.empty());
    return Text();
}

const char* CHARx::SetText(const std::optional<std::string>& s) {
    return s ? SetText(*s) : SetText(static_cast<const char*>(nullptr));
}

CHARx& CHARx::Assign(const char* s) {
    SetText(s);
    return *this;
}
CHARx& CHARx::Assign(const std::string& s) {
    SetText(s);
    return *this;
}
CHARx& CHARx::Append(const char* s) {
    AppendText(s);
    return *this;
}
CHARx& CHARx::Append(const std::string& s) {
    AppendText(s);
    return *this;
}

// --- tokens

void CHARx::useDelimiters(const std::bitset<256>& set) {
    // Keeping the pieces for an equal set lets a loop over Token(1), Token(2) and so on split the
    // text only once.
    if (hasDelimiters_ && set == delimiters_) return;
    delimiters_ = set;
    hasDelimiters_ = true;
    piecesValid_ = false;
}

// Null keeps the set used last, or the blank if none was ever chosen. An empty string is a choice
// too: no delimiters, so the whole text is one token.
void CHARx::useDelimiterText(const char* delims) {
    if (delims)
        useDelimiters(setOf(delims));
    else if (!hasDelimiters_)
        useDelimiters(setOf(" "));
}

void CHARx::splitIfNeeded() {
    if (piecesValid_) return;
    pieces_.clear();
    const int size = Length();
    int longest = 0;
    int i = 0;
    // A run of delimiters separates once and makes no empty tokens. With ",", the text "a,,bcd,ef"
    // gives offset, length and longest so far as {0,1,1}, {3,3,3} and {7,2,3}.
    while (i < size) {
        while (i < size && inSet(delimiters_, text_[static_cast<std::size_t>(i)]))
            ++i;
        if (i >= size) break;
        const int start = i;
        while (i < size && !inSet(delimiters_, text_[static_cast<std::size_t>(i)]))
            ++i;
        longest = std::max(longest, i - start);
        pieces_.push_back({start, i - start, longest});
    }
    piecesValid_ = true;
}

std::optional<std::string> CHARx::tokenFromPieces(int n) {
    if (n < 1 || !hasText_) {
        tokenCount_ = 0;
        longestToken_ = 0;
        return std::nullopt;
    }
    splitIfNeeded();
    // The counters describe the walk up to token n, not the whole text. With three tokens, n = 2
    // leaves tokenCount_ at 2, while n = 5 leaves it at 3 and yields no token.
    const int walked = std::min<int>(n, static_cast<int>(pieces_.size()));
    tokenCount_ = walked;
    longestToken_ = walked > 0 ? pieces_[static_cast<std::size_t>(walked - 1)].longestSoFar : 0;
    if (n > walked) return std::nullopt;
    const Piece& p = pieces_[static_cast<std::size_t>(n - 1)];
    return text_.substr(static_cast<std::size_t>(p.offset), static_cast<std::size_t>(p.length));
}

std::optional<std::string> CHARx::Token(int n, const char* delims) {
    useDelimiterText(delims);
    return tokenFromPieces(n);
}

std::optional<std::string> CHARx::TokenOf(int n, const char* set) {
    // Every printable code is a delimiter except the set's characters, which count as
    // blanks: so the blank always separates, and codes below 32 and 255 never do.
    std::bitset<256> delims;
    for (int c = 32; c <= 254; ++c)
        delims.set(static_cast<std::size_t>(c));
    for (const char* p = set; p && *p; ++p)
        delims.reset(static_cast<unsigned char>(*p));
    // Has to come after the reset loop, or a blank listed in set would stop separating.
    delims.set(' ');
    useDelimiters(delims);
    return tokenFromPieces(n);
}

int CHARx::CountTokens(const char* delims) {
    useDelimiterText(delims);
    if (!hasText_) {
        tokenCount_ = 0;
        longestToken_ = 0;
        return 0;
    }
    splitIfNeeded();
    // All tokens, not only the first 10000 a "large n" walk would reach.
    tokenCount_ = static_cast<int>(pieces_.size());
    longestToken_ = pieces_.empty() ? 0 : pieces_.back().longestSoFar;
    return tokenCount_;
}

int CHARx::CountTokensOf(const char* set) {
    // Called only to install the delimiter set; the null in the next line then keeps that set for
    // the full count.
    TokenOf(1, set);
    return CountTokens(nullptr);
}

namespace {

// Pieces of text split at the whole string delim; an empty piece is an empty token, a
// trailing delimiter adds none. Stops at piece n (kept in *token); returns the count seen.
int walkPieces(std::string_view text, std::string_view delim, int n, std::string* token) {
    int count = 0;
    std::size_t from = 0;
    // With "--", the text "a--b----c--" gives "a", "b", "" and "c", so the count is 4. delim must
    // not be empty, or from would never advance; both callers check this. An n below 1 matches no
    // piece, so everything is counted and token may be null.
    while (from < text.size()) {
        std::size_t at = text.find(delim, from);
        std::size_t end = at == std::string_view::npos ? text.size() : at;
        ++count;
        if (count == n) {
            token->assign(text.substr(from, end - from));
            return count;
        }
        if (at == std::string_view::npos) break;
        from = at + delim.size();
    }
    return count;
}

} // namespace

std::optional<std::string> CHARx::TokenBy(int n, const char* delim, const char* text) {
    if (!delim || !*delim) return std::nullopt;
    const char* source = text ? text : Text();
    if (!source || !*source) return std::nullopt;
    CHARx& scratch = CharxScratch(1);
    std::optional<std::string> token;
    // A single-character delimiter follows Token's rules, where runs collapse; a longer one goes
    // to walkPieces, where an empty piece counts as a token.
    if (delim[1] == '\0') {
        if (text) {
            // A foreign text is split in a temporary object, so this object's text, delimiters and
            // counters stay as they are.
            CHARx other(text);
            token = other.Token(n, delim);
        } else {
            token = Token(n, delim);
        }
        // The scratch entry gets the token, or the token count when there is no such token. It is
        // written only once that value is worked out, since source may point into the same entry.
        if (token)
            scratch.SetText(*token);
        else
            scratch.FromInt(CHARx(source).CountTokens(delim));
        return token;
    }
    std::string piece;
    const int count = walkPieces(source, delim, n, &piece);
    if (n >= 1 && count == n) {
        scratch.SetText(piece);
        return piece;
    }
    scratch.FromInt(count);
    return std::nullopt;
}

int CHARx::CountTokensBy(const char* delim, const char* text) {
    if (!delim || !*delim) return 0;
    const char* source = text ? text : Text();
    if (!source || !*source) return 0;
    if (delim[1] == '\0') {
        if (text) return CHARx(text).CountTokens(delim);
        return CountTokens(delim);
    }
    const int count = walkPieces(source, delim, 0, nullptr);
    CharxScratch(1).SetText(static_cast<const char*>(nullptr));
    return count;
}

// --- search and pieces

const char* CHARx::FindNthOf(const char* set, int n) const {
    if (!hasText_ || !set || !*set || n < 1) return nullptr;
    const std::bitset<256> chars = setOf(set);
    // Iterates by reference because the address returned must lie inside text_; it holds only
    // until the text next changes.
    for (const char& c : text_)
        if (inSet(chars, c) && --n == 0) return &c;
    return nullptr;
}

const char* CHARx::Find(const char* s) const {
    if (!hasText_ || !s) return nullptr;
    std::size_t at = text_.find(s);
    return at == std::string::npos ? nullptr : text_.c_str() + at;
}

int CHARx::Compare(const char* s) const {
    // An absent text or a null s gives -1, the same sign as a text that sorts before s.
    if (!hasText_ || !s) return -1;
    return std::strcmp(text_.c_str(), s);
}

int CHARx::CountChars(const char* set, int end, int start) const {
    if (!hasText_ || !set || !*set) return 0;
    // The range is start up to but not including end, and an end below 1 or past the text means
    // the text's end. For "a,b,c" and ",", end 3 counts one comma and end 0 counts two.
    if (end < 1 || end > Length()) end = Length();
    start = std::max(start, 0);
    if (start >= end) return 0;
    const std::bitset<256> chars = setOf(set);
    return static_cast<int>(std::count_if(text_.begin() + start, text_.begin() + end,
                                          [&](char c) { return inSet(chars, c); }));
}

std::optional<std::string> CHARx::SubString(int pos, int len) const {
    if (!hasText_) return std::nullopt;
    // Position 0 with length 0 asks for the whole text, even an empty one; elsewhere an empty
    // result becomes nullopt.
    if (pos == 0 && len == 0) return text_;
    if (pos < 0 || pos > Length()) return std::nullopt;
    const int rem = Length() - pos;
    // A length below 1 or beyond the end takes the rest: "abcdef" with pos 4 and len 5 gives "ef".
    const int count = (len >= 1 && len <= rem) ? len : rem;
    if (count < 1) return std::nullopt;
    return text_.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(count));
}

std::optional<std::string> CHARx::SubStringBefore(int pos, const char* pattern) const {
    if (!hasText_ || pos < 0 || pos > Length()) return std::nullopt;
    std::size_t at =
        pattern ? text_.find(pattern, static_cast<std::size_t>(pos)) : std::string::npos;
    // A null or unfound pattern takes the rest of the text, while a match right at pos leaves
    // nothing and gives nullopt.
    const int before = at == std::string::npos ? Length() : static_cast<int>(at);
    if (before - pos < 1) return std::nullopt;
    return text_.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(before - pos));
}

int CHARx::FirstDigit(const char* text) const {
    const char* s = text ? text : Text();
    if (!s) return 0;
    // Positions count from 1 so that 0 can mean no digit: "ab7" gives 3.
    for (const char* p = s; *p; ++p)
        if (*p >= '0' && *p <= '9') return static_cast<int>(p - s) + 1;
    return 0;
}

bool CHARx::IsBlank(const char* text) const {
    const char* s = text ? text : Text();
    if (!s) return true;
    for (; *s; ++s)
        if (*s != ' ' && *s != '\n') return false;
    return true;
}

// --- changes in place

const char* CHARx::ReplaceChar(char newChar, char oldChar, const char* text) {
    const char* source = text ? text : Text();
    if (!source) return nullptr;
    // A NUL or a code above 127 as newChar means that oldChar is deleted rather than replaced.
    const bool remove = newChar == '\0' || static_cast<unsigned char>(newChar) > 127;
    std::string copy;
    copy.reserve(std::strlen(source));
    for (const char* p = source; *p; ++p) {
        if (*p != oldChar)
            copy.push_back(*p);
        else if (!remove)
            copy.push_back(newChar);
    }
    // The result becomes this object's text even when the source was passed in as text.
    replaceText(std::move(copy), true);
    return Text();
}

const char* CHARx::Overwrite(const char* s, int len, int pos) {
    if (!hasText_ || pos < 0 || pos >= Length()) return Text();
    const int sourceLength = s ? static_cast<int>(std::strlen(s)) : 0;
    if (len <= 0) len = sourceLength;
    // The text never grows, and a source shorter than len is padded with blanks. Writing "XY" with
    // len 4 at pos 3 of "abcdef" gives span 3 and "abcXY ".
    const int span = std::min(len, Length() - pos);
    for (int i = 0; i < span; ++i)
        text_[static_cast<std::size_t>(pos + i)] = i < sourceLength ? s[i] : ' ';
    textChanged();
    return Text();
}

int CHARx::SetBlanks(int n) {
    if (n <= 0) return Length();
    try {
        // The blanks are built before replaceText touches anything, so when memory runs out the
        // old text survives and 0 is returned.
        replaceText(std::string(static_cast<std::size_t>(n), ' '), true);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return Length();
}

const char* CHARx::Blanks(int n) {
    if (n > 0) SetBlanks(n);
    return Text();
}

const char* CHARx::MaskFirst(const char* pattern, char ch) {
    if (!hasText_ || !pattern || !*pattern) return nullptr;
    std::size_t at = text_.find(pattern);
    if (at == std::string::npos) return nullptr;
    // The mask is as long as the pattern, so the length stays the same: masking "42" in "id=42;42"
    // with '*' gives "id=**;42".
    std::fill_n(text_.begin() + static_cast<std::ptrdiff_t>(at), std::strlen(pattern), ch);
    textChanged();
    return text_.c_str() + at;
}

const char* CHARx::Trim() {
    if (!hasText_) return nullptr;
    std::size_t first = 0, last = text_.size();
    while (first < last && static_cast<unsigned char>(text_[first]) <= 32)
        ++first;
    while (last > first && static_cast<unsigned char>(text_[last - 1]) <= 32)
        --last;
    // Leaving early when there is nothing to trim keeps the cut pieces valid.
    if (first == 0 && last == text_.size()) return Text();
    // A text of blanks alone becomes empty but stays present.
    replaceText(text_.substr(first, last - first), true);
    return Text();
}

CHARx& CharxScratch(int index) {
    // Each thread has its own entries, and a later user of the same index overwrites the earlier
    // result. An index out of range is clamped: 9 gives entry 6, and -1 gives entry 0.
    thread_local std::array<CHARx, kScratchEntries> entries;
    return entries[static_cast<std::size_t>(std::clamp(index, 0, kScratchEntries - 1))];
}

// --- C buffers

char* StrTrimRight(char* s) {
    // An empty string gives nullptr, but one of blanks alone is cut to "" and returned as s.
    if (!s || !*s) return nullptr;
    std::size_t n = std::strlen(s);
    while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= 32)
        --n;
    s[n] = '\0';
    return s;
}

char* StrTrimLeft(char* s) {
    if (!s) return nullptr;
    char* p = s;
    while (*p && static_cast<unsigned char>(*p) <= 32)
        ++p;
    // memmove is needed because the two ranges overlap; the extra 1 carries the closing NUL along.
    if (p != s) std::memmove(s, p, std::strlen(p) + 1);
    return s;
}

char* StrTrim(char* s) {
    if (!s) return nullptr;
    StrTrimLeft(s);
    // The result is ignored because it is nullptr when nothing is left after the left trim; the
    // caller still gets s.
    StrTrimRight(s);
    return s;
}
