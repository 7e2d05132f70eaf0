/*
 * Makes the validators a client stores with a file and checks the tag it sends back. The quotes
 * are part of the tag entityTagOf returns, and ifNoneMatchHits compares them too, so both must
 * keep the same form.
 */
#include "service/CacheValidators.h"

#include <cstdio>

namespace service {

std::string entityTagOf(uint64_t size, const timespec& modified, const char* variant) {
    char text[96];
    // Numbers are in hex: size 1200 modified at 1000 s and 255 ns, variant "-gz", gives
    // "4b0-3e8.ff-gz" in quotes.
    std::snprintf(text, sizeof text, "\"%llx-%llx.%lx%s\"", static_cast<unsigned long long>(size),
                  static_cast<unsigned long long>(modified.tv_sec), static_cast<long>(modified.tv_nsec),
                  variant);
    return text;
}

std::string httpDate(std::time_t time) {
    // The order matters: tm_wday counts from Sunday and tm_mon from January, both from 0.
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[parts.tm_wday],
                  parts.tm_mday, kMonths[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour, parts.tm_min,
                  parts.tm_sec);
    return text;
}

bool ifNoneMatchHits(const std::string& ifNoneMatch, const std::string& entityTag) {
    const size_t first = ifNoneMatch.find_first_not_of(" \t");
    if (first != std::string::npos && ifNoneMatch[first] == '*') return true;
    size_t at = 0;
    while (true) {
        at = ifNoneMatch.find_first_not_of(" \t,", at);
        if (at == std::string::npos) return false;
        if (ifNoneMatch.compare(at, 2, "W/") == 0) at += 2;
        // A tag is a quoted string; anything else ends the list unread.
        if (at >= ifNoneMatch.size() || ifNoneMatch[at] != '"') return false;
        // Searching for the closing quote rather than the next comma lets a tag contain commas.
        const size_t close = ifNoneMatch.find('"', at + 1);
        if (close == std::string::npos) return false;
        // Comparing from quote to quote means a tag that is only a prefix of another does not
        // match.
        if (ifNoneMatch.compare(at, close + 1 - at, entityTag) == 0) return true;
        at = close + 1;
    }
}

}  // namespace service
