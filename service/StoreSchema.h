#pragma once

#include <cstdint>
#include <string>

#include "service/Database.h"

// What the SQLite and the PostgreSQL schemas hold alike, written once so that both kinds of
// database start with the same questions and take the same steps.
namespace service {

// The questions a new database starts with: an INSERT both dialects read alike.
extern const char* const kSeedQuestions;
// Step 2: the day of a grant follows the zone a device was first seen in; devices already known
// keep the zone they last reported as theirs.
extern const char* const kFirstTimeZoneOfDevices;

// A column's value as a number or a text; a NULL or a value of the other kind reads as 0 or "".
int64_t asInteger(const Database::Value& value);
std::string asText(const Database::Value& value);

}  // namespace service
