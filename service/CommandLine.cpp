#include "service/CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

#include "service/BuildSalt.h"
#include "service/Checksum.h"
#include "service/DatabaseName.h"

namespace service {
namespace {

using Setter = std::function<std::string(CommandLine&, const std::string&)>;

struct OptionRule {
    const char* name;
    bool takesValue;
    Setter set;
};

std::optional<long> wholeNumber(const std::string& text, long min, long max) {
    if (text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno == ERANGE || *end != '\0' || value < min || value > max) return std::nullopt;
    return value;
}

std::string nonEmpty(const char* name, const std::string& value) {
    return value.empty() ? std::string(name) + " wants a non-empty value" : std::string();
}

// The salt's file holds the 12 characters, maybe with a line break; its content is never echoed.
std::string readSaltFile(CommandLine& line, const std::string& path) {
    // Checked first: a FIFO would block the start, /dev/zero would feed getline forever.
    std::error_code failed;
    if (!std::filesystem::is_regular_file(path, failed) || std::filesystem::file_size(path, failed) > 4096)
        return "the salt file '" + path + "' must be a small regular file";
    std::ifstream file(path);
    if (!file) return "cannot read the salt file '" + path + "'";
    std::string salt;
    std::getline(file, salt);
    if (!salt.empty() && salt.back() == '\r') salt.pop_back();
    if (!isValidSalt(salt)) return "the salt file '" + path + "' must hold 12 letters or digits";
    line.config.settings.checksumSalt = salt;
    line.config.saltFile = path;
    return {};
}

// A text that could name either a database server or a file is refused rather than guessed at:
// a guess gave a SQLite file named after a connection string, password and all.
std::string setDatabase(CommandLine& line, const std::string& database) {
    const DatabaseChoice choice = chooseDatabase(database);
    if (choice.kind == DatabaseKind::REFUSED) return "--db: " + choice.why;
    std::error_code failed;
    if (choice.kind == DatabaseKind::POSTGRES &&
        std::filesystem::symlink_status(database, failed).type() != std::filesystem::file_type::not_found) {
        return "--db: '" + maskedDatabaseName(database) +
               "' is both a PostgreSQL connection string and a file's name here: give the file as ./NAME, "
               "or move it away";
    }
    line.config.databasePath = database;
    return {};
}

// Checked here so that a mistyped folder stops the program at once rather than 404 every page.
std::string setWebRoot(CommandLine& line, const std::string& folder) {
    if (folder.empty()) return "--web-root wants a non-empty value";
    std::error_code failed;
    const std::filesystem::file_status status = std::filesystem::status(folder, failed);
    if (!std::filesystem::exists(status)) return "--web-root: the directory '" + folder + "' does not exist";
    if (!std::filesystem::is_directory(status)) return "--web-root: '" + folder + "' is not a directory";
    line.config.webRoot = folder;
    return {};
}

const std::vector<OptionRule>& optionTable() {
    static const std::vector<OptionRule> table = {
        {"--port", true,
         [](CommandLine& l, const std::string& v) {
             const auto port = wholeNumber(v, 0, 65535);
             if (!port) return "--port wants a number from 0 to 65535, not '" + v + "'";
             l.config.port = static_cast<int>(*port);
             return std::string();
         }},
        {"--bind", true,
         [](CommandLine& l, const std::string& v) {
             l.config.bindAddress = v;
             return nonEmpty("--bind", v);
         }},
        {"--db", true, setDatabase},
        {"--db-connections", true,
         [](CommandLine& l, const std::string& v) {
             const auto connections = wholeNumber(v, 1, 100);
             if (!connections) return "--db-connections wants a number from 1 to 100, not '" + v + "'";
             l.config.storeOptions.connections = static_cast<int>(*connections);
             return std::string();
         }},
        {"--db-lock-wait", true,
         [](CommandLine& l, const std::string& v) {
             const auto milliseconds = wholeNumber(v, 0, 60000);
             if (!milliseconds) return "--db-lock-wait wants milliseconds from 0 to 60000, not '" + v + "'";
             l.config.storeOptions.lockWait = std::chrono::milliseconds(*milliseconds);
             return std::string();
         }},
        {"--cert", true,
         [](CommandLine& l, const std::string& v) {
             l.config.certificatePath = v;
             return nonEmpty("--cert", v);
         }},
        {"--key", true,
         [](CommandLine& l, const std::string& v) {
             l.config.keyPath = v;
             return nonEmpty("--key", v);
         }},
        {"--reward", true,
         [](CommandLine& l, const std::string& v) {
             const auto reward = wholeNumber(v, 0, 1000000);
             if (!reward) return "--reward wants a number of gems from 0 to 1000000, not '" + v + "'";
             l.config.settings.dailyReward = static_cast<int>(*reward);
             return std::string();
         }},
        {"--bonus-message", true,
         [](CommandLine& l, const std::string& v) {
             l.config.settings.bonusMessage = v;
             return std::string();
         }},
        {"--install-link", true,
         [](CommandLine& l, const std::string& v) {
             l.config.settings.installLink = v;
             return nonEmpty("--install-link", v);
         }},
        {"--log-level", true,
         [](CommandLine& l, const std::string& v) {
             const auto level = parseLogLevel(v);
             if (!level) return "--log-level wants error, warn, info or debug, not '" + v + "'";
             l.config.logLevel = *level;
             return std::string();
         }},
        {"--log-file", true,
         [](CommandLine& l, const std::string& v) {
             l.config.logFile = v;
             return nonEmpty("--log-file", v);
         }},
        {"--plain-http", false,
         [](CommandLine& l, const std::string&) {
             l.config.plainHttp = true;
             return std::string();
         }},
        {"--request-timeout", true,
         [](CommandLine& l, const std::string& v) {
             const auto seconds = wholeNumber(v, 1, 3600);
             if (!seconds)
                 return "--request-timeout wants a number of seconds from 1 to 3600, not '" + v + "'";
             l.config.connections.headTime = l.config.connections.bodyTime = std::chrono::seconds(*seconds);
             return std::string();
         }},
        {"--max-connections", true,
         [](CommandLine& l, const std::string& v) {
             const auto count = wholeNumber(v, 1, 100000);
             if (!count) return "--max-connections wants a number from 1 to 100000, not '" + v + "'";
             l.config.connections.maxConnections = static_cast<int>(*count);
             return std::string();
         }},
        {"--max-connections-per-address", true,
         [](CommandLine& l, const std::string& v) {
             const auto count = wholeNumber(v, 1, 100000);
             if (!count)
                 return "--max-connections-per-address wants a number from 1 to 100000, not '" + v + "'";
             l.config.connections.maxPerAddress = static_cast<int>(*count);
             return std::string();
         }},
        {"--salt-file", true, readSaltFile},
        {"--ticket-secret-file", true,
         [](CommandLine& l, const std::string& v) {
             l.config.ticketSecretFile = v;
             return nonEmpty("--ticket-secret-file", v);
         }},
        {"--verifiers", true,
         [](CommandLine& l, const std::string& v) {
             const auto count = wholeNumber(v, 0, 256);
             if (!count) return "--verifiers wants a number from 0 to 256, not '" + v + "'";
             l.config.verifiers.workers = static_cast<int>(*count);
             l.verifiersGiven = true;
             return std::string();
         }},
        {"--verifier", true,
         [](CommandLine& l, const std::string& v) {
             l.config.verifiers.program = v;
             return nonEmpty("--verifier", v);
         }},
        {"--verify-only", false,
         [](CommandLine& l, const std::string&) {
             l.config.verifyOnly = true;
             return std::string();
         }},
        {"--verifier-timeout", true,
         [](CommandLine& l, const std::string& v) {
             const auto seconds = wholeNumber(v, 1, 3600);
             if (!seconds) return "--verifier-timeout wants seconds from 1 to 3600, not '" + v + "'";
             l.config.verifiers.caps.wallClock = std::chrono::seconds(*seconds);
             l.config.verifiers.caps.cpuSeconds = static_cast<int>(*seconds);
             return std::string();
         }},
        {"--verifier-memory", true,
         [](CommandLine& l, const std::string& v) {
             const auto megabytes = wholeNumber(v, 0, 1 << 20);
             if (!megabytes) return "--verifier-memory wants megabytes (0: no cap), not '" + v + "'";
             l.config.verifiers.caps.memoryBytes = static_cast<size_t>(*megabytes) << 20;
             return std::string();
         }},
        {"--game-time-slack", true,
         [](CommandLine& l, const std::string& v) {
             const auto seconds = wholeNumber(v, 0, 86400);
             if (!seconds) return "--game-time-slack wants seconds from 0 to 86400, not '" + v + "'";
             l.config.leaderboard.clockSlackSeconds = static_cast<int>(*seconds);
             return std::string();
         }},
        {"--rules", true,
         [](CommandLine& l, const std::string& v) {
             std::set<int64_t> versions;
             std::stringstream list(v);
             std::string item;
             while (std::getline(list, item, ',')) {
                 const auto version = wholeNumber(item, 1, INT32_MAX);
                 if (!version) return "--rules wants rules versions such as 1 or 1,2, not '" + v + "'";
                 versions.insert(*version);
             }
             if (versions.empty()) return std::string("--rules wants at least one rules version");
             l.config.leaderboard.rulesVersions = versions;
             return std::string();
         }},
        {"--web-root", true, setWebRoot},
    };
    return table;
}

const OptionRule* findOption(const std::string& name) {
    for (const OptionRule& rule : optionTable()) {
        if (name == rule.name) return &rule;
    }
    return nullptr;
}

// The game beside this program: an installed bin/ holds both, a build tree has the game in
// desktop/ beside service/.
std::string gameBesideService() {
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) return {};
    for (const std::filesystem::path& candidate :
         {self.parent_path() / "ovivolley", self.parent_path().parent_path() / "desktop" / "ovivolley"}) {
        if (std::filesystem::is_regular_file(candidate, failed)) return candidate.string();
    }
    return {};
}

// One verifier beside a SQLite service unless told otherwise; none beside PostgreSQL, whose
// verifiers may as well run elsewhere. A default one is dropped when there is no game to run.
std::string chooseVerifiers(CommandLine& line) {
    VerifierOptions& verifiers = line.config.verifiers;
    const bool postgres = isPostgresConnectionString(line.config.databasePath);
    if (!line.verifiersGiven) verifiers.workers = postgres ? 0 : 1;
    if (postgres && !line.verifiersGiven && line.config.verifyOnly) verifiers.workers = 1;
    if (!postgres && verifiers.workers > 1)
        return "--verifiers: SQLite takes one verifier, not " + std::to_string(verifiers.workers);
    if (line.config.verifyOnly && verifiers.workers == 0) return "--verify-only wants at least one verifier";
    if (verifiers.workers == 0 || !verifiers.program.empty()) return {};
    verifiers.program = gameBesideService();
    if (verifiers.program.empty()) {
        if (line.verifiersGiven || line.config.verifyOnly)
            return "no game program beside this one to verify with: name it with --verifier PATH";
        verifiers.workers = 0;
        line.notes.push_back(
            "no game program beside the service: it runs without a verifier (see --verifier)");
    }
    return {};
}

CommandLine failed(CommandLine line, std::string error) {
    line.error = std::move(error);
    return line;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    line.config.settings.checksumSalt = buildChecksumSalt();
    bool bindGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            line.help = true;
            return line;
        }
        if (arg == "--version") {
            line.version = true;
            return line;
        }
        std::string name = arg, value;
        const size_t equals = arg.find('=');
        const bool inlineValue = arg.rfind("--", 0) == 0 && equals != std::string::npos;
        if (inlineValue) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        const OptionRule* rule = findOption(name);
        // A mistyped --db=… or a connection string without its option may hold a password.
        if (!rule) return failed(line, "unknown option '" + maskedDatabaseName(name) + "' (see --help)");
        if (rule->takesValue && !inlineValue) {
            if (i + 1 >= args.size()) return failed(line, name + " needs a value (see --help)");
            value = args[++i];
        } else if (!rule->takesValue && inlineValue) {
            return failed(line, name + " takes no value");
        }
        if (std::string error = rule->set(line, value); !error.empty()) return failed(line, error);
        bindGiven = bindGiven || name == "--bind";
    }
    if (std::string error = chooseVerifiers(line); !error.empty()) return failed(line, error);
    if (line.config.plainHttp) {
        if (!bindGiven) line.config.bindAddress = "127.0.0.1";
        if (!isLoopbackAddress(line.config.bindAddress)) {
            return failed(line, "--plain-http serves on a loopback address only, not on '" +
                                    line.config.bindAddress + "'");
        }
    }
    return line;
}

