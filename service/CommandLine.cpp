#include "service/CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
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
           "  --plain-http          serve plain HTTP instead of HTTPS, on a loopback address only\n"
           "  --web-root DIR        also serve the browser edition's files under DIR, for GET and\n"
           "                        HEAD on every other path (/ is DIR/index.html; FILE.gz beside\n"
           "                        FILE is sent to clients that accept gzip; hidden files and the\n"
           "                        service's own files are never served)\n"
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
