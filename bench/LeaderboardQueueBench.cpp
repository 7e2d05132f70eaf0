// The verifiers' queue under load: I service instances, each with one verifier, on one PostgreSQL
// database, take N submissions, half genuine and half forged, from 8 clients spread over them.
// One instance is killed (SIGKILL) while its verifier is in the middle of a job. Checks that every
// genuine game is accepted and every forged one rejected, that each verdict was recorded once
// (the instances' logs), and that the killed verifier's job went to another once its lease ran
// out. Prints the counts and the times; exits 1 when any check fails.
// With --game PATH, every game is a real one: the game plays a short bot game on its ticket's
// seed and records it, and the verifiers replay it (--verifier is then that game too).
//   bench_leaderboard_queue --db URL --service PATH --verifier PATH --work DIR
//                           [--submissions N] [--instances I] [--game PATH]
#include <fcntl.h>
#include <httplib.h>
#include <json/json.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using SteadyClock = std::chrono::steady_clock;

struct Options {
    std::string database, service, verifier, work, game;
    int submissions = 1000;
    int instances = 3;
};

struct Instance {
    pid_t pid = -1;
    int port = 0;
    std::string log;
};

Json::Value parse(const std::string& text) {
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream stream(text);
    if (!Json::parseFromStream(builder, stream, &root, &errors)) return Json::Value();
    return root;
}

std::vector<Json::Value> logLines(const std::string& path) {
    std::vector<Json::Value> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) lines.push_back(parse(line));
    return lines;
}

