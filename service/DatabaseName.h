#pragma once

#include <string>

namespace service {

// Whether the --db text names a PostgreSQL database: a postgresql:// or postgres:// URL, or
// libpq's key=value form beginning with one of its connection keys (host=, dbname=, …).
// Anything else is the path of a SQLite file.
bool isPostgresConnectionString(const std::string& database);

// The --db text as a log or an error may show it: the password of a connection string (in a
// URL's user part, its password= parameter, or a key=value pair) replaced by "***".
std::string maskedDatabaseName(const std::string& database);

}  // namespace service
