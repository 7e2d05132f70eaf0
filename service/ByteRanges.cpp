/*
 * Parses a Range header and turns a parsed range into the positions to send. Parsing is all or
 * nothing: one bad part discards every range. In a parsed pair -1 marks a missing bound, which
 * byteSpanOf resolves once the file size is known.
 */
#include "service/ByteRanges.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace service {
namespace {

constexpr size_t kMaxRanges = 16;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Digits only, no sign, no overflow; "" is -1 (not given).
std::optional<int64_t> boundOf(std::string_view text) {
    if (text.empty()) return -1;
    int64_t value = 0;
    // from_chars accepts a leading minus, hence the digit check; the end check refuses trailing
    // text such as "12x", and overflow is reported in failed.
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failed != std::errc() || end != text.data() + text.size() ||
        !std::isdigit(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    return value;
}

}  // namespace

std::vector<std::pair<int64_t, int64_t>> parseByteRanges(const std::string& header) {
    constexpr std::string_view kUnit = "bytes=";
    std::string_view rest(header);
    if (rest.substr(0, kUnit.size()) != kUnit) return {};
    rest.remove_prefix(kUnit.size());
    std::vector<std::pair<int64_t, int64_t>> ranges;
    for (;;) {
        const size_t comma = rest.find(',');
        const std::string_view part = trimmed(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const size_t dash = part.find('-');
        if (dash == std::string_view::npos || ranges.size() >= kMaxRanges) return {};
        const auto first = boundOf(part.substr(0, dash));
        const auto last = boundOf(part.substr(dash + 1));
        // Refuses "-" with no bound at all and reversed ranges such as "9-5".
        if (!first || !last || (*first < 0 && *last < 0) || (*first >= 0 && *last >= 0 && *last < *first))
            return {};
        ranges.emplace_back(*first, *last);
        // After a trailing comma the loop runs once more on an empty part, which has no dash and
        // so voids the header.
        if (comma == std::string_view::npos) return ranges;
    }
}

std::pair<uint64_t, uint64_t> byteSpanOf(std::pair<int64_t, int64_t> range, uint64_t size) {
    const auto [first, last] = range;
    // The size must not be 0, or size - 1 wraps. For (-1, 500), 1200 bytes give 700 to 1199, and
    // 200 bytes give 0 to 199.
    if (first < 0) return {size - std::min<uint64_t>(static_cast<uint64_t>(last), size), size - 1};
    const uint64_t end = last < 0 ? size - 1 : std::min<uint64_t>(static_cast<uint64_t>(last), size - 1);
    return {static_cast<uint64_t>(first), end};
}

}  // namespace service
