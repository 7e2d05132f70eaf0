// `ovivolley-service`: the web service on its own, until SIGINT or SIGTERM.

#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "service/AccessLog.h"
#include "service/CommandLine.h"
#include "service/WebService.h"

#ifndef OVIVOLLEY_SERVICE_VERSION
#define OVIVOLLEY_SERVICE_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) a write raises SIGXFSZ, which would kill the service;
    // ignored, the write fails with EFBIG and is reported like any failed write.
    signal(SIGXFSZ, SIG_IGN);
    const service::CommandLine line =
        service::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!line.error.empty()) {
        std::fprintf(stderr, "ovivolley-service: %s\n", line.error.c_str());
        return 2;
    }
    if (line.help) {
        std::fputs(service::serviceUsage().c_str(), stdout);
        return 0;
    }
    if (line.version) {
        std::printf("ovivolley-service %s\n", OVIVOLLEY_SERVICE_VERSION);
        return 0;
    }
    // Blocked before any thread starts, so only the wait below ever takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::string error;
    service::AccessLog::Sink sink = service::AccessLog::fileSink(line.config.logFile, error);
    if (!sink) {
        std::fprintf(stderr, "ovivolley-service: %s\n", error.c_str());
        return 1;
    }
    service::AccessLog log(line.config.logLevel, std::move(sink));
    for (const std::string& note : line.notes) {
        Json::Value fields;
        fields["note"] = note;
        log.write(service::LogLevel::WARN, "setting", fields);
    }
    service::WebService webService(line.config, log);
    if (!webService.start(error)) {
        Json::Value fields;
        fields["error"] = error;
        log.write(service::LogLevel::ERROR, "start_failed", fields);
        std::fprintf(stderr, "ovivolley-service: %s\n", error.c_str());
        return 1;
    }
    int received = 0;
    sigwait(&stopSignals, &received);
    Json::Value fields;
    fields["signal"] = received;
    log.write(service::LogLevel::INFO, "stopping", fields);
    webService.stop();
    return 0;
}
