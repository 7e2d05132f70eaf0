#pragma once

#include <cstdint>
#include <vector>

// Blowfish in electronic code book mode with PKCS#5-style padding, as the stored save texts
// need it. Unlike the published test vectors, each 8-byte block is read as two little-endian
// words (left = bytes 0-3, right = bytes 4-7): existing save texts depend on that layout.
class Blowfish {
public:
    explicit Blowfish(const std::vector<unsigned char>& key);

    // The standard key schedule: key bytes cycled over P, packed big-endian.
    void SetKey(const char* key, unsigned length);

    void EncryptBlock(uint32_t* left, uint32_t* right) const;
    void DecryptBlock(uint32_t* left, uint32_t* right) const;

    // Pads with p bytes of value p (1 to 8; a full block when the input fills whole blocks)
    // and enciphers every block.
    std::vector<unsigned char> Encrypt(const std::vector<unsigned char>& data) const;
    // Deciphers every whole block (a partial tail stays as it is), then strips valid padding only.
    std::vector<unsigned char> Decrypt(const std::vector<unsigned char>& data) const;

private:
    uint32_t Feistel(uint32_t x) const;
    void resetToInitialValues();

    uint32_t _pArray[18];
    uint32_t _sBoxes[4][256];
};
