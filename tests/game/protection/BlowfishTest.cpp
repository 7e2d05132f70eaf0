/*
 * Checks the game's Blowfish class against OpenSSL's, then pins down how it pads and unpads. The
 * two differ in the byte order of words, so reference results go through a byte swap on the way in
 * and out. Tests of damaged padding seal their blocks with the reference, which adds no padding,
 * and hand them to Decrypt; the others go through Encrypt first.
 */
#include <gtest/gtest.h>

// The reference implementation: OpenSSL 3 keeps the low-level Blowfish API only as deprecated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <openssl/blowfish.h>

#include <cstdlib>
#include <cstring>

#include "game/protection/Blowfish.h"
#include "game/protection/PiDigits.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The class reads each 4-byte word little-endian; the reference reads it big-endian.
Bytes swapWordBytes(Bytes data) {
    // Reverses each full word, so 1 2 3 4 becomes 4 3 2 1. A tail of one to three bytes stays as
    // it is.
    for (size_t i = 0; i + 4 <= data.size(); i += 4) {
        std::swap(data[i], data[i + 3]);
        std::swap(data[i + 1], data[i + 2]);
    }
    return data;
}

// Runs the reference one block at a time with no chaining and no padding. The length of blocks
// must be a multiple of eight, since each call reads and writes eight bytes.
Bytes referenceEcb(const Bytes& key, const Bytes& blocks, int direction) {
    BF_KEY schedule;
    BF_set_key(&schedule, static_cast<int>(key.size()), key.data());
    Bytes in = swapWordBytes(blocks), out(in.size());
    for (size_t i = 0; i < in.size(); i += 8) BF_ecb_encrypt(&in[i], &out[i], &schedule, direction);
    return swapWordBytes(out);
}

Bytes randomBytes(size_t n) {
    Bytes b(n);
    for (auto& byte : b) byte = static_cast<unsigned char>(lrand48());
    return b;
}

Bytes text(const char* s) {
    return Bytes(s, s + std::strlen(s));
}

TEST(Blowfish, InitialValuesAreTheDigitsOfPi) {
    const std::vector<uint32_t>& pi = piFractionWords();
    // 18 P words and four S-boxes of 256 words each make 18 + 1024 = 1042, stored in that order.
    ASSERT_EQ(pi.size(), 1042u);
    EXPECT_EQ(pi[0], 0x243F6A88u);     // P[0]
    EXPECT_EQ(pi[17], 0x8979FB1Bu);    // P[17]
    EXPECT_EQ(pi[18], 0xD1310BA6u);    // S0[0]
    EXPECT_EQ(pi[1041], 0x3AC372E6u);  // S3[255]
}

TEST(Blowfish, MatchesTheReferenceWithLittleEndianWords) {
    // A fixed seed gives the same random keys and texts on each run, so a failure can be repeated.
    srand48(5);
    // The lengths cover a one-byte key, the 56-byte maximum of Blowfish and 13 bytes, which is not
    // a whole number of words.
    const Bytes keys[] = {text("k7Qm2XvN9pLr4TzW8bHc3JdF6gYs1KaE"), text("a"), randomBytes(56),
                          randomBytes(13)};
    for (const Bytes& key : keys) {
        const Blowfish cipher(key);
        const Bytes plain = randomBytes(64);
        Bytes padded = plain;
        // 64 bytes already fill eight blocks, so the padding is a whole extra block of eight
        // bytes, each of value 8.
        padded.insert(padded.end(), 8, 8);
        const Bytes expected = referenceEcb(key, padded, BF_ENCRYPT);
        EXPECT_EQ(cipher.Encrypt(plain), expected) << "key length " << key.size();
        EXPECT_EQ(referenceEcb(key, expected, BF_DECRYPT), padded);
        EXPECT_EQ(cipher.Decrypt(expected), plain);
    }
}

TEST(Blowfish, BlocksAreIndependent) {
    const Blowfish cipher(text("key"));
    const Bytes twoEqualBlocks(16, 'x');
    const Bytes sealed = cipher.Encrypt(twoEqualBlocks);
    ASSERT_EQ(sealed.size(), 24u);
    EXPECT_TRUE(std::equal(sealed.begin(), sealed.begin() + 8, sealed.begin() + 8));
}

TEST(Blowfish, PaddingFillsTheLastBlockOrAddsAWholeOne) {
    const Blowfish cipher(text("key"));
    const Bytes key = text("key");
    for (size_t n : {0u, 1u, 7u, 8u, 15u, 16u}) {
        const Bytes plain(n, 'p');
        const Bytes sealed = cipher.Encrypt(plain);
        // Runs from 1 to 8 and is never 0: a length of 7 gives 1, while 0, 8 and 16 give 8.
        const size_t padding = 8 - n % 8;
        ASSERT_EQ(sealed.size(), n + padding) << n;
        const Bytes opened = referenceEcb(key, sealed, BF_DECRYPT);
        for (size_t i = n; i < opened.size(); ++i) EXPECT_EQ(opened[i], padding) << n;
        EXPECT_EQ(cipher.Decrypt(sealed), plain) << n;
    }
}

TEST(Blowfish, InvalidPaddingIsLeftInPlace) {
    const Bytes key = text("key");
    const Blowfish cipher(key);
    auto sealedBlock = [&](const Bytes& block) { return referenceEcb(key, block, BF_ENCRYPT); };
    // Zero and 9 lie just outside the valid range of 1 to 8; 0x80 and 0xFF would turn negative if
    // the byte were read as signed.
    const unsigned char lastBytes[] = {0, 9, 0x80, 0xFF};
    for (unsigned char last : lastBytes) {
        const Bytes block = {1, 2, 3, 4, 5, 6, 7, last};
        EXPECT_EQ(cipher.Decrypt(sealedBlock(block)), block) << int(last);
    }
    // 3 claimed but only 2 bytes of value 3.
    const Bytes shortRun = {1, 2, 3, 4, 5, 9, 3, 3};
    EXPECT_EQ(cipher.Decrypt(sealedBlock(shortRun)), shortRun);
    // A whole block of eights strips to nothing.
    EXPECT_TRUE(cipher.Decrypt(sealedBlock(Bytes(8, 8))).empty());
}

TEST(Blowfish, APartialTailIsKeptAndNeverReadPastTheStart) {
    const Blowfish cipher(text("key"));
    EXPECT_EQ(cipher.Decrypt({5, 5}), (Bytes{5, 5}));  // claims 5 bytes of padding in 2
    EXPECT_EQ(cipher.Decrypt({2, 2}), Bytes{});
    EXPECT_TRUE(cipher.Decrypt({}).empty());

    const Bytes key = text("key");
    // Only the first eight bytes form a block to decipher. The ninth is carried over as it stands,
    // and '!' is 33, too large to count as padding.
    Bytes data = referenceEcb(key, Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}, BF_ENCRYPT);
    data.push_back('!');
    EXPECT_EQ(cipher.Decrypt(data), (Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', '!'}));
}

TEST(Blowfish, AnEmptyKeyDoesNotCrash) {
    const Blowfish cipher(Bytes{});
    EXPECT_EQ(cipher.Decrypt(cipher.Encrypt(text("gems"))), text("gems"));
}

}  // namespace

#pragma GCC diagnostic pop
