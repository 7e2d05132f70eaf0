/*
 * Converts between UTF-8 and Java strings by way of UTF-16, built only when OVIVOLLEY_WITH_JNI is
 * defined. Outgoing text is decoded to code points and re-encoded as UTF-16 units; incoming units
 * take the opposite path. JNI's own UTF functions would not do, as they use modified UTF-8, which
 * encodes NUL and characters beyond U+FFFF differently. Malformed text in either direction becomes
 * U+FFFD instead of failing the conversion.
 */
#include "engine/bridge/JavaText.h"

#if defined(OVIVOLLEY_WITH_JNI)

#include <cstdint>
#include <limits>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `pos` and moves past it; a malformed one (bad lead, short or bad
// continuation, overlong form, surrogate, beyond U+10FFFF) gives U+FFFD for its first byte only.
char32_t decodeUtf8(std::string_view text, size_t& pos) {
    const auto lead = static_cast<uint8_t>(text[pos]);
    size_t length = 0;
    char32_t code = 0;
    // The smallest code that needs this length; a lower one is an overlong form, as C0 80 is for
    // 0.
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // Tested before the loop so that no continuation byte is read past the end of the text.
    if (pos + length > text.size()) {
        ++pos;
        return kReplacement;
    }
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<uint8_t>(text[pos + i]);
        // Only the lead is skipped, so the byte that broke the sequence is decoded by itself: C3
        // 41 gives U+FFFD and then "A".
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return code;
}

void appendUtf16(std::u16string& out, char32_t code) {
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
        return;
    }
    // U+1F600 leaves 0xF600, whose upper ten bits give D83D and lower ten DE00.
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        // U+00E9 splits into 3 and 0x29, giving C3 A9.
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::u16string toUtf16(std::string_view utf8) {
    std::u16string units;
    // Enough for any input: a sequence of four bytes makes two units, and shorter ones or a bad
    // byte make one.
    units.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) appendUtf16(units, decodeUtf8(utf8, pos));
    return units;
}

std::string toUtf8(const std::u16string& units) {
    std::string text;
    text.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // Undoes the split in appendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is
            // U+1F600. The extra increment then skips the low half.
            appendUtf8(text, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A surrogate without its partner has no valid UTF-8 form.
            appendUtf8(text, kReplacement);
        } else {
            appendUtf8(text, unit);
        }
    }
    return text;
}

}  // namespace

jstring newJavaString(JNIEnv* env, std::string_view utf8) {
    const std::u16string units = toUtf16(utf8);
    // jsize is a signed 32-bit type, so a longer text would not survive the cast below.
    if (units.size() > static_cast<size_t>(std::numeric_limits<jsize>::max())) return nullptr;
    jstring text =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    // An exception left pending would bar most further JNI calls on this thread.
    if (text == nullptr) env->ExceptionClear();  // out of memory: the caller reports it
    return text;
}

std::optional<std::string> javaStringToUtf8(JNIEnv* env, jstring text) {
    // A Java null stays distinct from an empty string, which gives empty text.
    if (text == nullptr) return std::nullopt;
    std::u16string units(static_cast<size_t>(env->GetStringLength(text)), u'\0');
    // The region is copied into our own buffer, so there is nothing to release afterwards.
    env->GetStringRegion(text, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
    return toUtf8(units);
}

}  // namespace engine

#endif
