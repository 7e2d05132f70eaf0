// Our MD5 gives the digests of RFC 1321's suite and OpenSSL's for every length around a block.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>

#include "game/protection/CheckSum.h"

namespace {

// Writes the high half of each byte first, so 0x0F becomes "0f" and leading zeros are kept. The
// digest length comes from OpenSSL, which reports 16 bytes for MD5.
std::string opensslMd5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        static constexpr char kHex[] = "0123456789abcdef";
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0F];
    }
    return hex;
}

// The last two texts are 62 and 80 bytes long, so both need a second 64-byte block, the first of
// them for its padding alone.
TEST(Md5, TheReferenceSuite) {
    const std::pair<std::string, std::string> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : suite) EXPECT_EQ(GameUtils::md5Hex(text), digest) << '"' << text << '"';
}

TEST(Md5, AgreesWithOpenSslAtEveryLengthAroundTheBlocks) {
    std::mt19937 random(11);
    // MD5 appends one marker byte and an eight-byte length: 55 bytes still fit one block (55 + 1 +
    // 8 = 64), while 56 need another. Going up to 200 passes that edge three times, at 55, 119 and
    // 183.
    for (size_t length = 0; length <= 200; ++length) {
        std::string bytes(length, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        EXPECT_EQ(GameUtils::md5Hex(bytes), opensslMd5Hex(bytes)) << length << " bytes";
    }
}

}  // namespace
