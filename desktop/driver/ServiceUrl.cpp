/*
 * Checks a service address and words the first fault found; an empty string means it passed. The
 * address is cut from the left: the scheme comes off, the first slash parts the authority from the
 * path, and the authority splits into host and port. Host and port messages are passed up
 * unchanged. Only the text is judged, with no network lookup.
 */
#include "desktop/driver/ServiceUrl.h"

#include <arpa/inet.h>

#include <cctype>
#include <string_view>

#include "desktop/driver/Options.h"

namespace driver {
namespace {

// Only `text` is lowered, so `prefix` must be given in lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool isDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// inet_pton needs a terminated string, which a view does not promise, hence the copy. It wants all
// four decimal parts, so 127.1 fails.
bool isIpv4(std::string_view text) {
    in_addr address{};
    return inet_pton(AF_INET, std::string(text).c_str(), &address) == 1;
}

bool isIpv6(std::string_view text) {
    in6_addr address{};
    return inet_pton(AF_INET6, std::string(text).c_str(), &address) == 1;
}

// Labels of letters, digits and inner hyphens, 1 to 63 each, 253 in all; a last dot is allowed.
bool isHostName(std::string_view name) {
    if (!name.empty() && name.back() == '.') name.remove_suffix(1);
    if (name.empty() || name.size() > 253) return false;
    size_t start = 0;
    // The `<=` lets an empty last label be seen: "a.." loses one dot above, then the turn at start
    // 2 of "a." finds an empty label and refuses it.
    while (start <= name.size()) {
        size_t end = name.find('.', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view label = name.substr(start, end - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
        }
        start = end + 1;
    }
    // All digits and dots is an IPv4 address or nothing: 999.1.1.1 is no name.
    return name.find_first_not_of("0123456789.") != std::string_view::npos || isIpv4(name);
}

bool isHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// RFC 3986 path characters: unreserved, sub-delims, ':', '@', '/' and %XX escapes.
bool isPath(std::string_view path) {
    for (size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '%') {
            // Both hex digits must lie inside the path: for "%4", i + 2 equals the size 2, so it
            // is refused before any read past the end.
            if (i + 2 >= path.size() || !isHexDigit(path[i + 1]) || !isHexDigit(path[i + 2])) return false;
            i += 2;
            continue;
        }
        if (std::isalnum(static_cast<unsigned char>(c))) continue;
        if (std::string_view("-._~!$&'()*+,;=:@/").find(c) == std::string_view::npos) return false;
    }
    return true;
}

std::string checkHost(std::string_view host) {
    if (host.empty()) return "it names no host";
    if (host.front() == '[') {
        if (host.back() != ']' || host.size() < 3) return "its IPv6 address lacks the closing ']'";
        if (!isIpv6(host.substr(1, host.size() - 2))) return "its IPv6 address is not valid";
        return {};
    }
    if (!isHostName(host)) return "its host is no valid name or address";
    return {};
}

std::string checkPort(std::string_view port) {
    // isDigits shuts out a sign and the empty port of "host:" before the number is parsed.
    const bool valid = isDigits(port) && port.size() <= 5 && parseInteger(std::string(port), 1, 65535);
    return valid ? std::string() : "its port is not from 1 to 65535";
}

std::string checkAuthority(std::string_view authority) {
    if (authority.find('@') != std::string_view::npos) return "it names a user";
    // The port follows the last ':' outside an IPv6 address's brackets.
    const size_t bracket = authority.rfind(']');
    const size_t colon = authority.rfind(':');
    // "[::1]:80" has its last ':' at 5, after the ']' at 4, so a port follows; "[::1]" has it at
    // 2, so none does.
    const bool hasPort =
        colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket);
    const std::string_view host = hasPort ? authority.substr(0, colon) : authority;
    // A bare "::1" splits at its last ':' and leaves ":" as the host. Testing this before
    // checkHost gives the more exact message.
    if (host.find('[') == std::string_view::npos && host.find(':') != std::string_view::npos)
        return "its IPv6 address is not in [ ]";
    if (std::string error = checkHost(host); !error.empty()) return error;
    if (hasPort) return checkPort(authority.substr(colon + 1));
    return {};
}

}  // namespace

std::string checkServiceUrl(const std::string& url) {
    std::string_view rest(url);
    if (startsWithIgnoringCase(rest, "https://")) {
        rest.remove_prefix(8);
    } else if (startsWithIgnoringCase(rest, "http://")) {
        rest.remove_prefix(7);
    } else {
        return "it is not http:// or https://";
    }
    const size_t slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    const std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    if (std::string error = checkAuthority(authority); !error.empty()) return error;
    // isPath would refuse '?' and '#' too; looking for them first names the real reason.
    if (path.find_first_of("?#") != std::string_view::npos) return "it has a query or fragment";
    if (!isPath(path)) return "its path holds characters a URL may not (write them as %XX)";
    return {};
}

}  // namespace driver