bool start(const Options& options, int index, Instance& instance) {
    instance.log = options.work + "/service-" + std::to_string(index) + ".log";
    std::vector<std::string> args = {options.service,
                                     "--db",
                                     options.database,
                                     "--plain-http",
                                     "--port",
                                     "0",
                                     "--verifiers",
                                     "1",
                                     "--verifier",
                                     options.verifier,
                                     "--verifier-timeout",
                                     "4",
                                     "--ticket-secret-file",
                                     options.work + "/ticket-secret",
                                     "--log-file",
                                     instance.log,
                                     "--db-connections",
                                     "8",
                                     "--max-connections-per-address",
                                     "1000"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&instance.pid, options.service.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    for (int i = 0; i < 500; ++i) {
        for (const Json::Value& line : logLines(instance.log)) {
            if (line["event"] == "listening") {
                const std::string url = line["url"].asString();
                instance.port = std::stoi(url.substr(url.rfind(':') + 1));
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::string deviceOf(int i) {
    char id[40];
    std::snprintf(id, sizeof id, "%08x-0000-4000-8000-%012x", i, i + 1);
    return id;
}

struct Game {
    std::string device, ticket, name = "Bench";
    int64_t seed = 0, claimed = 1000, result = 1000, frames = 600, rules = 1;
};

std::string replayOf(const Game& game) {
    Json::Value header(Json::objectValue);
    header["format"] = "ovivolley-replay";
    header["version"] = 1;
    header["rules"] = static_cast<Json::Int64>(game.rules);
    header["ticket"] = game.ticket;
    header["seed"] = static_cast<Json::Int64>(game.seed);
    header["mode"] = 0;
    header["skill"] = 2;
    header["claimed"] = static_cast<Json::Int64>(game.claimed);
    header["frames"] = static_cast<Json::Int64>(game.frames);
    header["name"] = game.name;
    header["device"] = game.device;
    header["screen"].append(720);
    header["screen"].append(1280);
    header["pack"] = std::string(64, 'a');
    header["start"]["gems"] = 0;
    header["client"] = "desktop";
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, header) + "\nresult " + std::to_string(game.result) + "\nend\n";
}

bool runToEnd(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A real game on the ticket's seed, recorded by the game: its header and inputs as the replay has
// them, ready for the ticket's fields. Empty when the game failed.
std::string recordedGame(const Options& options, int i, const Game& game, Json::Value& header) {
    const std::string dir = options.work + "/game-" + std::to_string(i);
    const std::string file = dir + ".replay";
    if (!runToEnd({options.game, "--headless", "--start", "classic:2", "--autoplay", "--games", "1",
                   "--no-service", "--bot-frames", "300", "--seed", std::to_string(game.seed), "--data-dir",
                   dir, "--record", file}))
        return {};
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string replay = text.str();
    const size_t end = replay.find('\n');
    if (end == std::string::npos) return {};
    header = parse(replay.substr(0, end));
    return replay.substr(end);
}

std::string realReplayOf(const Game& game, Json::Value header, const std::string& inputs) {
    header["ticket"] = game.ticket;
    header["seed"] = static_cast<Json::Int64>(game.seed);
    header["device"] = game.device;
    header["claimed"] = static_cast<Json::Int64>(game.claimed);
    header["frames"] = static_cast<Json::Int64>(game.frames);
    header["rules"] = static_cast<Json::Int64>(game.rules);
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, header) + inputs;
}

// The forgeries, in turn: what each does to a genuine game and the reason it must get.
struct Forgery {
    const char* reason;
    void (*forge)(Game&);
};
const Forgery kForgeries[] = {
    {"different result", [](Game& g) { g.claimed = g.result * 10 + 10; }},
    {"bad ticket", [](Game& g) { g.ticket[g.ticket.size() / 2] ^= 1; }},
    {"foreign ticket", [](Game& g) { g.device = deviceOf(999999); }},
    {"too many frames", [](Game& g) { g.frames = 2000000; }},
    {"unknown rules version", [](Game& g) { g.rules = 99; }},
    {"different result", [](Game& g) { g.claimed += 1; }},
};

struct Outcome {
    int64_t id = 0;
    bool genuine = false;
    std::string expected;  // the reason a forged one must get
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--db")
            options.database = value;
        else if (name == "--service")
            options.service = value;
        else if (name == "--verifier")
            options.verifier = value;
        else if (name == "--work")
            options.work = value;
        else if (name == "--game")
            options.game = value;
        else if (name == "--submissions")
            options.submissions = std::atoi(value.c_str());
        else if (name == "--instances")
            options.instances = std::atoi(value.c_str());
        else
            return std::fprintf(stderr, "unknown option %s\n", name.c_str()), 2;
    }
    if (options.database.empty() || options.service.empty() || options.verifier.empty() ||
        options.work.empty() || options.instances < 2)
        return std::fprintf(stderr, "usage: see the file's head\n"), 2;

    std::vector<Instance> instances(static_cast<size_t>(options.instances));
    for (int i = 0; i < options.instances; ++i) {
        if (!start(options, i, instances[static_cast<size_t>(i)]))
            return std::fprintf(stderr, "instance %d did not start (see %s)\n", i, instances[i].log.c_str()),
                   1;
    }
    const auto began = SteadyClock::now();
    std::vector<Outcome> outcomes(static_cast<size_t>(options.submissions));
    std::atomic<int> next{0}, failures{0};
    std::atomic<bool> killed{false};
    const auto client = [&](int port) {
        auto made = std::make_unique<httplib::Client>("127.0.0.1", port);
        made->set_read_timeout(20, 0);
        return made;
    };
    // The first few genuine games take their verifier 2 s ("slow"): one of them is where the
    // first instance is killed.
    const int slow = options.instances * 3;
    const auto submitTo = [&](int index, int i) {
        auto http = client(instances[static_cast<size_t>(index)].port);
        Game game;
        game.device = deviceOf(i);
        game.claimed = game.result = 100 + i;
        if (i < slow * 2 && i % 2 == 0) game.name = "slow";
        const auto ticket = http->Post("/leaderboard/ticket", "device=" + game.device + "&mode=0&skill=2",
                                       "application/x-www-form-urlencoded");
        const Json::Value data = ticket ? parse(ticket->body)["data"] : Json::Value();
        if (!ticket || ticket->status != 200) return false;
        game.ticket = data["ticket"].asString();
        game.seed = data["seed"].asInt64();
        Outcome& outcome = outcomes[static_cast<size_t>(i)];
        outcome.genuine = i % 2 == 0;
        Json::Value header;
        std::string inputs;
        if (!options.game.empty()) {
            inputs = recordedGame(options, i, game, header);
            if (inputs.empty()) return false;
            game.claimed = game.result = header["claimed"].asInt64();
            game.frames = header["frames"].asInt64();
        }
        if (!outcome.genuine) {
            const Forgery& forgery = kForgeries[(i / 2) % (sizeof kForgeries / sizeof kForgeries[0])];
            forgery.forge(game);
            outcome.expected = forgery.reason;
        }
        const std::string body = options.game.empty() ? replayOf(game) : realReplayOf(game, header, inputs);
        const auto sent = http->Post("/leaderboard/submit", body, "text/plain");
        if (!sent || sent->status != 200) return false;
        outcome.id = parse(sent->body)["data"]["id"].asInt64();
        return true;
    };
    std::vector<std::thread> clients;
    for (int c = 0; c < 8; ++c) {
        clients.emplace_back([&, c] {
            for (int i; (i = next++) < options.submissions;) {
                // Spread over the instances still alive: the killed one takes no more, and what
                // was cut off when it died is sent again to another, as a load balancer would.
                const int first = (i + c) % options.instances;
                if (!submitTo(killed && first == 0 ? 1 : first, i) && !(killed && submitTo(1, i))) ++failures;
            }
        });
    }
    // Each verifier is in a slow job by now (the stand-in's), or, with real games, the first
    // instance's is busy with one after another: it dies in the middle of one.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    for (int i = 0; !options.game.empty() && i < 3000; ++i) {
        int verdicts = 0;
        for (const Json::Value& line : logLines(instances[0].log)) verdicts += line["event"] == "verified";
        if (verdicts >= 3) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto killTime = SteadyClock::now();
    // Raised first: a request the kill cuts off must find it set, or it would not be sent again.
    killed = true;
    kill(instances[0].pid, SIGKILL);
    waitpid(instances[0].pid, nullptr, 0);
    for (std::thread& t : clients) t.join();
    const double submitted = std::chrono::duration<double>(SteadyClock::now() - began).count();

    // Every submission's final state, asked of a live instance.
    auto http = client(instances[1].port);
    int accepted = 0, rejected = 0, wrong = 0, pending = 0;
    std::map<std::string, int> reasons;
    for (int round = 0; round < 600; ++round) {
        accepted = rejected = wrong = pending = 0;
        reasons.clear();
        for (const Outcome& outcome : outcomes) {
            if (outcome.id == 0) continue;
            const auto answer = http->Get("/leaderboard/submissions/" + std::to_string(outcome.id));
            const Json::Value data = answer ? parse(answer->body)["data"] : Json::Value();
            const std::string state = data["state"].asString();
            if (state == "queued" || state.empty()) {
                ++pending;
                continue;
            }
            if (state == "accepted")
                ++accepted;
            else
                ++reasons[data["reason"].asString()], ++rejected;
            const bool right = outcome.genuine
                                   ? state == "accepted"
                                   : state == "rejected" && data["reason"].asString() == outcome.expected;
            if (!right) {
                ++wrong;
                std::fprintf(stderr, "submission %lld (%s): %s %s\n", static_cast<long long>(outcome.id),
                             outcome.genuine ? "genuine" : outcome.expected.c_str(), state.c_str(),
                             data["reason"].asString().c_str());
            }
        }
        if (pending == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    const double finished = std::chrono::duration<double>(SteadyClock::now() - began).count();
    for (size_t i = 1; i < instances.size(); ++i) kill(instances[i].pid, SIGTERM);
    for (size_t i = 1; i < instances.size(); ++i) waitpid(instances[i].pid, nullptr, 0);

    // Each verdict recorded once, and the killed verifier's job verified by another.
    std::map<int64_t, int> recorded, attempts;
    int late = 0;
    for (const Instance& instance : instances) {
        for (const Json::Value& line : logLines(instance.log)) {
            if (line["event"] != "verified") continue;
            if (line.isMember("note"))
                ++late;
            else if (!line.isMember("error"))
                ++recorded[line["id"].asInt64()];
            attempts[line["id"].asInt64()] =
                std::max(attempts[line["id"].asInt64()], line["attempt"].asInt());
        }
    }
    int twice = 0, retaken = 0;
    for (const auto& [id, times] : recorded) twice += times > 1;
    for (const auto& [id, attempt] : attempts) retaken += attempt > 1;

    std::printf("%d submissions (%d genuine) over %d instances, %d client failures\n", options.submissions,
                (options.submissions + 1) / 2, options.instances, failures.load());
    std::printf("accepted %d, rejected %d, wrong %d, still queued %d\n", accepted, rejected, wrong, pending);
    for (const auto& [reason, count] : reasons) std::printf("  rejected \"%s\": %d\n", reason.c_str(), count);
    std::printf("verdicts recorded: %zu jobs, %d of them twice; %d late verdicts dropped\n", recorded.size(),
                twice, late);
    const double killedAt = std::chrono::duration<double>(killTime - began).count();
    std::printf("jobs taken again after a lease ran out: %d (instance 0 killed at %.1f s)\n", retaken,
                killedAt);
    std::printf("all submitted in %.1f s, all decided in %.1f s\n", submitted, finished);
    const bool good = failures == 0 && wrong == 0 && pending == 0 && twice == 0 && retaken >= 1;
    std::printf("  table row | %d | %d | %d | %d | %d | %d | %.1f |\n", options.submissions, accepted,
                rejected, wrong, twice, retaken, finished);
    return good ? 0 : 1;
}
