// The program's settings file (config.json): any bytes at all.
#include "desktop/driver/ProgramSettings.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const driver::ProgramSettingsResult result =
        driver::parseProgramSettings(fuzz::textOf(data, size), "config.json");
    const driver::ProgramSettings& settings = result.settings;
    // What it keeps is what the command line would accept.
    fuzz::require(settings.screenWidth.has_value() == settings.screenHeight.has_value());
    if (settings.screenWidth) fuzz::require(*settings.screenWidth >= 1 && *settings.screenHeight >= 1);
    if (settings.logLevel) fuzz::require(engine::parseLogLevel(*settings.logLevel).has_value());
    for (const auto& [action, keys] : settings.keyBindings) {
        fuzz::require(!action.empty());
        for (const std::string& key : keys)
            fuzz::require(!key.empty() && key.front() != ' ' && key.back() != ' ');
    }
    // Each warning is one line a terminal shows as it is: no control byte of the file gets through.
    for (const std::string& warning : result.warnings) {
        for (const char c : warning) fuzz::require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
    }
    return 0;
}
