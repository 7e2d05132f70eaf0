#pragma once

#include <string>

#include "service/AccessLog.h"
#include "service/RequestRouter.h"

namespace service {

// How one service instance runs: where it listens, what it keeps where, and what it answers.
struct ServiceConfig {
    std::string bindAddress = "0.0.0.0";
    int port = 8443;         // 0: any free port
    bool plainHttp = false;  // only ever on a loopback address
    std::string databasePath = "ovivolley-service.db";
    std::string certificatePath;  // "": cert.pem next to the database
    std::string keyPath;          // "": key.pem next to the database
    std::string webRoot;          // "": no files served, only the four paths
    ServiceSettings settings;
    LogLevel logLevel = LogLevel::INFO;
    std::string logFile;  // "": stderr
};

// The certificate and key files the config names, with the defaults filled in.
std::string certificateFileOf(const ServiceConfig& config);
std::string keyFileOf(const ServiceConfig& config);

// Whether `address` is a loopback address (127.0.0.0/8, ::1 or "localhost").
bool isLoopbackAddress(const std::string& address);

}  // namespace service
