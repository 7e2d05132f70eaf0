#include "service/StoreSchema.h"

namespace service {

const char* const kSeedQuestions = R"sql(
INSERT INTO questions (level, question, answers, correct) VALUES
    (1, 'How many eggs of one colour must touch to break?', '["Two","Three","Four","Five"]', 1),
    (1, 'What happens to eggs left without a hold on the grid?', '["They fall","They break","They turn into bombs","Nothing"]', 0),
    (2, 'Which period comes first?', '["Jurassic","Triassic","Cambrian","Cretaceous"]', 2),
    (2, 'What does hitting the Whirley pay?', '["Points","Gems","A new life","Nothing"]', 1),
    (3, 'Which period comes last?', '["Cretaceous","Jurassic","Triassic","Cambrian"]', 0),
    (3, 'How many scoring shots in a row set off the bolt?', '["Five","Seven","Nine","Twelve"]', 2);
)sql";

const char* const kFirstTimeZoneOfDevices = R"sql(
ALTER TABLE devices ADD COLUMN first_time_zone_minutes INTEGER;
UPDATE devices SET first_time_zone_minutes = time_zone_minutes;
)sql";

int64_t asInteger(const Database::Value& value) {
    const auto* number = std::get_if<int64_t>(&value);
    return number ? *number : 0;
}

std::string asText(const Database::Value& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

}  // namespace service
