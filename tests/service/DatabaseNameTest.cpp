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
        {"data/host=x.db", false, "data/host=x.db"},  // a file whose name holds '='
        {"postgresql://ovi:pa55@db.example:5432/ovi", true, "postgresql://ovi:***@db.example:5432/ovi"},
        {"postgres://ovi:p:w@db/ovi", true, "postgres://ovi:***@db/ovi"},
        {"postgresql://ovi@db:5432/ovi", true, "postgresql://ovi@db:5432/ovi"},
        {"postgresql://db:5432/ovi?sslmode=require&password=pa55", true,
         "postgresql://db:5432/ovi?sslmode=require&password=***"},
        {"postgresql:///ovi?password=pa55&host=/run/pg", true, "postgresql:///ovi?password=***&host=/run/pg"},
        {"host=db dbname=ovi user=ovi password=pa55", true, "host=db dbname=ovi user=ovi password=***"},
        {"dbname = ovi password = 'pa 55\\' x' port=5432", true, "dbname = ovi password = *** port=5432"},
        {"  user=ovi password=", true, "  user=ovi password=***"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isPostgresConnectionString(c.database), c.postgres) << c.database;
        EXPECT_EQ(maskedDatabaseName(c.database), c.shown) << c.database;
    }
}

}  // namespace
}  // namespace service
