#pragma once

#include <optional>
#include <string>
#include <vector>

#include "service/Database.h"

namespace service {

// One connection of either store, lent to the leaderboard's queries for one piece of work. The
// SQL is written once with $1, $2, … for its values; each store reads that its own way.
class SqlSession {
public:
    using Value = Database::Value;
    using Row = Database::Row;
    virtual ~SqlSession() = default;
    virtual std::optional<std::vector<Row>> query(const std::string& sql,
                                                  const std::vector<Value>& values) = 0;
    virtual std::optional<int> execute(const std::string& sql, const std::vector<Value>& values) = 0;
    // Whether a row taken for work may be locked so that other sessions skip it (PostgreSQL's
    // FOR UPDATE SKIP LOCKED); SQLite has one writer at a time and needs none.
    virtual bool locksRows() const = 0;
};

// SQLite's spelling of a statement written with $N: ?N binds the same value wherever it recurs.
std::string sqliteParameters(const std::string& sql);

}  // namespace service
