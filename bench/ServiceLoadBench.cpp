// The web service under load: N HTTPS clients on loopback for D seconds, each sending the game's
// daily-bonus and push-token requests for many devices. Prints the rate, the latency, the errors
// and the double grants (a device granted twice the same day, by the answers and then by the
// database); exits 1 on any error, double grant, or grant the answers and the database disagree on.
// With --db URL the records are in that (empty) PostgreSQL database, and --instances N services
// share it, the clients spread over them as a load balancer would; else one service on SQLite.
// bench/service-load.sh runs it both ways on a throw-away PostgreSQL server.
//   bench_service_load [--clients N] [--seconds D] [--devices M] [--instances N] [--db URL]
#include <httplib.h>
#include <json/json.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "service/AccessLog.h"
#include "service/BuildSalt.h"
#include "service/Checksum.h"
#include "service/Database.h"
#include "service/DatabaseName.h"
#include "service/PostgresConnection.h"
#include "service/WebService.h"

namespace {

using Clock = std::chrono::steady_clock;
// Given to the services as their daily reward and expected back by the clients: an answer with
// this amount counts as a grant, 0 as no grant, and anything else as an error.
constexpr int kReward = 5;

struct Options {
    int clients = 50;
    int seconds = 60;
    int devices = 5000;
    int instances = 1;
    std::string database;  // "": a SQLite file of the run's own
};

// Accepts a whole number from 1 to 1000000 that fills the entire argument: "50" passes, while "",
// "0" and "50x" do not. A number too large for strtol comes back as the largest long and falls to
// the upper bound. That bound also keeps the result within int and device numbers within the seven
// digits deviceNumber reads.
std::optional<int> positive(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value < 1 || value > 1000000) return std::nullopt;
    return static_cast<int>(value);
}

// Returns nothing after printing why, and main then exits with 2. A repeated option takes its last
// value.
std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    const struct {
        const char* name;
        int Options::*field;
    } table[] = {{"--clients", &Options::clients},
                 {"--seconds", &Options::seconds},
                 {"--devices", &Options::devices},
                 {"--instances", &Options::instances}};
    for (int i = 1; i < argc; ++i) {
        bool known = false;
        // Without a value after it, --db fails this test, is not in the table either, and so ends
        // in the usage message.
        if (std::string(argv[i]) == "--db" && i + 1 < argc) {
            options.database = argv[++i];
            continue;
        }
        for (const auto& option : table) {
            if (std::string(argv[i]) != option.name) continue;
            const std::optional<int> value = i + 1 < argc ? positive(argv[i + 1]) : std::nullopt;
            if (!value) {
                std::fprintf(stderr, "bench_service_load: %s wants a whole number from 1\n", option.name);
                return std::nullopt;
            }
            options.*option.field = *value;
            known = true;
            // Steps over the value. The table loop goes on with argv[i] now being that value,
            // which is harmless: positive() has accepted it as a number, so it cannot equal an
            // option's name.
            ++i;
        }
        if (!known) {
            std::fprintf(stderr,
                         "usage: bench_service_load [--clients N] [--seconds D] [--devices M] [--instances N]"
                         " [--db URL]\n");
            return std::nullopt;
        }
    }
    return options;
}

// A data directory of the run's own, removed at the end.
class ScratchDir {
public:
    // mkdtemp creates the folder and writes its final name over the X's in the pattern itself, so
    // the pattern is the path afterwards. On failure the path stays empty, which made() reports.
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ovivolley-load-XXXXXX").string();
        _path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchDir() {
        // The overload with an error code does not throw on a failed removal, as a destructor must
        // not.
        std::error_code ignored;
        if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
    }
    // A copy would remove the folder while the original still uses it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string file(const std::string& name) const { return _path + "/" + name; }
    bool made() const { return !_path.empty(); }

private:
    std::string _path;
};

