#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <version>

namespace engine {

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
inline constexpr bool FLOATING_CHARCONV = true;
#else
inline constexpr bool FLOATING_CHARCONV = false;
#endif

// Numbers to text and back alike on every platform and in any C locale: written as the shortest
// text that reads back as the same number, read from a prefix of the text (`used` tells how much).
// Where the standard library has no floating-point charconv (the browser's), the C library's
// conversions, which only know the "C" locale there, stand in.

// The C library's stand-ins, kept apart so that they can be checked against charconv.
template <class Number>
bool readFloatingWithC(std::string_view text, Number& value, size_t& used) {
    // strtod wants a terminated text, and takes more than from_chars does (spaces, "+", hex,
    // "inf"): none of that.
    if (text.empty() || !(text[0] == '-' || text[0] == '.' || (text[0] >= '0' && text[0] <= '9'))) return false;
    if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        used = 1;
        value = 0;
        return true;
    }
    const std::string copy(text);
    char* end = nullptr;
    const double read = std::strtod(copy.c_str(), &end);
    used = static_cast<size_t>(end - copy.c_str());
    if (used == 0) return false;
    value = static_cast<Number>(read);
    return true;
}

template <class Number>
std::string writeFloatingWithC(Number value) {
    char buffer[64];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (static_cast<Number>(std::strtod(buffer, nullptr)) == value) break;
    }
    return buffer;
}

template <class Number>
bool readNumberPrefix(std::string_view text, Number& value, size_t& used) {
    if constexpr (std::is_integral_v<Number> || FLOATING_CHARCONV) {
        const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
        used = static_cast<size_t>(end - text.data());
        return status == std::errc();
    } else {
        return readFloatingWithC(text, value, used);
    }
}

// The whole text as a number, or nothing.
template <class Number>
bool readNumber(std::string_view text, Number& value) {
    size_t used = 0;
    return !text.empty() && readNumberPrefix(text, value, used) && used == text.size();
}

template <class Number>
std::string writeNumber(Number value) {
    char buffer[64];
    if constexpr (std::is_integral_v<Number> || FLOATING_CHARCONV) {
        const auto [end, status] = std::to_chars(buffer, buffer + sizeof buffer, value);
        return status == std::errc() ? std::string(buffer, end) : "0";
    } else {
        return writeFloatingWithC(value);
    }
}

}  // namespace engine
