#pragma once

#include <string>

namespace service {

enum class DatabaseKind { SQLITE, POSTGRES, REFUSED };

struct DatabaseChoice {
    DatabaseKind kind = DatabaseKind::REFUSED;
    std::string why;  // REFUSED: what is wrong, naming the text masked
};

// What a --db text names. A postgresql:// or postgres:// URL, or any text holding '=' (but a
// path starting with "/", "./" or "../"), is PostgreSQL and must read as libpq reads it; a URL's
// password must have its '@' and '/' percent-encoded, since libpq would read them as the end of
// the password and put its tail in the host's name. Another URL scheme ("file:", "sqlite:"), a
// text holding '=' that libpq cannot read, and an empty text are refused: each could as well
// mean a file. Anything else is the path of a SQLite file.
DatabaseChoice chooseDatabase(const std::string& database);
bool isPostgresConnectionString(const std::string& database);

// The --db text as a log or an error may show it: every secret (a URL's password, password= and
// sslpassword= values, quoted or escaped) replaced whole by "***". A text libpq cannot read is
// masked from its first secret to its end, as where the secret ends is unknown.
std::string maskedDatabaseName(const std::string& database);

}  // namespace service
