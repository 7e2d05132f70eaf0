/*
 * Hands argument lists, without a program name, to parseOptions and judges the ParseResult. A list
 * that should parse is checked through result.options, one that should fail through a fragment of
 * result.error, so ok() is tested before either is relied on. The cases sit in tables, and a trace
 * or a failure message names the one that went wrong. Service addresses have tables of their own,
 * and the last test compares the help text with a list of names kept here by hand.
 */
#include <gtest/gtest.h>

#include <functional>

#include "desktop/driver/Options.h"

namespace driver {
namespace {

// Pairs an argument list with the expectations on its result. The check looks at just the fields
// its case is about, so a changed default elsewhere does not break it.
struct GoodCase {
    std::vector<std::string> args;
    std::function<void(const Options&)> check;
};

TEST(Options, GoodCommandLines) {
    // The two empty lists pin the defaults: no headless run, no seed, no start scene, and the log
    // level warn.
    const std::vector<GoodCase> cases = {
        {{},
         [](const Options& o) {
             EXPECT_FALSE(o.headless);
             EXPECT_FALSE(o.seed);
             EXPECT_TRUE(o.start.empty());
         }},
        {{"--headless", "--script", "s.txt"},
         [](const Options& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.scriptFile, "s.txt");
         }},
        {{"--headless", "--frames", "120"}, [](const Options& o) { EXPECT_EQ(o.frames, 120); }},
        {{"--seed", "-42"}, [](const Options& o) { EXPECT_EQ(o.seed, -42); }},
        {{"--seed=9", "--screen=768x1024"},
         [](const Options& o) {
             // This list joins each value to its option with an equals sign, while the -42 above
             // comes as an argument of its own; both forms must parse. The screen value splits at
             // the x, 768 to the width and 1024 to the height.
             EXPECT_EQ(o.seed, 9);
             EXPECT_EQ(o.screenWidth, 768);
             EXPECT_EQ(o.screenHeight, 1024);
         }},
        {{"--start", "placeholder", "--tree", "--autoplay"},
         [](const Options& o) {
             EXPECT_EQ(o.start, "placeholder");
             EXPECT_TRUE(o.tree);
             EXPECT_TRUE(o.autoplay);
         }},
        {{"--service", "https://127.0.0.1:8443/api"},
         [](const Options& o) { EXPECT_EQ(o.serviceUrl, "https://127.0.0.1:8443/api"); }},
        {{"--no-service", "--data-dir", "/tmp/d", "--resources", "/r"},
         [](const Options& o) {
             EXPECT_TRUE(o.noService);
             EXPECT_EQ(o.dataDir, "/tmp/d");
             EXPECT_EQ(o.resourcesDir, "/r");
         }},
        // --help wins over whatever follows, even a bad option.
        {{"--help", "--bogus"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
        {{"--frames", "5", "--version"}, [](const Options& o) { EXPECT_TRUE(o.version); }},
        {{}, [](const Options& o) { EXPECT_EQ(o.logLevel, "warn"); }},
        {{"--log-level", "debug"}, [](const Options& o) { EXPECT_EQ(o.logLevel, "debug"); }},
        {{"--headless", "--replay", "r.txt", "--verify", "--max-frames", "600"},
         [](const Options& o) {
             EXPECT_EQ(o.replayFile, "r.txt");
             EXPECT_TRUE(o.verify);
             EXPECT_EQ(o.maxFrames, 600);
         }},
        {{"--headless", "--frames", "9", "--record", "o.txt"},
         [](const Options& o) { EXPECT_EQ(o.recordFile, "o.txt"); }},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const ParseResult result = parseOptions(c.args);
        // An assertion, not an expectation: after a failed parse the options mean nothing, so the
        // check must not run on them.
        ASSERT_TRUE(result.ok()) << result.error;
        c.check(result.options);
    }
}

// Covers three kinds of refusal: a single option that is unknown or lacks its value, a value out
// of form or range, and options that parse one by one but do not go together, such as --replay
// with --seed.
TEST(Options, BadCommandLinesSayWhatIsWrong) {
    // Limits are tried from both sides: a screen side of 0 and one of 5000 both break the range 1
    // to 4096. The seed made of nines holds digits only, yet is too large for 64 bits, so it must
    // be refused and not wrapped or clamped.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"extra"}, "unknown option 'extra'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "12abc"}, "--seed wants a whole number"},
        {{"--seed", "99999999999999999999"}, "--seed wants a whole number"},
        {{"--frames", "0", "--headless"}, "--frames wants a whole number from 1"},
        {{"--frames", "-3"}, "--frames wants"},
        {{"--screen", "768"}, "--screen wants WIDTHxHEIGHT"},
        {{"--screen", "0x1024"}, "each side 1 to 4096"},
        {{"--screen", "768x"}, "--screen wants"},
        {{"--screen", "5000x5000"}, "each side 1 to 4096"},
        {{"--screen", "768x1024x2"}, "--screen wants"},
        {{"--start", "nowhere"}, "unknown scene 'nowhere'; known: placeholder"},
        {{"--start", "placeholder:3"}, "placeholder takes no argument"},
        {{"--service", "ftp://x"}, "http:// or https://"},
        {{"--service", "https://a", "--no-service"}, "exclude each other"},
        {{"--headless"}, "--headless needs --script FILE, --frames N or --games N"},
        {{"--games", "3"}, "add --autoplay"},
        {{"--autoplay", "--bot-frames", "0"}, "--bot-frames wants a whole number from 1"},
        {{"--tree=yes"}, "--tree takes no value"},
        {{"--data-dir", ""}, "--data-dir wants a non-empty value"},
        {{"--script"}, "--script needs a value"},
        {{"--log-level", "loud"}, "--log-level wants error, warn, info or debug, not 'loud'"},
        {{"--verify"}, "--verify judges a replay headless"},
        {{"--replay", "r.txt", "--verify"}, "--verify judges a replay headless"},
        {{"--headless", "--replay", "r.txt"}, "--headless --replay needs --verify"},
        {{"--replay", "r.txt", "--autoplay"}, "--replay plays a recorded game"},
        {{"--replay", "r.txt", "--seed", "3"}, "--replay plays a recorded game"},
        {{"--replay", "r.txt", "--record", "o.txt"}, "--replay plays a recorded game"},
        {{"--headless", "--frames", "9", "--max-frames", "9"}, "--max-frames is for --replay"},
        {{"--headless", "--replay", "r.txt", "--verify", "--max-frames", "0"},
         "--max-frames wants a whole number"},
        {{"--record", ""}, "--record wants a non-empty value"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const ParseResult result = parseOptions(args);
        ASSERT_FALSE(result.ok());
        // The wanted text may stand anywhere in the error, so the words around it can change
        // without touching the table.
        EXPECT_NE(result.error.find(message), std::string::npos) << result.error;
    }
}

TEST(Options, ServiceUrlsAreParsedWhole) {
    // Accepted forms include a scheme in capitals, a bracketed IPv6 address with and without a
    // port, a host with a final dot, a percent escape in the path, and the port limits 1 and
    // 65535.
    for (const char* url : {"http://127.0.0.1:8080", "https://example.org", "HTTPS://Example.ORG:443/api/v1/",
                            "http://[::1]:9000/x", "http://[2001:db8::7]", "https://a-b.example.org./p%20q",
                            "http://localhost:1", "http://localhost:65535/"}) {
        const ParseResult result = parseOptions({"--service", url});
        EXPECT_TRUE(result.ok()) << url << ": " << result.error;
        EXPECT_EQ(result.options.serviceUrl, url);
    }
    // Each address must fail for its own reason. Ports 0 and 65536 lie one step outside the
    // accepted range. A second colon outside brackets gives the same message for ::1 and for
    // host:80:80, but user:pw@host must be reported as naming a user, not as a bad port.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"http://[::1", "lacks the closing ']'"},
        {"http://[::1]x", "lacks the closing ']'"},
        {"http://[:::1]", "IPv6 address is not valid"},
        {"http://[fe80::1%25eth0]", "IPv6 address is not valid"},
        {"http://::1/", "not in [ ]"},
        {"http://", "names no host"},
        {"https:///api", "names no host"},
        {"http://:8080", "names no host"},
        {"http://host:0", "port is not from 1 to 65535"},
        {"http://host:65536", "port is not from 1 to 65535"},
        {"http://host:", "port is not from 1 to 65535"},
        {"http://host:+80", "port is not from 1 to 65535"},
        {"http://host:80:80", "not in [ ]"},
        {"http://user:pw@host/", "names a user"},
        {"http://999.1.1.1/", "no valid name or address"},
        {"http://-bad.example/", "no valid name or address"},
        {"http://exa mple.org/", "no valid name or address"},
        {"http://a..b/", "no valid name or address"},
        {"http://host/a b", "path holds characters"},
        {"http://host/%zz", "path holds characters"},
        {"http://host/\x1b[2J", "path holds characters"},
        {"http://host/api?x=1", "query or fragment"},
        {"http://host/#top", "query or fragment"},
        {"ftp://host/", "not http:// or https://"},
        {"http:/host", "not http:// or https://"},
    };
    for (const auto& [url, why] : bad) {
        const ParseResult result = parseOptions({"--service", url});
        ASSERT_FALSE(result.ok()) << url;
        EXPECT_NE(result.error.find(why), std::string::npos) << url << ": " << result.error;
    }
}

// Nothing here derives the names from the parser, so a new option is covered only once it is added
// to this list too. The last entry is a scene name for --start, not an option.
TEST(Options, HelpNamesEveryOption) {
    const std::string help = usageText();
    for (const char* option :
         {"--headless",   "--script",    "--seed",      "--data-dir",   "--screen", "--start",
          "--frames",     "--autoplay",  "--games",     "--bot-frames", "--tree",   "--service",
          "--no-service", "--resources", "--log-level", "--replay",     "--verify", "--max-frames",
          "--record",     "--help",      "--version",   "placeholder"}) {
        // A plain search is enough because no listed option is part of another: --max-frames, for
        // one, does not contain --frames, as a single dash comes before its last word.
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace driver
