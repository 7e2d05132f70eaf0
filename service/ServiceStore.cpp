#include "service/ServiceStore.h"

#include "service/DatabaseName.h"
#include "service/PostgresStore.h"
#include "service/SqliteStore.h"

namespace service {

// Both stores' migrations end at this version: a database made by one build reads the same in
// either, and one store's test of an older schema holds for the other.
int ServiceStore::schemaVersion() {
    return 4;
}

bool ServiceStore::isClaimId(const std::string& claimId) {
    if (claimId.size() < 8 || claimId.size() > 64) return false;
    for (const char c : claimId) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::unique_ptr<ServiceStore> ServiceStore::open(const std::string& database, std::string& error,
                                                 const StoreOptions& options) {
    if (isPostgresConnectionString(database)) return PostgresStore::open(database, options, error);
    return SqliteStore::open(database, options.lockWait, error);
}

}  // namespace service
