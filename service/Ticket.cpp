/*
 * Turns a ticket record into signed text and back, and supplies the random ids, seeds and hashes
 * used alongside. Signing and reading share one HMAC helper, which runs over the JSON bytes and
 * not over their base64url form. Reading goes by length, split, decoding, signature, JSON and
 * field types in that order, so no JSON is parsed until its signature has matched. The expiry is
 * carried through but not compared with a clock here, so that is left to the caller.
 */
#include "service/Ticket.h"

#include <json/json.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>
#include <sstream>

#include "service/Base64Url.h"
#include "service/JsonObject.h"

namespace service {
namespace {

constexpr size_t kMaxTicketBytes = 1024;

// Gives the raw digest bytes, not hex. An empty result means OpenSSL failed.
std::string hmac(const std::string& secret, const std::string& payload) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
              reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), digest, &length))
        return {};
    return std::string(reinterpret_cast<const char*>(digest), length);
}

// Writes the high half of each byte first, so 0x0a becomes "0a" and the text is twice `size` long.
std::string hex(const unsigned char* bytes, size_t size) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 15];
    }
    return text;
}

}  // namespace

std::string signTicket(const std::string& secret, const TicketRecord& ticket) {
    Json::Value payload(Json::objectValue);
    payload["id"] = ticket.id;
    payload["device"] = ticket.deviceId;
    payload["mode"] = ticket.mode;
    payload["skill"] = ticket.skill;
    payload["seed"] = static_cast<Json::Int64>(ticket.seed);
    payload["issued"] = static_cast<Json::Int64>(ticket.issuedAt);
    payload["expires"] = static_cast<Json::Int64>(ticket.expiresAt);
    payload["player"] = ticket.player;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    const std::string text = Json::writeString(writer, payload);
    return base64UrlEncode(text) + "." + base64UrlEncode(hmac(secret, text));
}

std::optional<TicketRecord> readTicket(const std::string& secret, const std::string& text) {
    if (text.size() > kMaxTicketBytes) return std::nullopt;
    // The base64url alphabet has no dot, so the first one is the separator.
    const size_t dot = text.find('.');
    if (dot == std::string::npos) return std::nullopt;
    const auto payload = base64UrlDecode(text.substr(0, dot));
    const auto signature = base64UrlDecode(text.substr(dot + 1));
    if (!payload || !signature) return std::nullopt;
    // Computed over the decoded bytes as they came, so key order and spacing need not match what a
    // JSON writer would produce now.
    const std::string expected = hmac(secret, *payload);
    // The sizes must agree before the compare, which reads expected.size() bytes from both sides.
    // The empty check keeps a failed HMAC from matching an empty signature.
    if (expected.empty() || expected.size() != signature->size() ||
        CRYPTO_memcmp(expected.data(), signature->data(), expected.size()) != 0)
        return std::nullopt;
    const auto root = parseJsonObject(*payload, 8);
    if (!root) return std::nullopt;
    // Through a const reference a missing key reads as null, so it fails the type checks below
    // just as a wrong type does.
    const Json::Value& v = *root;
    for (const char* key : {"id", "device", "player"})
        if (!v[key].isString()) return std::nullopt;
    for (const char* key : {"mode", "skill", "seed", "issued", "expires"})
        if (!v[key].isInt64()) return std::nullopt;
    TicketRecord ticket;
    ticket.id = v["id"].asString();
    ticket.deviceId = v["device"].asString();
    ticket.player = v["player"].asString();
    ticket.mode = static_cast<int>(v["mode"].asInt64());
    ticket.skill = static_cast<int>(v["skill"].asInt64());
    ticket.seed = v["seed"].asInt64();
    ticket.issuedAt = v["issued"].asInt64();
    ticket.expiresAt = v["expires"].asInt64();
    return ticket;
}

std::string newTicketId() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    return hex(bytes, sizeof bytes);
}

int64_t newSeed() {
    uint32_t value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1) return -1;
    // Dropping the top bit keeps 0xffffffff at 2147483647, which leaves -1 free to mean failure.
    return static_cast<int64_t>(value & 0x7fffffffu);
}

std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr)) return {};
    return hex(digest, length);
}

}  // namespace service
