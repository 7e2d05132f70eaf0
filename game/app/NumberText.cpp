#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "game/app/GameUtils.h"

namespace GameUtils {

bool isNullOrEmptyString(const char* text) {
    return text == nullptr || text[0] == '\0';
}

bool isNumber(char c) {
    return c >= '0' && c <= '9';
}

bool isNumberString(const char* text) {
    if (text == nullptr) return false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (!isNumber(*c)) return false;
    }
    return true;
}

int convertStringToUInt(const char* text) {
    if (!isNumberString(text)) return 0;
    // Saturates instead of overflowing: a doctored save text must not be undefined behaviour.
    int value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        int digit = *c - '0';
        if (value > (INT_MAX - digit) / 10) return INT_MAX;
        value = value * 10 + digit;
    }
    return value;
}

int convertStringToUInt(const std::string& text) {
    // A text with an embedded zero byte is not all digits.
    if (text.find('\0') != std::string::npos) return 0;
    return convertStringToUInt(text.c_str());
}

std::string convertNumberToString(int64_t n) {
    // Grouping the magnitude keeps every group of a 64-bit number, and a stray negative readable.
    uint64_t magnitude = n < 0 ? 0ULL - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    std::string digits = std::to_string(magnitude);
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
        grouped.push_back(digits[i]);
    }
    return n < 0 ? "-" + grouped : grouped;
}

bool checkIsIndexInList(int value, const std::vector<int>& list) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace GameUtils