// A UUID, the form the game's hosts make (the service takes no other), its last 12 digits the
// device's number.
const std::string kDevicePrefix = "00000000-0000-4000-8000-";

std::string deviceId(int device) {
    const std::string digits = std::to_string(device);
    return kDevicePrefix + std::string(12 - digits.size(), '0') + digits;
}

// The device number of an id, -1 for an id that is none of ours.
int deviceNumber(const std::string& id) {
    if (id.rfind(kDevicePrefix, 0) != 0) return -1;
    const std::string digits = id.substr(kDevicePrefix.size());
    if (digits.size() != 12 || digits.find_first_not_of("0123456789") != std::string::npos ||
        digits.compare(0, 5, "00000") != 0)
        return -1;
    return std::stoi(digits);
}

// The game's two requests, signed as it signs them (values need no escaping here).
std::string dailyBonusTarget(const std::string& salt, const std::string& uuid) {
    const std::string platform = "android", appVer = "1.2.0", buildVer = "12", os = "Android13",
                      deviceName = "LoadPhone", jailBroken = "false";
    // The checksum covers the values from uuid to jailBroken joined in this order; language,
    // country and timeZone are sent outside it. Changing the order or the set of signed values on
    // this side alone changes the checksum.
    return "/checkDailyBonus?uuid=" + uuid + "&platform=" + platform + "&appVer=" + appVer +
           "&buildVer=" + buildVer + "&os=" + os + "&deviceName=" + deviceName + "&jailBroken=" + jailBroken +
           "&language=en&country=GB&timeZone=420&checksum=" +
           service::requestChecksum(salt, uuid + platform + appVer + buildVer + os + deviceName + jailBroken);
}

std::string tokenTarget(const std::string& salt, const std::string& uuid, const std::string& token) {
    return "/updateRemoteToken?uuid=" + uuid + "&token=" + token +
           "&checksum=" + service::requestChecksum(salt, uuid + token);
}

// What one client saw.
struct Tally {
    // One entry per request sent, failed ones included, so its size is also the number of
    // requests. Each client thread writes to a Tally of its own, so no lock is needed; main merges
    // them after the threads have ended.
    std::vector<float> latencyMs;
    // A device appears once per grant, so a repeated number is a double grant.
    std::vector<int> granted;  // devices whose answer granted the bonus
    long errors = 0;
    std::map<std::string, long> errorKinds;
    void fail(const std::string& kind) {
        ++errors;
        ++errorKinds[kind];
    }
};

// Gives nothing for text that does not parse and for JSON that is not an object. The second check
// matters because JsonCpp refuses to look up a name in an array, a number or a string.
std::optional<Json::Value> envelopeOf(const std::string& body) {
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream stream(body);
    if (!Json::parseFromStream(builder, stream, &root, &errors) || !root.isObject()) return std::nullopt;
    return root;
}

