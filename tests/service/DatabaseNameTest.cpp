#include <gtest/gtest.h>

#include "service/DatabaseName.h"

namespace service {
namespace {

TEST(DatabaseName, PostgresStringsAreKnownAndTheirPasswordsMasked) {
    const struct {
        std::string database;
        bool postgres;
        std::string shown;
    } cases[] = {
        {"ovivolley-service.db", false, "ovivolley-service.db"},
        {"/var/lib/ovi/service.db", false, "/var/lib/ovi/service.db"},
        {"/srv/a=b/service.db", false, "/srv/a=b/service.db"},  // a path that says it is one
        {"./host=x.db", false, "./host=x.db"},
        {"postgresql://ovi:pa55@db.example:5432/ovi", true, "postgresql://ovi:***@db.example:5432/ovi"},
        {"postgres://ovi:p:w@db/ovi", true, "postgres://ovi:***@db/ovi"},
        {"postgresql://ovi@db:5432/ovi", true, "postgresql://ovi@db:5432/ovi"},
        {"postgresql://ovi:p%40ss%2Fw@db/ovi", true, "postgresql://ovi:***@db/ovi"},
        {"postgresql://db:5432/ovi?sslmode=require&password=pa55", true,
         "postgresql://db:5432/ovi?sslmode=require&password=***"},
        {"postgresql:///ovi?password=pa55&host=/run/pg", true, "postgresql:///ovi?password=***&host=/run/pg"},
        {"postgresql:///ovi?pass%77ord=pa55", true, "postgresql:///ovi?pass%77ord=***"},
        {"host=db dbname=ovi user=ovi password=pa55", true, "host=db dbname=ovi user=ovi password=***"},
        {"dbname = ovi password = 'pa 55\\' x' port=5432", true, "dbname = ovi password = *** port=5432"},
        {"  user=ovi password=", true, "  user=ovi password=***"},
        // libpq's strings that begin with no connection key were taken for a file's name.
        {"password=pa55 user=ovi dbname=ovi", true, "password=*** user=ovi dbname=ovi"},
        {"sslmode=require", true, "sslmode=require"},
        {"password=wrong\\ Tail99 dbname=ovi", true, "password=*** dbname=ovi"},
        {"sslpassword='a b' sslkey=/k.pem dbname=ovi", true, "sslpassword=*** sslkey=/k.pem dbname=ovi"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chooseDatabase(c.database).kind, c.postgres ? DatabaseKind::POSTGRES : DatabaseKind::SQLITE)
            << c.database << ": " << chooseDatabase(c.database).why;
        EXPECT_EQ(maskedDatabaseName(c.database), c.shown) << c.database;
    }
}

// What could mean a file as well as a database, or that libpq would read otherwise than it
// looks, is refused; its message never holds any piece of a password.
TEST(DatabaseName, AmbiguousTextIsRefusedWithItsSecretsMaskedWhole) {
    const struct {
        std::string database, shown, why;
    } cases[] = {
        {"", "", "empty"},
        {"data/host=x.db", "'data/host=x.db'", "holds '='"},
        {"file:service.db", "'file:service.db'", "no kind this service knows"},
        {"mysql://ovi:Secret1@db/ovi", "'mysql://ovi:***@db/ovi'", "no kind this service knows"},
        // libpq reads the password as "p" and the host as "ss": its errors would show them.
        {"postgresql://u:p@ss/w:rd@host/db", "'postgresql://u:***@host/db'", "%40"},
        {"postgresql://u:p/w@host/db", "'postgresql://u:***@host/db'", "%2F"},
        {"postgresql://db/ovi?password=a&b", "'postgresql://db/ovi?password=***'", "no PostgreSQL URL"},
        {"user=ovi password=Secret1 tail", "'user=ovi password=***'", "holds '='"},
        {"user=ovi password='Secret1 tail", "'user=ovi password=***'", "holds '='"},
        {"dbnam=ovi password=Secret1", "'dbnam=ovi password=***'", "holds '='"},
    };
    for (const auto& c : cases) {
        const DatabaseChoice choice = chooseDatabase(c.database);
        EXPECT_EQ(choice.kind, DatabaseKind::REFUSED) << c.database;
        EXPECT_NE(choice.why.find(c.why), std::string::npos) << c.database << ": " << choice.why;
        if (!c.shown.empty()) {
            EXPECT_NE(choice.why.find(c.shown), std::string::npos) << choice.why;
        }
        for (const char* secret : {"Secret1", "tail", "p@ss", "ss/w", "w:rd", "a&b"})
            EXPECT_EQ(choice.why.find(secret), std::string::npos) << secret << " in " << choice.why;
    }
}

}  // namespace
}  // namespace service
