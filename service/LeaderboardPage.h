#pragma once

#include <string>
#include <vector>

#include "service/LeaderboardRecords.h"

namespace service {

// The plain page of both boards (Classic first); with `watchLinks`, each entry links to the
// browser edition replaying its game. Every text from the database is escaped.
std::string leaderboardPageHtml(const std::vector<BoardPage>& boards, bool watchLinks);

// Text made safe inside HTML elements and quoted attributes.
std::string htmlEscaped(const std::string& text);

}  // namespace service
