#pragma once

#include <string>
#include <vector>

#include "service/ServiceConfig.h"

namespace service {

struct CommandLine {
    ServiceConfig config;
    bool help = false;
    bool version = false;
    std::string error;  // empty when the command line is good
    bool verifiersGiven = false;
    std::vector<std::string> notes;  // for the log at start: defaults that could not hold
};

// Parses argv[1..] of `ovivolley-service`; reads a salt file when one is named. Never exits.
CommandLine parseCommandLine(const std::vector<std::string>& args);

std::string serviceUsage();

}  // namespace service
