#pragma once

#include <string>
#include <vector>

#include "service/AccessLog.h"
#include "service/ConnectionLimits.h"
#include "service/LeaderboardRouter.h"
#include "service/RequestRouter.h"
#include "service/VerifierPool.h"

namespace service {

// How one service instance runs: where it listens, what it keeps where, and what it answers.
struct ServiceConfig {
    // This machine only, unless another address is asked for.
    std::string bindAddress = "127.0.0.1";
    int port = 8443;         // 0: any free port
    bool plainHttp = false;  // only ever on a loopback address
    ConnectionLimits connections;
    // A SQLite file, or a PostgreSQL connection string with the pool's options.
    std::string databasePath = "ovivolley-service.db";
    StoreOptions storeOptions;
    std::string certificatePath;  // "": cert.pem next to the database file (or in the working directory)
    std::string keyPath;          // "": key.pem likewise
    std::string webRoot;          // "": no files served, only the four paths
    std::string saltFile;         // where the checksum's salt was read, if from a file
    ServiceSettings settings;
    LeaderboardSettings leaderboard;  // its secret is read at start from the file below
    std::string ticketSecretFile;     // "": ticket-secret next to the database file, made on first run
    VerifierOptions verifiers;        // no workers unless asked for
    bool verifyOnly = false;          // run the verifiers only: no HTTP
    LogLevel logLevel = LogLevel::INFO;
    std::string logFile;  // "": stderr
};

// The certificate and key files the config names, with the defaults filled in.
std::string certificateFileOf(const ServiceConfig& config);
std::string keyFileOf(const ServiceConfig& config);
std::string ticketSecretFileOf(const ServiceConfig& config);
// Every file the service keeps (the SQLite file and its journals, the certificate, its key, the
// salt, the log): never served from the web root, wherever that is.
std::vector<std::string> ownFilesOf(const ServiceConfig& config);

// Whether `address` is a loopback address (127.0.0.0/8, ::1 or "localhost").
bool isLoopbackAddress(const std::string& address);

}  // namespace service