std::string serviceUsage() {
    return "Usage: ovivolley-service [options]\n"
           "The Ovivolley web service: daily bonus, push tokens, installed-apps link and questions,\n"
           "over HTTPS, with its records in SQLite or, for several instances, in PostgreSQL.\n"
           "\n"
           "Options:\n"
           "  --port N              port to listen on (default 8443; 0 picks a free one)\n"
           "  --bind ADDRESS        address to listen on (default 127.0.0.1, this machine only;\n"
           "                        0.0.0.0 for every address)\n"
           "  --db FILE|URL         the database, created and migrated on start: a SQLite file\n"
           "                        (default ovivolley-service.db in the working directory; a\n"
           "                        regular file or none, made 0600), or PostgreSQL as\n"
           "                        postgresql://USER[:PASSWORD]@HOST[:PORT]/NAME (also postgres://,\n"
           "                        '@' and '/' in the password as %40 and %2F) or libpq's\n"
           "                        'key=value …' (any text with '=' but a path starting with / or\n"
           "                        ./), shared by any number of instances; another scheme is\n"
           "                        refused; its password is never shown\n"
           "  --db-connections N    PostgreSQL connections at most (default 4, 1 to 100); a request\n"
           "                        that finds none free within 2 s answers 503 busy\n"
           "  --db-lock-wait MS     SQLite: how long a write waits for another program's lock on\n"
           "                        the file before it answers 503 busy (default 5000)\n"
           "  --cert FILE           the certificate, PEM (default cert.pem beside a SQLite database,\n"
           "                        else in the working directory)\n"
           "  --key FILE            its private key, PEM (default key.pem beside cert.pem's default);\n"
           "                        when both files are missing, a self-signed pair for\n"
           "                        127.0.0.1 and localhost is made; one alone stops the start\n"
           "  --reward N            gems of the daily bonus (default 5; 0 grants none)\n"
           "  --bonus-message TEXT  text the game shows with the daily bonus (default: the game's own)\n"
           "  --install-link URL    the link /checkFoInstallApps answers\n"
           "                        (default https://ovivolley.example/app)\n"
           "  --salt-file FILE      the request checksum's salt, 12 letters or digits\n"
           "                        (default: the salt this build was made with)\n"
           "  --ticket-secret-file FILE\n"
           "                        the secret ranked games' tickets are signed with, its first line\n"
           "                        of 32 characters or more (default ticket-secret beside a SQLite\n"
           "                        database, else in the working directory; made 0600 on the first\n"
           "                        run); every instance on one database needs the same one\n"
           "  --verifiers N         verifiers beside the service (default 1 with SQLite, which takes\n"
           "                        at most 1; 0 with PostgreSQL): each replays one queued game at a\n"
           "                        time in a capped child process\n"
           "  --verifier PATH       the game program they run (default: ovivolley beside this program,\n"
           "                        or the build tree's desktop/ovivolley)\n"
           "  --verify-only         run the verifiers without serving HTTP (default 1 verifier)\n"
           "  --verifier-timeout S  wall-clock and CPU seconds of one replay (default 60 and 30)\n"
           "  --verifier-memory MB  address space of one replay (default 1024; 0: no cap, which a\n"
           "                        sanitizer build of the game needs)\n"
           "  --rules LIST          the rules versions ranked (default 1,2), e.g. 2\n"
           "  --game-time-slack S   how much longer than the time since its ticket a game may have\n"
           "                        lasted (default 120; raise it for scripted games played faster\n"
           "                        than real time)\n"
           "  --plain-http          serve plain HTTP instead of HTTPS, on a loopback address only\n"
           "  --web-root DIR        also serve the browser edition's files under DIR, for GET and\n"
           "                        HEAD on every other path (/ is DIR/index.html; FILE.br and\n"
           "                        FILE.gz beside FILE are sent to clients that accept brotli or\n"
           "                        gzip; hidden files and the service's own files are never served)\n"
           "  --request-timeout S   seconds a client has from connecting to the end of its request's\n"
           "                        line and headers (the TLS handshake included), and as many again\n"
           "                        for its body (default 10); a connection left idle between\n"
           "                        requests is closed after 2 s\n"
           "  --max-connections N   open connections at most (default 512)\n"
           "  --max-connections-per-address N\n"
           "                        open connections from one client address at most (default 32);\n"
           "                        over either, plain HTTP answers 503 busy, HTTPS closes at once\n"
           "  --log-level LEVEL     error (failures), warn (and refused requests), info (default:\n"
           "                        every request) or debug (as info for now)\n"
           "  --log-file FILE       append the log there (default: standard error)\n"
           "  --help, --version     this text; the version\n"
           "Values may also be given as --option=VALUE.\n"
           "\n"
           "Paths (GET): /checkDailyBonus, /updateRemoteToken, /checkFoInstallApps, /getNewQuestion;\n"
           "the leaderboard: POST /leaderboard/ticket, /players, /leaderboard/submit; GET /leaderboard,\n"
           "/leaderboard/submissions/ID, /replays/ID and the page /leaderboard.html;\n"
           "/healthz answers 200 while the database answers and takes writes, else 503 (for a load\n"
           "balancer).\n"
           "Their answers are JSON {\"status\", \"message\", \"data\"}: status 0 done, 1 refused (a bad\n"
           "checksum or request), 2 a notice. Unknown paths answer 404, malformed requests 400.\n"
           "With --web-root every other path names a file; one missing or refused answers that 404.\n"
           "The log is one JSON object a line; it never holds query values, tokens or the salt.\n"
           "SIGINT or SIGTERM stops the service at once: idle and slow connections are closed, an\n"
           "answer being written gets a moment to finish.\n"
           "\n"
           "Exit status: 0 stopped by a signal; 1 could not start; 2 bad options.\n";
}

}  // namespace service
