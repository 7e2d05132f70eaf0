// A driver script as a user writes it.
#include <cmath>

#include "desktop/driver/ScriptParser.h"
#include "fuzz/FuzzSupport.h"

namespace {

using Kind = driver::ScriptCommand::Kind;

// What the runner relies on for every command of a script that parsed.
void checkCommand(const driver::ScriptCommand& command) {
    fuzz::require(command.line >= 1);
    fuzz::require(command.frames >= 0 && command.frames <= 24L * 3600 * 60);
    for (double value : {command.x1, command.y1, command.x2, command.y2}) {
        fuzz::require(std::isfinite(value) && std::fabs(value) <= 1e6);
    }
    if (command.kind == Kind::SCREENSHOT || command.kind == Kind::SHOWN || command.kind == Kind::DUMP)
        fuzz::require(!command.file.empty());
    if (command.payload) fuzz::require(!command.payload->empty());
    // Going away and coming back carry nothing: the runner only flips its state.
    if (command.kind == Kind::BACKGROUND || command.kind == Kind::FOREGROUND)
        fuzz::require(command.frames == 0 && command.file.empty() && !command.payload);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const driver::ScriptParseResult result = driver::parseScript(fuzz::textOf(data, size), "fuzz.script");
    // All lines or none: a bad line leaves no commands, and says where it is.
    if (!result.ok()) {
        fuzz::require(result.commands.empty());
        fuzz::require(result.error.rfind("fuzz.script:", 0) == 0);
        return 0;
    }
    int previousLine = 0;
    for (const driver::ScriptCommand& command : result.commands) {
        checkCommand(command);
        fuzz::require(command.line > previousLine);
        previousLine = command.line;
    }
    return 0;
}
