#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A value crossing to or from the host: nothing (void, or a null string), a boolean, a 32-bit
// int, a 64-bit long, a float or a UTF-8 string.
using HostValue = std::variant<std::monostate, bool, int32_t, int64_t, float, std::string>;

// The JNI types a host method may take or give: "V", "Z", "I", "J", "F", "Ljava/lang/String;".
enum class HostType { VOID, BOOLEAN, INT, LONG, FLOAT, STRING };

struct HostSignature {
    std::vector<HostType> parameters;
    HostType result = HostType::VOID;

    // A JNI method descriptor such as "(Ljava/lang/String;J)V"; nullopt for any other form or
    // for types the host bridge does not carry.
    static std::optional<HostSignature> parse(std::string_view descriptor);
};

// What a call gives when the method is missing: nothing, false, 0 or a null string.
HostValue neutralHostValue(HostType type);
// A null string (monostate) is a valid STRING result.
bool hostValueHasType(const HostValue& value, HostType type);
// A short text of the value for logs and dumps: 42, 7L, 1.5f, true, "text", null.
std::string describeHostValue(const HostValue& value);

}  // namespace engine