// Sends requests one after another until the deadline and records each outcome in the tally. The
// deadline is tested between requests, so the last one may end after it.
void runClient(int index, const Options& options, const service::WebService& webService,
               const std::string& salt, Clock::time_point deadline, Tally& tally) {
    httplib::SSLClient https("127.0.0.1", webService.port());
    // The service's own certificate file serves as the authority, so verification can stay on
    // without a certificate installed on the machine.
    https.set_ca_cert_path(webService.certificateFile().c_str());
    https.enable_server_certificate_verification(true);
    // Requests share a connection where they can, so the latencies are mostly those of requests
    // and not of TLS handshakes.
    https.set_keep_alive(true);
    https.set_tcp_nodelay(true);  // as the game's HTTP client does
    // A service silent for more than 10 seconds shows up as a transport error instead of holding
    // the client up for good.
    https.set_read_timeout(10, 0);
    // Seeded by the client's index: clients draw different sequences, and a client draws the same
    // one in the next run. How far it gets still depends on the speed.
    std::mt19937 random(static_cast<unsigned>(index) * 7919u + 1u);
    std::uniform_int_distribution<int> pickDevice(0, options.devices - 1);
    std::uniform_int_distribution<int> pickKind(0, 9);
    long sent = 0;
    while (Clock::now() < deadline) {
        const int device = pickDevice(random);
        // pickKind gives 0 to 9, so 7 requests in 10 ask for the bonus and 3 register a token.
        const bool bonus = pickKind(random) < 7;  // most traffic is the menu's daily bonus
        // Client index and request number make the token different for each request of the run, so
        // a registration does not repeat an earlier token.
        const std::string target =
            bonus ? dailyBonusTarget(salt, deviceId(device))
                  : tokenTarget(salt, deviceId(device),
                                "push-" + std::to_string(index) + "-" + std::to_string(sent));
        ++sent;
        // Started after the target is built and signed, so the client's own checksum work stays
        // out of the latency.
        const auto started = Clock::now();
        const httplib::Result answer = https.Get(target.c_str());
        // Recorded before the outcome is looked at, so that timeouts and refused requests weigh in
        // the percentiles too.
        tally.latencyMs.push_back(std::chrono::duration<float, std::milli>(Clock::now() - started).count());
        if (!answer) {
            tally.fail("transport: " + httplib::to_string(answer.error()));
            continue;
        }
        if (answer->status != 200) {
            tally.fail("HTTP " + std::to_string(answer->status));
            continue;
        }
        const std::optional<Json::Value> envelope = envelopeOf(answer->body);
        // An answer can be HTTP 200 and still report a failure in its envelope, where 0 stands for
        // success.
        if (!envelope || (*envelope)["status"] != 0) {
            tally.fail("envelope");
            continue;
        }
        const Json::Value& data = (*envelope)["data"];
        if (!bonus) {
            if (!data["registered"].asBool()) tally.fail("token not registered");
            continue;
        }
        // A missing reward reads as 0 and so counts as no grant.
        const int reward = data["reward"].asInt();
        if (reward == kReward) {
            tally.granted.push_back(device);
        } else if (reward != 0) {
            tally.fail("reward " + std::to_string(reward));
        }
    }
}

