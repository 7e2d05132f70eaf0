/*
 * Compares SHA-256 digests of short, two-block and million-byte inputs with known values, whole
 * and in pieces.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Sha256.h"

namespace {

TEST(Sha256, KnownDigestsAcrossBlockEdges) {
    EXPECT_EQ(engine::Sha256::hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(engine::Sha256::hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // These 56 bytes leave no room for the padding and length in one 64-byte block.
    EXPECT_EQ(engine::Sha256::hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(engine::Sha256::hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // Fed in pieces, the same digest.
    engine::Sha256 pieces;
    // 1000 is 15 × 64 + 40, so partial blocks must carry over.
    for (int i = 0; i < 1000; ++i) pieces.update(std::string(1000, 'a'));
    EXPECT_EQ(pieces.hexDigest(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

}  // namespace
