/*
 * Writes analytics events and reads the log file back, once through NativeHelper with a host
 * running and once through Analytics directly. The helpers split the file into lines and parse
 * each on its own, so every event must be a complete JSON text on a single line. The tests also
 * fix that a second run appends to the log and that a full log is moved aside.
 */
#include <json/json.h>

#include <fstream>
#include <sstream>

#include "HostTestSupport.h"
#include "desktop/host/Analytics.h"
#include "desktop/host/DataFiles.h"

namespace desktop::testing {
namespace {

// A file that cannot be opened gives an empty list, so a missing log shows up as a wrong count.
std::vector<std::string> linesOf(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Strict mode refuses things that jsoncpp otherwise lets pass, such as comments. newCharReader
// hands over ownership, hence the unique_ptr.
Json::Value parseStrictly(const std::string& line) {
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    EXPECT_TRUE(reader->parse(line.data(), line.data() + line.size(), &root, &errors))
        << line << ": " << errors;
    return root;
}

TEST_F(HostTest, EachAnalyticsEventIsOneValidJsonLineAppended) {
    struct Case {
        std::string event, item;
        long value;
        std::string expectedEvent;
    };
    // The newline in the third event must be escaped, or it would split the entry in two, and
    // 9000000000 does not fit in 32 bits. In the last row 0xFF and 0xFE can never occur in UTF-8,
    // so each becomes one U+FFFD, the bytes EF BF BD.
    const std::vector<Case> cases = {
        {"btnClick", "btnPlay", 1, "btnClick"},
        {"score_classic_easy", "endlessScore", -1, "score_classic_easy"},
        {"quote\"back\\slash\nnewline", "tab\t", 9000000000L, "quote\"back\\slash\nnewline"},
        {"bad\xff\xfeutf8 tiếng Việt", "", 0, "bad\xEF\xBF\xBD\xEF\xBF\xBDutf8 tiếng Việt"},
    };
    startHost();
    for (const Case& c : cases)
        NativeHelper::logFirebaseAnalyticsEvent(c.event.c_str(), c.item.c_str(), c.value);
    startHost();  // a later run appends to the same log
    NativeHelper::logFirebaseAnalyticsEvent("again", "x", 2);

    const std::vector<std::string> lines = linesOf(dataFile(DesktopHost::kAnalyticsFile));
    ASSERT_EQ(lines.size(), cases.size() + 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Json::Value entry = parseStrictly(lines[i]);
        EXPECT_EQ(entry["event"].asString(), cases[i].expectedEvent);
        EXPECT_EQ(entry["item"].asString(), toValidUtf8(cases[i].item));
        EXPECT_EQ(entry["value"].asInt64(), cases[i].value);
        EXPECT_EQ(entry["time"].asString().rfind("2026-01-01T00:00:00.", 0), 0u);  // the simulated clock
    }
    EXPECT_EQ(parseStrictly(lines.back())["event"].asString(), "again");
}

TEST_F(HostTest, AFullAnalyticsLogMovesAsideAndStartsAnew) {
    std::filesystem::create_directories(config.dataDir);
    const std::string path = dataFile(DesktopHost::kAnalyticsFile);
    // Exactly kMaxBytes already counts as full. The temporary stream closes at the end of the
    // statement, so the bytes are in the file before Analytics opens it.
    std::ofstream(path) << std::string(Analytics::kMaxBytes, 'x');
    Analytics analytics(path);
    ASSERT_TRUE(analytics.log("e", "i", 1));
    EXPECT_EQ(std::filesystem::file_size(path + ".1"), static_cast<uintmax_t>(Analytics::kMaxBytes));
    EXPECT_EQ(linesOf(path).size(), 1u);
}

}  // namespace
}  // namespace desktop::testing
