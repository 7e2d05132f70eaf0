#include <gtest/gtest.h>

#include "engine/resource/Base64.h"

namespace engine {
namespace {

struct Vector {
    const char* bytes;
    const char* text;
};

// RFC 4648 section 10.
constexpr Vector RFC_VECTORS[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64Test, RfcVectorsBothWays) {
    for (const Vector& vector : RFC_VECTORS) {
        SCOPED_TRACE(vector.bytes);
        EXPECT_EQ(base64Encode(vector.bytes), vector.text);
        EXPECT_EQ(base64Decode(vector.text), std::optional<std::string>(vector.bytes));
    }
}

TEST(Base64Test, EveryByteValueRoundTrips) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    for (size_t length : {bytes.size(), bytes.size() - 1, bytes.size() - 2}) {
        const std::string part = bytes.substr(0, length);
        EXPECT_EQ(base64Decode(base64Encode(part)), part);
    }
    EXPECT_EQ(base64Encode("\xff\xfe\xfd"), "//79");
}

TEST(Base64Test, MalformedTextIsRefused) {
    const char* malformed[] = {
        "Zg",        // missing padding
        "Zg=",       // short padding
        "Zm9vY",     // length not a multiple of four
        "Zg===",     // too much padding
        "Z===",      // a lone sextet cannot hold a byte
        "====",      // nothing but padding
        "Zg==Zg==",  // padding before the end
        "Zm=v",      // padding in the middle
        "Zm9v\n",    // whitespace
        "Zm9-",      // URL-safe alphabet
        "Zm9_",
        "Zh==",  // unused bits set
        "Zm9=",
        "Zm\x80v",  // byte outside ASCII
    };
    for (const char* text : malformed) {
        SCOPED_TRACE(text);
        EXPECT_EQ(base64Decode(text), std::nullopt);
    }
    EXPECT_EQ(base64Decode(std::string_view("Zm\0v", 4)), std::nullopt);
}

}  // namespace
}  // namespace engine
