#pragma once

#include <json/value.h>

#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/online/CJsonSerializer.h"

namespace fuzz {

// One JSON text through CJsonSerializer::Deserialize into a fresh Record, then `use` on what it
// read (the getters and whatever the game builds from them). A text that does not parse must
// leave the record as it was made: `sameAsNew` compares it with a new one.
template <class Record, class Use, class SameAsNew>
int deserializeRecord(const uint8_t* data, size_t size, Use use, SameAsNew sameAsNew) {
    const std::string text = textOf(data, size);
    Record record;
    const bool parsed = CJsonSerializer::Deserialize(&record, text);
    Json::Value root;
    require(parsed == CJsonSerializer::Parse(text, root));
    if (!parsed) require(sameAsNew(record, Record()));
    use(record);
    return 0;
}

}  // namespace fuzz
