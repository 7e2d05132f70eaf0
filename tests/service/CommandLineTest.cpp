#include <gtest/gtest.h>

#include <fstream>

#include "ServiceTestSupport.h"
#include "service/CommandLine.h"

namespace service {
namespace {

TEST(CommandLine, AWebRootMustBeAnExistingDirectory) {
    servicetest::TempDir dir;
    std::ofstream(dir.file("page.html")) << "<p>";
    EXPECT_EQ(parseCommandLine({}).config.webRoot, "");
    const CommandLine given = parseCommandLine({"--web-root", dir.path()});
    EXPECT_EQ(given.error, "");
    EXPECT_EQ(given.config.webRoot, dir.path());

    const struct {
        std::vector<std::string> args;
        std::string error;
    } refused[] = {
        {{"--web-root", dir.file("missing")}, "the directory '" + dir.file("missing") + "' does not exist"},
        {{"--web-root=" + dir.file("page.html")}, "'" + dir.file("page.html") + "' is not a directory"},
        {{"--web-root="}, "--web-root wants a non-empty value"},
        {{"--web-root"}, "--web-root needs a value"},
    };
    for (const auto& c : refused) {
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_NE(line.error.find(c.error), std::string::npos) << c.args.back() << ": " << line.error;
    }
}

}  // namespace
}  // namespace service
