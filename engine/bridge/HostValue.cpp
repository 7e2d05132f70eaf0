/*
 * Turns JNI method descriptors into host types and ties those types to the alternatives of
 * HostValue. Parsing moves a single position through the text, advanced by parseType, and succeeds
 * only if the whole text is used up. The remaining functions keep no state and must agree with
 * each other: the neutral value of a type has to pass hostValueHasType for that type.
 */
#include "engine/bridge/HostValue.h"

#include <cstdio>

namespace engine {
namespace {

constexpr std::string_view kStringDescriptor = "Ljava/lang/String;";

// Reads one type at `pos` and moves past it.
std::optional<HostType> parseType(std::string_view descriptor, size_t& pos) {
    if (pos >= descriptor.size()) return std::nullopt;
    switch (descriptor[pos]) {
        case 'V':
            ++pos;
            return HostType::VOID;
        case 'Z':
            ++pos;
            return HostType::BOOLEAN;
        case 'I':
            ++pos;
            return HostType::INT;
        case 'J':
            ++pos;
            return HostType::LONG;
        case 'F':
            ++pos;
            return HostType::FLOAT;
        case 'L':
            // String is the one class accepted. Near the end of the text substr returns a shorter
            // piece, so a cut-off name simply compares unequal.
            if (descriptor.substr(pos, kStringDescriptor.size()) != kStringDescriptor) return std::nullopt;
            pos += kStringDescriptor.size();
            return HostType::STRING;
        default:
            // Arrays and the other primitives, such as "[I" or "B", end here and make the whole
            // descriptor invalid.
            return std::nullopt;
    }
}

}  // namespace

std::optional<HostSignature> HostSignature::parse(std::string_view descriptor) {
    if (descriptor.empty() || descriptor[0] != '(') return std::nullopt;
    HostSignature signature;
    size_t pos = 1;
    // For "(IZ)V" the loop reads INT at 1 and BOOLEAN at 2 and stops at the bracket at 3; the
    // result is then read at 4, leaving pos at 5, the full length.
    while (pos < descriptor.size() && descriptor[pos] != ')') {
        std::optional<HostType> type = parseType(descriptor, pos);
        // Void is valid only as a result, never as a parameter.
        if (!type || *type == HostType::VOID) return std::nullopt;
        signature.parameters.push_back(*type);
    }
    // The text ran out before a closing bracket.
    if (pos >= descriptor.size()) return std::nullopt;
    ++pos;  // ')'
    std::optional<HostType> result = parseType(descriptor, pos);
    // Text after the result is refused, so "()VI" does not parse.
    if (!result || pos != descriptor.size()) return std::nullopt;
    signature.result = *result;
    return signature;
}

HostValue neutralHostValue(HostType type) {
    switch (type) {
        case HostType::BOOLEAN:
            return false;
        case HostType::INT:
            // The explicit width picks the variant's alternative, which hostValueHasType compares
            // exactly: an int32_t does not pass for LONG.
            return int32_t{0};
        case HostType::LONG:
            return int64_t{0};
        case HostType::FLOAT:
            return 0.0f;
        case HostType::VOID:
        case HostType::STRING:
            // Void and a null string share the empty alternative.
            return std::monostate{};
    }
    return std::monostate{};
}

bool hostValueHasType(const HostValue& value, HostType type) {
    switch (type) {
        case HostType::VOID:
            return std::holds_alternative<std::monostate>(value);
        case HostType::BOOLEAN:
            return std::holds_alternative<bool>(value);
        case HostType::INT:
            return std::holds_alternative<int32_t>(value);
        case HostType::LONG:
            return std::holds_alternative<int64_t>(value);
        case HostType::FLOAT:
            return std::holds_alternative<float>(value);
        case HostType::STRING:
            return std::holds_alternative<std::string>(value) ||
                   std::holds_alternative<std::monostate>(value);
    }
    return false;
}

std::string describeHostValue(const HostValue& value) {
    struct Describe {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        // The suffix tells a long from an int of the same value, 7L from 7.
        std::string operator()(int64_t l) const { return std::to_string(l) + "L"; }
        std::string operator()(float f) const {
            char text[32];
            // %g keeps six significant digits and drops trailing zeros: 2 prints as 2f, 1234567 as
            // 1.23457e+06f.
            std::snprintf(text, sizeof text, "%gf", static_cast<double>(f));
            return text;
        }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    };
    return std::visit(Describe{}, value);
}

}  // namespace engine
