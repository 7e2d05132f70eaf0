#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <string>

#include "service/PostgresConnection.h"

namespace servicetest {

// The throw-away PostgreSQL server of this test run, which the CTest fixture starts
// (postgres/start-server.sh) before the first test that needs it and stops after the last.
class PostgresTestServer {
public:
    // The folder of the server's socket; "" with the reason as a test failure when there is none.
    static std::string socketDir() {
        std::ifstream file(std::string(OVIVOLLEY_TEST_POSTGRES_STATE) + "/socket-dir");
        std::string dir;
        std::getline(file, dir);
        if (dir.empty()) {
            ADD_FAILURE()
                << "no PostgreSQL test server: run these tests through ctest, whose fixture starts one "
                   "(it needs Debian's 'postgresql' package, see scripts/install-deps.sh), or start "
                   "one with tests/service/postgres/start-server.sh " OVIVOLLEY_TEST_POSTGRES_STATE;
        }
        return dir;
    }
    // The URL of database `name` on the server, as --db takes it; `password` is sent and ignored
    // (the server trusts its socket), so a test can look for it in what the service shows.
    static std::string url(const std::string& name, const std::string& password = "") {
        return "postgresql://ovivolley" + (password.empty() ? "" : ":" + password) + "@/" + name +
               "?host=" + socketDir();
    }
    static std::unique_ptr<service::PostgresConnection> connect(const std::string& name) {
        std::string error;
        auto connection =
            service::PostgresConnection::open(url(name), service::PostgresTimeouts{}, nullptr, error);
        EXPECT_TRUE(connection) << error;
        return connection;
    }
};

// A database of its own for one test, dropped at the end (with any connection still on it).
class PostgresTestDatabase {
public:
    PostgresTestDatabase() {
        static std::atomic<int> made{0};
        _name = "test_" + std::to_string(getpid()) + "_" + std::to_string(made++);
        admin("CREATE DATABASE " + _name);
    }
    ~PostgresTestDatabase() { admin("DROP DATABASE IF EXISTS " + _name + " WITH (FORCE)"); }
    PostgresTestDatabase(const PostgresTestDatabase&) = delete;
    PostgresTestDatabase& operator=(const PostgresTestDatabase&) = delete;

    const std::string& name() const { return _name; }
    std::string url(const std::string& password = "") const {
        return PostgresTestServer::url(_name, password);
    }
    // Fixed SQL run on the server's own database (names here are the test's, never a request's).
    static bool admin(const std::string& sql) {
        auto connection = PostgresTestServer::connect("postgres");
        const bool done = connection && connection->runScript(sql);
        EXPECT_TRUE(done) << sql << ": " << (connection ? connection->lastError() : "");
        return done;
    }
    // Every connection to the database ended, and no new one allowed until `reopen`.
    void cutOff() const {
        admin("ALTER DATABASE " + _name + " ALLOW_CONNECTIONS false");
        admin("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE datname = '" + _name + "'");
    }
    void reopen() const { admin("ALTER DATABASE " + _name + " ALLOW_CONNECTIONS true"); }

private:
    std::string _name;
};

}  // namespace servicetest
