#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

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

TEST(CommandLine, ASaltFileMustBeASmallRegularFile) {
    servicetest::TempDir dir;
    std::ofstream(dir.file("salt.txt")) << "Abcdef123456\n";
    std::ofstream(dir.file("large.txt")) << std::string(5000, 'A');
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    EXPECT_EQ(parseCommandLine({"--salt-file", dir.file("salt.txt")}).config.settings.checksumSalt,
              "Abcdef123456");
    for (const std::string& path :
         {std::string("/dev/zero"), dir.file("fifo"), dir.path(), dir.file("large.txt")}) {
        const CommandLine line = parseCommandLine({"--salt-file", path});
        EXPECT_EQ(line.error, "the salt file '" + path + "' must be a small regular file") << path;
    }
}

// The stand-alone service was open to every network by default.
TEST(CommandLine, ListensOnThisMachineOnlyUnlessAnAddressIsGiven) {
    EXPECT_EQ(parseCommandLine({}).config.bindAddress, "127.0.0.1");
    EXPECT_EQ(parseCommandLine({"--bind", "0.0.0.0"}).config.bindAddress, "0.0.0.0");
    EXPECT_EQ(parseCommandLine({"--bind=::"}).config.bindAddress, "::");
}

TEST(CommandLine, ConnectionLimitsAreSettings) {
    const ConnectionLimits defaults = parseCommandLine({}).config.connections;
    EXPECT_EQ(defaults.headTime, std::chrono::seconds(10));
    EXPECT_EQ(defaults.maxConnections, 512);
    EXPECT_EQ(defaults.maxPerAddress, 32);
    const CommandLine given = parseCommandLine(
        {"--request-timeout", "3", "--max-connections=100", "--max-connections-per-address", "4"});
    EXPECT_EQ(given.error, "");
    EXPECT_EQ(given.config.connections.headTime, std::chrono::seconds(3));
    EXPECT_EQ(given.config.connections.bodyTime, std::chrono::seconds(3));
    EXPECT_EQ(given.config.connections.maxConnections, 100);
    EXPECT_EQ(given.config.connections.maxPerAddress, 4);
    for (const std::vector<std::string>& refused : {std::vector<std::string>{"--request-timeout", "0"},
                                                    {"--request-timeout", "1.5"},
                                                    {"--max-connections", "-1"},
                                                    {"--max-connections-per-address", "many"}}) {
        EXPECT_NE(parseCommandLine(refused).error.find(refused[0] + " wants a number"), std::string::npos)
            << refused[0] << " " << refused[1];
    }
}

TEST(CommandLine, TheDatabaseConnectionPoolIsBounded) {
    EXPECT_EQ(parseCommandLine({}).config.storeOptions.connections, 4);
    const CommandLine given = parseCommandLine({"--db", "postgresql://ovi@db/ovi", "--db-connections=12"});
    EXPECT_EQ(given.error, "");
    EXPECT_EQ(given.config.databasePath, "postgresql://ovi@db/ovi");
    EXPECT_EQ(given.config.storeOptions.connections, 12);
    for (const char* refused : {"0", "101", "four", ""}) {
        const std::string error = parseCommandLine({"--db-connections", refused}).error;
        EXPECT_NE(error.find("--db-connections wants a number"), std::string::npos) << refused;
    }
}

