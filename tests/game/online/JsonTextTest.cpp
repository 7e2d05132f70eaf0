/*
 * Checks that the JSON parser turns bad input into a plain false with a reason, and that comments
 * in good input do not reach the writer. Small builders produce the deeply nested texts.
 */
#include <gtest/gtest.h>
#include <json/writer.h>

#include <string>

#include "game/online/JsonText.h"

namespace {

std::string nestedArrays(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// A depth of 2 gives {"a":{"a":1}}.
std::string nestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"a\":";
    return text + "1" + std::string(depth, '}');
}

TEST(JsonText, EveryFailureIsAFalseWithAOneLineReasonAndLeavesTheRootAlone) {
    struct Case {
        const char* what;
        std::string text;
        bool parses;
        std::string reason = "";  // empty: any
    };
    const std::vector<Case> cases = {
        {"an object", R"({"a": [1, 2]})", true},
        {"nesting at the limit", nestedArrays(JsonText::kMaxDepth - 1), true},
        {"nesting past the limit", nestedArrays(JsonText::kMaxDepth + 1), false,
         "nested deeper than 256 levels"},
        {"nesting past the library's own limit", nestedArrays(100000), false,
         "nested deeper than 256 levels"},
        {"nested objects", nestedObjects(5000), false, "nested deeper than 256 levels"},
        {"cut short", R"({"a": [1, )", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A recognisable value goes in first, so a parse that clears or half fills the root before
        // failing is caught.
        Json::Value root = "kept";
        std::string reason;
        EXPECT_EQ(JsonText::parse(c.text, root, reason), c.parses);
        if (c.parses) continue;
        EXPECT_EQ(root, Json::Value("kept"));
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
        if (!c.reason.empty()) {
            EXPECT_EQ(reason, c.reason);
        }
    }
}

TEST(JsonText, CommentsAreReadPastAndNeverWrittenBackOut) {
    // A "//" comment ended by a lone CR once came back out of the writer and hid the rest.
    for (const std::string text : {"{\"a\": //\r{\"b\": 1}}", "{\"a\": /* note */ {\"b\": 1}} // end"}) {
        SCOPED_TRACE(text);
        Json::Value root;
        std::string reason;
        ASSERT_TRUE(JsonText::parse(text, root, reason)) << reason;
        Json::StreamWriterBuilder writer;
        // Empty indentation puts the output on one line, where a surviving "//" comment would
        // swallow what follows it. The inner value is written because the comment stands right
        // before it.
        writer["indentation"] = "";
        const std::string written = Json::writeString(writer, root["a"]);
        EXPECT_EQ(written, "{\"b\":1}");
    }
}

}  // namespace
