#pragma once

#include <cstdarg>
#include <string>
#include <vector>

// General text functions shared by every scene.

// printf-style formatting of any length; a null format gives "".
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format_arg_list(const char* fmt, va_list args) __attribute__((format(printf, 1, 0)));

// The pieces of `s` between runs of separators (any character of `delimiters`). Leading,
// trailing and repeated separators give no empty pieces, but an empty `s` gives one empty piece.
std::vector<std::string> tokenize(const std::string& s, const std::string& delimiters);

// Every occurrence of `from` replaced by `to`; replaced text is not searched again.
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to);

// `s` without the leading and trailing characters that occur in `chars`.
std::string trim(std::string s, const std::string& chars);

// Not empty, digits only; the first character may also be a minus sign (a lone "-" passes).
bool is_number(const std::string& s);