// A libpq string that began with no connection key became a SQLite file of that name, the
// password in its name and in the log; two such instances each granted a device its bonus.
TEST(CommandLine, ADatabaseThatCouldBeEitherKindIsRefusedAndNoMessageHoldsItsPassword) {
    servicetest::TempDir dir;
    EXPECT_EQ(parseCommandLine({"--db", "password=Secret1 user=ovi dbname=ovi"}).config.databasePath,
              "password=Secret1 user=ovi dbname=ovi");
    EXPECT_EQ(parseCommandLine({"--db", dir.file("service.db")}).config.databasePath, dir.file("service.db"));
    const struct {
        std::vector<std::string> args;
        std::string error;
    } refused[] = {
        {{"--db", "data/host=x.db"}, "--db: 'data/host=x.db' holds '='"},
        {{"--db=file:service.db"}, "--db: 'file:service.db' is a URL of no kind"},
        {{"--db", "postgresql://u:Secret1@ss/w:rd@host/db"}, "--db: 'postgresql://u:***@host/db'"},
        {{"--db", "user=ovi password=Secret1 x"}, "--db: 'user=ovi password=***' holds '='"},
        {{"--db", ""}, "--db: an empty name"},
        {{"postgresql://ovi:Secret1@db/ovi"}, "unknown option 'postgresql://ovi:***@db/ovi'"},
        {{"--dbb=password=Secret1"}, "unknown option '--dbb'"},
    };
    for (const auto& c : refused) {
        const std::string error = parseCommandLine(c.args).error;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.args.back() << ": " << error;
        EXPECT_EQ(error.find("Secret1"), std::string::npos) << error;
    }

    // A connection string that is a file's name here too.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    std::ofstream("dbname=ovi password=Secret1") << "";
    const std::string both = parseCommandLine({"--db", "dbname=ovi password=Secret1"}).error;
    std::filesystem::current_path(before);
    EXPECT_EQ(
        both,
        "--db: 'dbname=ovi password=***' is both a PostgreSQL connection string and a file's name here: "
        "give the file as ./NAME, or move it away");
}

TEST(CommandLine, TheWaitForALockedFileIsASetting) {
    EXPECT_EQ(parseCommandLine({}).config.storeOptions.lockWait, std::chrono::milliseconds(5000));
    EXPECT_EQ(parseCommandLine({"--db-lock-wait", "100"}).config.storeOptions.lockWait,
              std::chrono::milliseconds(100));
    for (const char* refused : {"-1", "60001", "soon"}) {
        const std::string error = parseCommandLine({"--db-lock-wait", refused}).error;
        EXPECT_NE(error.find("--db-lock-wait wants milliseconds"), std::string::npos) << refused;
    }
}

// One verifier beside SQLite unless told otherwise, none beside PostgreSQL; the game is the one
// beside the service unless named.
TEST(CommandLine, VerifiersDependOnTheDatabase) {
    const CommandLine sqlite = parseCommandLine({"--verifier", "/bin/true"});
    EXPECT_EQ(sqlite.error, "");
    EXPECT_EQ(sqlite.config.verifiers.workers, 1);
    const std::string postgres = "postgresql://ovivolley@/boards?host=/tmp";
    EXPECT_EQ(parseCommandLine({"--db", postgres, "--verifier", "/bin/true"}).config.verifiers.workers, 0);
    EXPECT_EQ(parseCommandLine({"--db", postgres, "--verifiers", "4", "--verifier", "/bin/true"})
                  .config.verifiers.workers,
              4);
    const CommandLine only = parseCommandLine({"--db", postgres, "--verify-only", "--verifier", "/bin/true"});
    EXPECT_TRUE(only.config.verifyOnly);
    EXPECT_EQ(only.config.verifiers.workers, 1);
    EXPECT_EQ(parseCommandLine({"--rules", "1,3"}).config.leaderboard.rulesVersions,
              (std::set<int64_t>{1, 3}));
    const struct {
        std::vector<std::string> args;
        std::string error;
    } refused[] = {
        {{"--verifiers", "2", "--verifier", "/bin/true"}, "SQLite takes one verifier"},
        {{"--verify-only", "--verifiers", "0"}, "--verify-only wants at least one verifier"},
        {{"--rules", "1,x"}, "--rules wants rules versions"},
        {{"--verifier-memory", "-1"}, "--verifier-memory wants megabytes"},
        {{"--ticket-secret-file="}, "--ticket-secret-file wants a non-empty value"},
    };
    for (const auto& c : refused) {
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_NE(line.error.find(c.error), std::string::npos) << c.args.front() << ": " << line.error;
    }
}

}  // namespace
}  // namespace service
