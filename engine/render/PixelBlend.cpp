#include "engine/render/PixelBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

#if defined(__SSE2__)
namespace {

// Four pixels at once: each channel of the frame times (255 - source alpha), divided by 255 with
// the same rounding as mul255, plus the source; alpha comes out opaque.
inline __m128i blendFour(__m128i src, __m128i dst) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(src, 24));
    const __m128i keepPair = _mm_or_si128(keep, _mm_slli_epi32(keep, 16));  // keep in both halves
    const __m128i keepLow = _mm_unpacklo_epi32(keepPair, keepPair);
    const __m128i keepHigh = _mm_unpackhi_epi32(keepPair, keepPair);
    const __m128i rounding = _mm_set1_epi16(128);
    auto scaled = [&](__m128i channels, __m128i factor) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(channels, factor), rounding);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    const __m128i low = scaled(_mm_unpacklo_epi8(dst, zero), keepLow);
    const __m128i high = scaled(_mm_unpackhi_epi8(dst, zero), keepHigh);
    const __m128i sum = _mm_add_epi8(src, _mm_packus_epi16(low, high));
    return _mm_or_si128(sum, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}

}  // namespace
#endif

void blendRowOver(uint32_t* dst, const uint32_t* src, int count) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i* d = reinterpret_cast<__m128i*>(dst + i);
        _mm_storeu_si128(d, blendFour(s, _mm_loadu_si128(d)));
    }
#endif
    for (; i < count; ++i) dst[i] = blendOver(src[i], dst[i]);
}

}  // namespace engine
