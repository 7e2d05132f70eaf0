/*
 * Feeds literal text to parsePlist and to the parsers for geometry strings, with no fixture and no
 * files. An accepted document becomes a tree of values, read through typed accessors that give
 * null when the value is of another kind. Refused input gives nullopt, and parsePlist also fills
 * in a message if the caller passes a string for it.
 */
#include <gtest/gtest.h>

#include "engine/resource/Plist.h"

namespace engine {
namespace {

TEST(PlistTest, ReadsEveryValueKindWithKeysInOrder) {
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//x//DTD PLIST 1.0//EN" "x.dtd">
<plist version="1.0"><dict>
  <key>zeta</key><string>a &lt;b&gt; &amp; ü</string>
  <key>alpha</key><integer>-9000000000</integer>
  <key>mid</key><real>2.5e-1</real>
  <key>yes</key><true/>
  <key>no</key><false/>
  <key>list</key><array><integer>1</integer><array/><dict/></array>
  <key>blob</key><data>
    Zm9v
    YmFy
  </data>
  <key>blank</key><string>  </string>
  <key>empty</key><string/>
</dict></plist>)";
    std::string error;
    std::optional<PlistValue> value = parsePlist(xml, &error);
    ASSERT_TRUE(value) << error;
    const PlistDict* dict = value->asDict();
    ASSERT_TRUE(dict);
    ASSERT_EQ(dict->size(), 9u);
    // Document order is kept; sorted keys would put "alpha" first.
    EXPECT_EQ(dict->keyAt(0), "zeta");
    EXPECT_EQ(dict->keyAt(1), "alpha");
    EXPECT_EQ(*dict->find("zeta")->asString(), "a <b> & ü");
    // Beyond the 32-bit range, so integers have to be held in 64 bits.
    EXPECT_EQ(*dict->find("alpha")->asInteger(), -9000000000LL);
    EXPECT_DOUBLE_EQ(*dict->find("mid")->asReal(), 0.25);
    // asNumber takes an integer as well and gives it as floating point, exact at this size.
    EXPECT_EQ(dict->find("alpha")->asNumber(), -9e9);
    EXPECT_TRUE(*dict->find("yes")->asBool());
    EXPECT_FALSE(*dict->find("no")->asBool());
    const PlistArray* list = dict->find("list")->asArray();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    // The first half guards the second: a value of another kind gives null, which must not be
    // dereferenced.
    EXPECT_TRUE((*list)[1].asArray() && (*list)[1].asArray()->empty());
    EXPECT_TRUE((*list)[2].asDict() && (*list)[2].asDict()->empty());
    // The base64 text is spread over indented lines, so blanks and line breaks inside it have to
    // be skipped.
    EXPECT_EQ(dict->find("blob")->asData()->bytes, "foobar");
    // A parser that drops text made only of blanks would return an empty string here.
    EXPECT_EQ(*dict->find("blank")->asString(), "  ");
    EXPECT_EQ(*dict->find("empty")->asString(), "");
    EXPECT_EQ(dict->find("missing"), nullptr);
    // Kinds are not converted: a string asked for as an integer gives null.
    EXPECT_EQ(dict->find("zeta")->asInteger(), nullptr);
}

TEST(PlistTest, MalformedDocumentsAreRefusedWithAMessage) {
    struct Case {
        const char* name;
        std::string xml;
    };
    // The first two are not well-formed XML, the next ones have the wrong structure, and the later
    // ones carry bad content. The overflow case has 20 digits, while the largest 64-bit integer
    // has 19.
    const Case cases[] = {
        {"not xml", "this is not xml"},
        {"truncated", "<plist><dict><key>a</key><string>b</string>"},
        {"other root", "<dict><key>a</key><true/></dict>"},
        {"empty plist", "<plist></plist>"},
        {"two values", "<plist><true/><false/></plist>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without key", "<plist><dict><string>a</string></dict></plist>"},
        {"duplicate key", "<plist><dict><key>a</key><true/><key>a</key><false/></dict></plist>"},
        {"stray text in dict", "<plist><dict>text<key>a</key><true/></dict></plist>"},
        {"unknown element", "<plist><banana/></plist>"},
        {"bad integer", "<plist><integer>12abc</integer></plist>"},
        {"fraction as integer", "<plist><integer>1.5</integer></plist>"},
        {"integer overflow", "<plist><integer>99999999999999999999</integer></plist>"},
        {"bad real", "<plist><real>one</real></plist>"},
        {"content in true", "<plist><true>yes</true></plist>"},
        {"bad base64", "<plist><data>Zm9v!</data></plist>"},
        {"nested too deep", std::string("<plist>") +
                                [] {
                                    std::string open, close;
                                    // Opening and closing tags stay balanced, so the document is
                                    // well-formed and only its depth of 5000 can get it refused.
                                    // Unlimited recursion could exhaust the stack.
                                    for (int i = 0; i < 5000; ++i) open += "<array>", close += "</array>";
                                    return open + close;
                                }() +
                                "</plist>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared anew for each case, so a message left by the previous one cannot pass the
        // check.
        std::string error;
        EXPECT_EQ(parsePlist(c.xml, &error), std::nullopt);
        EXPECT_FALSE(error.empty());
        // The message is optional, so the parser must not write through a null pointer.
        EXPECT_EQ(parsePlist(c.xml, nullptr), std::nullopt);
    }
}

TEST(PlistTest, GeometryStrings) {
    EXPECT_EQ(parsePlistPoint("{3,-4.5}"), Vec2(3, -4.5f));
    // Blanks are allowed around braces and numbers, and the next line shows that a leading plus is
    // too.
    EXPECT_EQ(parsePlistPoint(" { 3 , 4 } "), Vec2(3, 4));
    EXPECT_EQ(parsePlistSize("{+10,20}"), Size(10, 20));
    EXPECT_EQ(parsePlistRect("{{1,2},{30,40}}"), Rect(1, 2, 30, 40));
    EXPECT_EQ(parsePlistRect("{ {1, 2}, {30, 40} }"), Rect(1, 2, 30, 40));

    // The last three are texts that common number parsers accept, but a coordinate must be finite:
    // 1e99 fits a double and is far beyond the range of float.
    for (const char* bad : {"", "{}", "{1}", "{1,2", "1,2", "{1,2}x", "{1,2,3}", "{a,b}", "{1;2}", "{nan,1}",
                            "{inf,1}", "{1e99,1}"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(parsePlistPoint(bad), std::nullopt);
    }
    // A rect needs two inner pairs, a comma between them and exactly one closing outer brace; each
    // text breaks one of these rules.
    for (const char* bad :
         {"{1,2}", "{{1,2},{3,4}", "{{1,2},{3,4}}}", "{{1,2}{3,4}}", "{{1,2},{3}}", "{{1,2},3,4}"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(parsePlistRect(bad), std::nullopt);
    }
}

}  // namespace
}  // namespace engine
