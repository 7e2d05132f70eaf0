/*
 * Formats, splits, replaces and trims text for other code. Each function works on its own copy or
 * builds a new result, so the caller's strings are not changed and no state is kept between calls.
 * Formatting tries a fixed buffer first and repeats with an exact one only when the text is too
 * long.
 */
#include "game/app/TextUtils.h"

#include <cstdio>

namespace {

constexpr size_t kFirstFormatSize = 256;

// vsnprintf consumes its va_list, so every attempt formats from a fresh copy.
int formatInto(std::vector<char>& buffer, const char* fmt, va_list args) {
    va_list attempt;
    va_copy(attempt, args);
    int needed = std::vsnprintf(buffer.data(), buffer.size(), fmt, attempt);
    va_end(attempt);
    return needed;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string format_arg_list(const char* fmt, va_list args) {
    if (fmt == nullptr) return "";
    std::vector<char> buffer(kFirstFormatSize + 1, '\0');
    int needed = formatInto(buffer, fmt, args);
    if (needed < 0) return "";
    // vsnprintf returns the full length without the closing zero. The first buffer has 257 bytes,
    // so 256 characters fit, while 257 need a second pass with 258 bytes.
    if (static_cast<size_t>(needed) >= buffer.size()) {
        buffer.assign(static_cast<size_t>(needed) + 1, '\0');
        needed = formatInto(buffer, fmt, args);
        if (needed < 0) return "";
    }
    return std::string(buffer.data(), static_cast<size_t>(needed));
}

std::string format(const char* fmt, ...) {
    if (fmt == nullptr) return "";
    va_list args;
    va_start(args, fmt);
    std::string text = format_arg_list(fmt, args);
    va_end(args);
    return text;
}

std::vector<std::string> tokenize(const std::string& s, const std::string& delimiters) {
    std::vector<std::string> pieces;
    size_t pos = 0;
    while (true) {
        size_t separator = s.find_first_of(delimiters, pos);
        // For ",a,,b" split at commas, the separator at 0 equals pos and adds nothing; "a" follows
        // from 1 to 2, the search skips to 4, and "b" is the rest. With no separator left, substr
        // runs to the end.
        if (separator != pos) pieces.push_back(s.substr(pos, separator - pos));
        if (separator == std::string::npos) break;
        pos = s.find_first_not_of(delimiters, separator);
        // Only separators were left, so a trailing run adds no empty piece.
        if (pos == std::string::npos) break;
    }
    return pieces;
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    // An empty pattern matches everywhere and would never end.
    if (from.empty()) return s;
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        // Steps over the inserted text. Replacing "a" by "aa" would otherwise find its own result
        // again and never end.
        pos += to.size();
    }
    return s;
}

std::string trim(std::string s, const std::string& chars) {
    size_t last = s.find_last_not_of(chars);
    // Nothing but trimmed characters, or an empty text. Past this point a character to keep
    // exists, so the search for the first one below succeeds.
    if (last == std::string::npos) return "";
    s.erase(last + 1);
    s.erase(0, s.find_first_not_of(chars));
    return s;
}

bool is_number(const std::string& s) {
    if (s.empty()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (isDigit(s[i])) continue;
        // "-5" passes, "5-" and "--5" do not.
        if (i == 0 && s[i] == '-') continue;
        return false;
    }
    return true;
}
