/*
 * Enciphers and deciphers byte vectors in 8-byte blocks with tables derived from a key. SetKey
 * fills P and the S-boxes from the digits of pi, mixes the key into P, then runs EncryptBlock
 * repeatedly to replace both tables. After that the tables are only read: Encrypt pads and passes
 * its blocks to EncryptBlock, while Decrypt passes them to DecryptBlock and then checks the
 * padding.
 */
#include "game/protection/Blowfish.h"

#include <algorithm>
#include <utility>

#include "game/protection/PiDigits.h"

namespace {

constexpr int kRounds = 16;
constexpr size_t kBlockSize = 8;

uint32_t readLittleEndian(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void writeLittleEndian(uint32_t word, unsigned char* bytes) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(word >> (8 * i));
}

// Works in place and leaves a partial tail alone: for 20 bytes it handles offsets 0 and 8, then
// stops because 16 + 8 exceeds 20.
template <class Cipher>
void forEachWholeBlock(std::vector<unsigned char>& data, Cipher cipher) {
    for (size_t offset = 0; offset + kBlockSize <= data.size(); offset += kBlockSize) {
        uint32_t left = readLittleEndian(&data[offset]);
        uint32_t right = readLittleEndian(&data[offset + 4]);
        cipher(&left, &right);
        writeLittleEndian(left, &data[offset]);
        writeLittleEndian(right, &data[offset + 4]);
    }
}

}  // namespace

Blowfish::Blowfish(const std::vector<unsigned char>& key) {
    SetKey(reinterpret_cast<const char*>(key.data()), static_cast<unsigned>(key.size()));
}

// Takes 18 + 4 * 256 = 1042 words of pi in order: words 0 to 17 for P, then 256 for each box, so
// box 1 starts at word 274. The list must hold at least that many.
void Blowfish::resetToInitialValues() {
    const std::vector<uint32_t>& pi = piFractionWords();
    std::copy(pi.begin(), pi.begin() + 18, _pArray);
    for (size_t box = 0; box < 4; ++box) {
        std::copy(pi.begin() + 18 + 256 * box, pi.begin() + 18 + 256 * (box + 1), _sBoxes[box]);
    }
}

void Blowfish::SetKey(const char* key, unsigned length) {
    // Starting from pi again makes a second call replace the earlier key instead of mixing with
    // it.
    resetToInitialValues();
    // Without key bytes the schedule below would divide by zero; P stays as pi gives it.
    if (key != nullptr && length > 0) {
        // Read as unsigned, since a negative char would be sign-extended and overwrite the higher
        // bytes of the word.
        const auto* bytes = reinterpret_cast<const unsigned char*>(key);
        unsigned next = 0;
        for (uint32_t& entry : _pArray) {
            uint32_t word = 0;
            for (int i = 0; i < 4; ++i) {
                // A three-byte key A, B, C gives ABCA, then BCAB. P takes 18 * 4 = 72 bytes, so
                // key bytes after the 72nd have no effect.
                word = (word << 8) | bytes[next];
                next = (next + 1) % length;
            }
            entry ^= word;
        }
    }
    uint32_t left = 0, right = 0;
    for (size_t i = 0; i < 18; i += 2) {
        // Each result feeds the next call, which already uses the entries replaced so far. P must
        // therefore be finished before the boxes, and the order of entries cannot change.
        EncryptBlock(&left, &right);
        _pArray[i] = left;
        _pArray[i + 1] = right;
    }
    for (auto& box : _sBoxes) {
        for (size_t i = 0; i < 256; i += 2) {
            EncryptBlock(&left, &right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

uint32_t Blowfish::Feistel(uint32_t x) const {
    const uint32_t a = x >> 24, b = (x >> 16) & 0xFF, c = (x >> 8) & 0xFF, d = x & 0xFF;
    // The sums wrap modulo 2^32, which the cipher relies on; the masks keep each index within 0 to
    // 255.
    return ((_sBoxes[0][a] + _sBoxes[1][b]) ^ _sBoxes[2][c]) + _sBoxes[3][d];
}

void Blowfish::EncryptBlock(uint32_t* left, uint32_t* right) const {
    uint32_t l = *left, r = *right;
    for (int round = 0; round < kRounds; ++round) {
        l ^= _pArray[round];
        r ^= Feistel(l);
        std::swap(l, r);
    }
    // Undoes the swap of the last round before the two remaining P entries are applied.
    std::swap(l, r);
    r ^= _pArray[kRounds];
    l ^= _pArray[kRounds + 1];
    *left = l;
    *right = r;
}

// Runs the same rounds with P read backwards, 17 down to 0. Each XOR cancels its counterpart, so
// Feistel needs no inverse.
void Blowfish::DecryptBlock(uint32_t* left, uint32_t* right) const {
    uint32_t l = *left, r = *right;
    for (int round = kRounds + 1; round > 1; --round) {
        l ^= _pArray[round];
        r ^= Feistel(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= _pArray[1];
    l ^= _pArray[0];
    *left = l;
    *right = r;
}

std::vector<unsigned char> Blowfish::Encrypt(const std::vector<unsigned char>& data) const {
    std::vector<unsigned char> out = data;
    // 13 bytes get three bytes of value 3, and 16 bytes get eight of value 8, so there is a count
    // to read back at the end.
    const auto padding = static_cast<unsigned char>(kBlockSize - data.size() % kBlockSize);
    out.insert(out.end(), padding, padding);
    forEachWholeBlock(out, [this](uint32_t* l, uint32_t* r) { EncryptBlock(l, r); });
    return out;
}

std::vector<unsigned char> Blowfish::Decrypt(const std::vector<unsigned char>& data) const {
    std::vector<unsigned char> out = data;
    forEachWholeBlock(out, [this](uint32_t* l, uint32_t* r) { DecryptBlock(l, r); });
    if (out.empty()) return out;
    // As a signed byte, 0x80 and above are negative: never valid padding, like 0 and 9 to 127.
    const size_t padding = out.back();
    // The padding must also fit in what is there: a short tail must not read before the start.
    if (padding < 1 || padding > kBlockSize || padding > out.size()) return out;
    // A last byte of 3 counts as padding only if the last three bytes are all 3; otherwise the
    // deciphered bytes are returned whole, with no sign of the mismatch.
    const auto paddingStart = out.end() - static_cast<std::ptrdiff_t>(padding);
    const bool valid =
        std::all_of(paddingStart, out.end(), [padding](unsigned char byte) { return byte == padding; });
    if (valid) out.resize(out.size() - padding);
    return out;
}
