#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// SHA-256, ours so that every platform (the browser too) hashes without a crypto library.
class Sha256 {
public:
    Sha256();
    void update(std::string_view bytes);
    // The digest as 64 lowercase hex digits; the object is spent afterwards.
    std::string hexDigest();

    static std::string hex(std::string_view bytes);

private:
    void block(const uint8_t* p);

    uint32_t _h[8];
    uint8_t _buffer[64];
    size_t _buffered = 0;
    uint64_t _length = 0;
};

}  // namespace engine
