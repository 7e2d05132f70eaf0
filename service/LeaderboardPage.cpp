/*
 * Builds the page as one string: a fixed head, then a heading and table for each board in the
 * order the caller passes them, then the closing tags. Player names pass through htmlEscaped on
 * their way in; the other values put in are numbers or fixed words. Nothing is kept between calls.
 */
#include "service/LeaderboardPage.h"

namespace service {
namespace {

// Slot 0 is blank so that skills 1 to 3 index the array directly.
const char* const kSkills[] = {"", "Easy", "Normal", "Hard"};

// The range test comes before the lookup, so an unknown skill gives an empty cell, not a read past
// the array.
std::string skillName(int skill) {
    return skill >= 1 && skill <= 3 ? kSkills[skill] : "";
}

// Time Trial milliseconds as minutes, seconds and hundredths.
std::string timeText(int64_t milliseconds) {
    // Divides without rounding: 61059 ms is 6105 hundredths and 61 seconds, shown as "1:01.05"
    // after padding.
    const int64_t hundredths = milliseconds / 10;
    const int64_t seconds = hundredths / 100;
    const std::string hh = std::to_string(hundredths % 100), ss = std::to_string(seconds % 60);
    return std::to_string(seconds / 60) + ":" + (ss.size() < 2 ? "0" : "") + ss + "." +
           (hh.size() < 2 ? "0" : "") + hh;
}

std::string boardTable(const BoardPage& page, bool watchLinks) {
    const bool timed = page.board == 1;
    std::string html = std::string("<h2>") + (timed ? "Time Trial" : "Classic") + "</h2>\n";
    // Returns before the table opens, so an empty board keeps its heading.
    if (page.entries.empty()) return html + "<p>No games yet.</p>\n";
    html += std::string("<table>\n<tr><th>Rank</th><th>Name</th><th>") + (timed ? "Time" : "Score") +
            "</th><th>Skill</th>" + (watchLinks ? "<th></th>" : "") + "</tr>\n";
    for (const BoardEntry& entry : page.entries) {
        html += "<tr><td>" + std::to_string(entry.rank) + "</td><td>" + htmlEscaped(entry.name) +
                "</td><td>" + (timed ? timeText(entry.score) : std::to_string(entry.score)) + "</td><td>" +
                skillName(entry.skill) + "</td>";
        // The header row tests the same flag, which keeps the column counts equal.
        if (watchLinks)
            html += "<td><a href=\"/?replay=/replays/" + std::to_string(entry.replay) + "\">Watch</a></td>";
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

}  // namespace

// Works in one pass over the input, so the '&' of an entity just written is not escaped again.
std::string htmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string leaderboardPageHtml(const std::vector<BoardPage>& boards, bool watchLinks) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Ovivolley leaderboards</title>\n<style>body{font-family:sans-serif;margin:2em}"
        "table{border-collapse:collapse}td,th{padding:.2em .8em;text-align:left}"
        "tr:nth-child(even){background:#f2f2f2}</style>\n</head>\n<body>\n<h1>Ovivolley leaderboards</h1>\n"
        "<p>Every game here was replayed by the service before it was ranked.</p>\n";
    for (const BoardPage& page : boards) html += boardTable(page, watchLinks);
    return html + "</body>\n</html>\n";
}

}  // namespace service
