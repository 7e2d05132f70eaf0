/*
 * Picks which stored copy of a file suits a client's Accept-Encoding value. Each coding on offer
 * is weighed by a separate pass over the comma-separated list, with weights held as whole
 * thousandths so that they compare exactly. packedCodingFor then compares the two weights. For
 * "gzip;q=0.5, *;q=0.2" with both copies there, gzip weighs 500 and brotli 200, so gzip is sent.
 */
#include "service/AcceptEncoding.h"

#include <strings.h>

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace service {
namespace {

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    // All-blank text has to stop here: substr throws when it starts at npos.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A qvalue in thousandths: "0", "0.5", "1.000"; nullopt for anything else.
std::optional<int> weightOf(const std::string& text) {
    if (text.empty() || (text[0] != '0' && text[0] != '1')) return std::nullopt;
    int thousandths = (text[0] - '0') * 1000;
    if (text.size() == 1) return thousandths;
    // Five characters leave room for three decimals, so scale is still 1 at the last digit. "0.25"
    // adds 2 * 100 and 5 * 10, giving 250.
    if (text[1] != '.' || text.size() > 5) return std::nullopt;
    int scale = 100;
    for (size_t i = 2; i < text.size(); ++i, scale /= 10) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        thousandths += (text[i] - '0') * scale;
    }
    // The digits alone would let "1.5" through as 1500; the range ends at 1000.
    return thousandths <= 1000 ? std::optional<int>(thousandths) : std::nullopt;
}

// The weight of one "coding;q=0.5;other=x" element; an unreadable weight counts as 0.
int elementWeight(const std::string& parameters) {
    // The first q parameter decides and other parameters are skipped; with none the element has
    // full weight.
    size_t start = 0;
    while (start < parameters.size()) {
        size_t end = parameters.find(';', start);
        if (end == std::string::npos) end = parameters.size();
        const std::string parameter = trimmed(parameters.substr(start, end - start));
        if (parameter.size() >= 2 && (parameter[0] == 'q' || parameter[0] == 'Q') && parameter[1] == '=')
            return weightOf(parameter.substr(2)).value_or(0);
        start = end + 1;
    }
    return 1000;
}

// The weight of a coding known by any of `names`: its own element's (the lowest, named twice: a
// refusal is never overridden), else "*"'s, else 0.
int codingWeight(const std::string& acceptEncoding, std::initializer_list<const char*> names) {
    // Optionals tell a coding that was refused from one not mentioned: in "br;q=0, *" named holds
    // 0 for brotli, so the 1000 of "*" is not used.
    std::optional<int> named, any;
    size_t start = 0;
    while (start < acceptEncoding.size()) {
        size_t end = acceptEncoding.find(',', start);
        if (end == std::string::npos) end = acceptEncoding.size();
        const std::string element = acceptEncoding.substr(start, end - start);
        const size_t semicolon = element.find(';');
        const std::string coding = trimmed(element.substr(0, semicolon));
        const int weight =
            semicolon == std::string::npos ? 1000 : elementWeight(element.substr(semicolon + 1));
        const bool isNamed = std::any_of(names.begin(), names.end(), [&](const char* name) {
            return strcasecmp(coding.c_str(), name) == 0;
        });
        // Codings that are neither asked for nor "*" get no slot and leave the result alone.
        std::optional<int>* slot = isNamed ? &named : coding == "*" ? &any : nullptr;
        if (slot) *slot = slot->has_value() ? std::min(**slot, weight) : weight;
        start = end + 1;
    }
    return named ? *named : any.value_or(0);
}

}  // namespace

PackedCoding packedCodingFor(const std::string& acceptEncoding, bool haveBrotli, bool haveGzip) {
    // A copy that does not exist weighs 0, and 0 is never chosen.
    const int brotli = haveBrotli ? codingWeight(acceptEncoding, {"br"}) : 0;
    const int gzip = haveGzip ? codingWeight(acceptEncoding, {"gzip", "x-gzip"}) : 0;
    // The smaller brotli copy wins a tie.
    if (brotli > 0 && brotli >= gzip) return PackedCoding::BROTLI;
    return gzip > 0 ? PackedCoding::GZIP : PackedCoding::NONE;
}

}  // namespace service
