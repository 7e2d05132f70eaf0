/*
 * Pins the checksum to the MD5 of a 12-character salt followed by the text, as 32 lower-case hex
 * digits; moving the salt behind the text would fail here.
 */
#include <gtest/gtest.h>

#include "game/protection/BuildSettings.h"
#include "game/protection/CheckSum.h"

namespace {

TEST(CheckSum, SaltedLowerCaseMd5) {
    EXPECT_EQ(GameUtils::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(GameUtils::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    const std::string salt = BuildSettings::checksumSalt();
    ASSERT_EQ(salt.size(), 12u);
    EXPECT_EQ(GameUtils::getCheckSum("abc"), GameUtils::md5Hex(salt + "abc"));
    EXPECT_NE(GameUtils::getCheckSum("abc"), GameUtils::md5Hex("abc"));
    EXPECT_EQ(GameUtils::getCheckSum("abc").size(), 32u);
}

}  // namespace
