#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Blowfish starts from the P-array (18 words) and the four S-boxes (256 words each).
inline constexpr size_t PI_FRACTION_WORDS = 18 + 4 * 256;

// The first PI_FRACTION_WORDS 32-bit words of the binary fraction of pi (0x243F6A88,
// 0x85A308D3, ...), which are Blowfish's published initial values in order. Computed once,
// exactly, with Machin's formula in fixed point, rather than pasted as a thousand-word table.
const std::vector<uint32_t>& piFractionWords();
