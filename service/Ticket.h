#pragma once

#include <optional>
#include <string>

#include "service/LeaderboardRecords.h"

namespace service {

// A ticket's text: base64url(payload) "." base64url(HMAC-SHA256(secret, payload)), where the
// payload is compact JSON of the record. Clients keep it as an opaque text.
std::string signTicket(const std::string& secret, const TicketRecord& ticket);
// The record a ticket was signed with; nullopt when the text is malformed, too long, or its
// signature is not this secret's (compared in constant time).
std::optional<TicketRecord> readTicket(const std::string& secret, const std::string& text);

// A new random ticket id (hex) and seed in [0, 2^31); "" / -1 when the system has no randomness.
std::string newTicketId();
int64_t newSeed();

// Hex SHA-256, for tokens and replays alike.
std::string sha256Hex(const std::string& bytes);

}  // namespace service