// Puts the wanted value in its sorted place without a full sort: of 200 values, part 0.99 picks
// index 198. The index is capped at the last value, and an empty list gives 0. The caller's vector
// is reordered, which later calls and the search for the maximum do not mind.
float percentile(std::vector<float>& values, double part) {
    if (values.empty()) return 0;
    const size_t at =
        std::min(values.size() - 1, static_cast<size_t>(part * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

// Grants by the database: rows per device beyond the first of a day, and the devices granted.
struct StoredGrants {
    // -1 until both queries have succeeded, so a database that could not be read is not mistaken
    // for one without double grants.
    long doubles = -1;
    std::vector<int> devices;
};

// A query's rows, in whichever database the run used.
std::optional<std::vector<service::Database::Row>> queryDatabase(const std::string& database,
                                                                 const std::string& sql) {
    std::string error;
    if (service::isPostgresConnectionString(database)) {
        auto connection =
            service::PostgresConnection::open(database, service::PostgresTimeouts{}, nullptr, error);
        return connection ? connection->query(sql) : std::nullopt;
    }
    auto connection = service::Database::open(database, error);
    return connection ? connection->query(sql) : std::nullopt;
}

StoredGrants readGrants(const std::string& database) {
    StoredGrants stored;
    // The inner query counts the rows per device and day, the outer adds up those beyond the
    // first: counts of 1, 1 and 3 give 2. On an empty table sum is null, which coalesce turns into
    // 0. The cast is there because PostgreSQL sums bigints into a numeric, while the value is read
    // below as a 64-bit integer.
    const auto doubles = queryDatabase(
        database,
        "SELECT CAST(coalesce(sum(n - 1), 0) AS BIGINT) FROM (SELECT count(*) AS n FROM daily_bonus_grants"
        " GROUP BY device_id, local_day) AS per_day");
    const auto rows = queryDatabase(database, "SELECT device_id FROM daily_bonus_grants");
    if (!doubles || !rows) return stored;
    stored.doubles = std::get<int64_t>(doubles->front().front());
    for (const service::Database::Row& row : *rows) {
        // An id that is not text becomes -1, like one with a foreign name, and main counts it as
        // unmatched.
        const auto* id = std::get_if<std::string>(&row.front());
        stored.devices.push_back(id ? deviceNumber(*id) : -1);
    }
    return stored;
}

}  // namespace

// Exits with 2 when the run could not be set up, 1 when it ran and a check failed, and 0 when the
// checks held.
int main(int argc, char** argv) {
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) return 2;
    // Declared before the log and the services so that it is destroyed after them: their files lie
    // in this folder.
    ScratchDir dir;
    if (!dir.made()) {
        std::fprintf(stderr, "bench_service_load: cannot make a temporary directory\n");
        return 2;
    }
    std::string error;
    service::AccessLog::Sink sink = service::AccessLog::fileSink(dir.file("service.log"), error);
    if (!sink) {
        std::fprintf(stderr, "bench_service_load: %s\n", error.c_str());
        return 2;
    }
    service::AccessLog log(service::LogLevel::INFO, std::move(sink));
    service::ServiceConfig config;
    config.bindAddress = "127.0.0.1";
    // Port 0 lets the system choose a free port, so several instances can run side by side;
    // clients ask their instance for the port it got.
    config.port = 0;
    config.databasePath = options->database.empty() ? dir.file("service.db") : options->database;
    // Beside a PostgreSQL database there is no folder: the pair would land in the working directory.
    config.certificatePath = dir.file("cert.pem");
    config.keyPath = dir.file("key.pem");
    // The same salt is handed to the clients below. With a different one their checksums would not
    // match those of the service.
    config.settings.checksumSalt = service::buildChecksumSalt();
    config.settings.dailyReward = kReward;
    // Every client comes from loopback, and one reconnecting may be counted twice for a moment.
    config.connections.maxPerAddress = std::max(config.connections.maxPerAddress, 2 * options->clients);
    // One day for the whole run: a second grant is always a double grant, even across midnight.
    const std::time_t today = std::time(nullptr);
    // The instances are built from one config, so they share the database, the certificate paths
    // and the fixed day. That sharing is what puts the once-a-day rule to the test across
    // services.
    std::vector<std::unique_ptr<service::WebService>> instances;
    for (int i = 0; i < options->instances; ++i) {
        instances.push_back(std::make_unique<service::WebService>(config, log, [today] { return today; }));
        if (!instances.back()->start(error)) {
            std::fprintf(stderr, "bench_service_load: %s\n", error.c_str());
            return 2;
        }
    }

    // Sized before the first thread starts and not resized afterwards, because the threads hold
    // references to its elements.
    std::vector<Tally> tallies(static_cast<size_t>(options->clients));
    std::vector<std::thread> clients;
    const auto started = Clock::now();
    const auto deadline = started + std::chrono::seconds(options->seconds);
    for (int c = 0; c < options->clients; ++c) {
        // Clients go round the instances in turn: 50 clients on 3 instances make 17, 17 and 16.
        const service::WebService& instance = *instances[static_cast<size_t>(c % options->instances)];
        clients.emplace_back(runClient, c, std::cref(*options), std::cref(instance),
                             std::string(config.settings.checksumSalt), deadline,
                             std::ref(tallies[static_cast<size_t>(c)]));
    }
    // The tallies may be read only after this, and the services must keep running until then.
    for (std::thread& client : clients) client.join();
    // Measured after the last client has finished, so requests that ran past the deadline are
    // matched by the time they took.
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    // Stopped before the database is read, so no service is still writing while the grants are
    // counted.
    for (auto& instance : instances) instance->stop();

    Tally all;
    std::vector<long> grantsOf(static_cast<size_t>(options->devices), 0);
    for (Tally& tally : tallies) {
        all.latencyMs.insert(all.latencyMs.end(), tally.latencyMs.begin(), tally.latencyMs.end());
        all.errors += tally.errors;
        for (const auto& [kind, count] : tally.errorKinds) all.errorKinds[kind] += count;
        for (const int device : tally.granted) ++grantsOf[static_cast<size_t>(device)];
    }
    long answeredDoubles = 0, answeredDevices = 0;
    for (const long grants : grantsOf) {
        // Three grants to one device add 2; none or one adds nothing.
        answeredDoubles += std::max(0L, grants - 1);
        answeredDevices += grants > 0;
    }
    const StoredGrants stored = readGrants(config.databasePath);
    // Every grant the database holds was answered as one, and no answered grant is missing.
    long unmatched = stored.doubles < 0 ? 1 : 0;
    std::vector<bool> inDatabase(static_cast<size_t>(options->devices), false);
    for (const int device : stored.devices) {
        // The range is tested first, as the number is used as an index right after. A row without
        // an answered grant also arises when the service stored the grant but its answer was lost,
        // so a timeout can show up both here and among the errors.
        if (device < 0 || device >= options->devices || grantsOf[static_cast<size_t>(device)] == 0)
            ++unmatched;
        if (device >= 0 && device < options->devices) inDatabase[static_cast<size_t>(device)] = true;
    }
    // The other direction: a device told it was granted, with no row in the database.
    for (int d = 0; d < options->devices; ++d)
        unmatched += grantsOf[static_cast<size_t>(d)] > 0 && !inDatabase[static_cast<size_t>(d)];

    const size_t requests = all.latencyMs.size();
    const float p50 = percentile(all.latencyMs, 0.50), p99 = percentile(all.latencyMs, 0.99);
    const float slowest =
        all.latencyMs.empty() ? 0 : *std::max_element(all.latencyMs.begin(), all.latencyMs.end());
    std::printf(
        "service load: %d clients for %d s over HTTPS on loopback, %d devices (%u hardware threads)\n",
        options->clients, options->seconds, options->devices, std::thread::hardware_concurrency());
    const std::string store = options->database.empty() ? "SQLite" : "PostgreSQL";
    std::printf("  database       %s, %d instance%s\n",
                service::maskedDatabaseName(config.databasePath).c_str(), options->instances,
                options->instances == 1 ? "" : "s");
    std::printf("  requests       %zu in %.1f s: %.0f per second\n", requests, elapsed,
                static_cast<double>(requests) / elapsed);
    std::printf("  latency        p50 %.2f ms, p99 %.2f ms, slowest %.1f ms\n", p50, p99, slowest);
    std::printf("  errors         %ld\n", all.errors);
    for (const auto& [kind, count] : all.errorKinds) std::printf("    %-24s %ld\n", kind.c_str(), count);
    std::printf("  grants         %ld devices by the answers, %zu in the database, %ld unmatched\n",
                answeredDevices, stored.devices.size(), unmatched);
    std::printf("  double grants  %ld by the answers, %ld in the database\n", answeredDoubles,
                stored.doubles);
    // The last column adds both counts, so a double grant seen by the answers and by the database
    // counts as 2 there.
    std::printf("  table row      | %s | %d | %.0f | %.2f | %.2f | %ld | %ld |\n", store.c_str(),
                options->instances, static_cast<double>(requests) / elapsed, p50, p99, all.errors,
                answeredDoubles + stored.doubles);
    // The stored count is compared with 0 exactly, so the -1 of an unreadable database fails the
    // run too.
    const bool clean = all.errors == 0 && answeredDoubles == 0 && stored.doubles == 0 && unmatched == 0;
    std::printf("  %s\n", clean ? "ok" : "FAILED");
    return clean ? 0 : 1;
}
