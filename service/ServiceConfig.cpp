/*
 * Fills in the paths a config leaves empty, lists the files the service keeps and recognises
 * loopback addresses. A path that is set is used as it stands; an empty one becomes a fixed name
 * beside the database. ownFilesOf goes through the same functions, so its list follows the same
 * defaults.
 */
#include "service/ServiceConfig.h"

#include <arpa/inet.h>

#include <filesystem>

#include "service/DatabaseName.h"

namespace service {
namespace {

// A PostgreSQL connection string is no folder (and may hold a password): the working directory.
std::string besideDatabase(const ServiceConfig& config, const char* name) {
    if (isPostgresConnectionString(config.databasePath)) return name;
    // "/data/a.db" gives "/data/cert.pem"; a bare "a.db" has no parent, which leaves "cert.pem" in
    // the working directory.
    const std::filesystem::path folder = std::filesystem::path(config.databasePath).parent_path();
    return (folder / name).string();
}

}  // namespace

std::string certificateFileOf(const ServiceConfig& config) {
    return config.certificatePath.empty() ? besideDatabase(config, "cert.pem") : config.certificatePath;
}

std::string keyFileOf(const ServiceConfig& config) {
    return config.keyPath.empty() ? besideDatabase(config, "key.pem") : config.keyPath;
}

std::string ticketSecretFileOf(const ServiceConfig& config) {
    return config.ticketSecretFile.empty() ? besideDatabase(config, "ticket-secret")
                                           : config.ticketSecretFile;
}

std::vector<std::string> ownFilesOf(const ServiceConfig& config) {
    std::vector<std::string> files = {certificateFileOf(config), keyFileOf(config),
                                      ticketSecretFileOf(config)};
    if (!isPostgresConnectionString(config.databasePath)) {
        // The empty suffix stands for the database file itself.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            files.push_back(config.databasePath + suffix);
    }
    for (const std::string& file : {config.saltFile, config.logFile}) {
        if (!file.empty()) files.push_back(file);
    }
    return files;
}

bool isLoopbackAddress(const std::string& address) {
    if (address == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, address.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

}  // namespace service
