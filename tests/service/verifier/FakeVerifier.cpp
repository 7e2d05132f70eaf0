// A stand-in for the game's verifier: it answers as `ovivolley --headless --replay FILE --verify`
// does, from a line "result N" in the replay (what replaying it would give), and misbehaves when
// the header's name asks it to: crash, hang, spin (CPU), eat (memory), chatter (output), slow.
#include <json/json.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Prints the verdict as JSON on standard output and returns the matching exit status, so main can
// return it directly: 0 for accepted, 1 for every other verdict.
int answer(const std::string& verdict, const Json::Value& header, long long result) {
    Json::Value out(Json::objectValue);
    out["verdict"] = verdict;
    out["mode"] = header["mode"];
    out["skill"] = header["skill"];
    // Mode 1 reports its result as milliseconds, other modes as a score. The empty header used for
    // a malformed replay has a null mode, which reads as 0, so that answer carries a score of 0.
    out[header["mode"].asInt() == 1 ? "milliseconds" : "score"] = static_cast<Json::Int64>(result);
    out["frames"] = header["frames"];
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    std::cout << Json::writeString(writer, out) << "\n";
    return verdict == "accepted" ? 0 : 1;
}

// Comes back for an unlisted name or after the slow pause. The other names never get back to main,
// so no verdict is printed for them.
void misbehave(const std::string& how) {
    if (how == "crash") raise(SIGSEGV);
    if (how == "hang")
        for (;;) pause();
    if (how == "spin") {
        // volatile keeps the compiler from dropping the endless count, so the loop really burns
        // CPU.
        volatile unsigned long spun = 0;
        for (;;) spun = spun + 1;
    }
    if (how == "eat") {
        std::vector<char*> kept;
        for (;;) {
            char* block = static_cast<char*>(std::malloc(64 << 20));
            if (!block) std::abort();
            // Writing to the block makes the system back it with real pages; malloc alone may only
            // reserve addresses.
            std::memset(block, 1, 64 << 20);
            kept.push_back(block);
        }
    }
    if (how == "chatter")
        for (;;) std::fputs("chatter chatter chatter chatter chatter chatter\n", stdout);
    if (how == "slow") sleep(2);
}

}  // namespace

int main(int argc, char** argv) {
    std::string replay;
    long long maxFrames = 1000000;
    bool verify = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--replay" && i + 1 < argc)
            replay = argv[++i];
        else if (arg == "--max-frames" && i + 1 < argc)
            maxFrames = std::atoll(argv[++i]);
        else if (arg == "--data-dir" && i + 1 < argc)
            ++i;
        else if (arg == "--verify")
            verify = true;
        else if (arg != "--headless")
            return 2;
    }
    if (!verify || replay.empty()) return 2;
    std::ifstream file(replay);
    std::string line;
    std::getline(file, line);
    Json::Value header;
    std::istringstream headerText(line);
    Json::CharReaderBuilder builder;
    std::string errors;
    if (!Json::parseFromStream(builder, headerText, &header, &errors) || !header.isObject())
        return answer("malformed", Json::Value(Json::objectValue), 0);
    misbehave(header["name"].asString());
    if (header["frames"].asInt64() > maxFrames) return answer("too many frames", header, 0);
    // -1 stands for no result line seen. A later result line replaces an earlier one.
    long long result = -1;
    while (std::getline(file, line))
        if (line.rfind("result ", 0) == 0) result = std::atoll(line.c_str() + 7);
    if (result < 0) return answer("unfinished", header, 0);
    if (header["name"].asString() == "liar") return answer("accepted", header, result);
    // With "result 500", a claim of 500 is accepted and a claim of 900 gives "different result";
    // both answers report 500.
    return answer(result == header["claimed"].asInt64() ? "accepted" : "different result", header, result);
}
