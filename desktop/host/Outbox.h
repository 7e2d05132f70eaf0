#pragma once

#include <optional>
#include <string>
#include <vector>

namespace desktop {

// Finished ranked games waiting for the service: one private file per game in one directory,
// each written whole (atomically) before it is sent, removed only once the service has taken it.
// A game the service turned down is kept aside as "NAME.rejected", its reason beside it in
// "NAME.rejected.reason", for whoever wants to look into it.
class Outbox {
public:
    explicit Outbox(std::string directory);

    // The file's name, or nullopt (one log line) when it cannot be written.
    std::optional<std::string> add(const std::string& replay);
    // The games waiting, oldest first.
    std::vector<std::string> waiting() const;
    std::optional<std::string> read(const std::string& name) const;
    void remove(const std::string& name);
    void keepAside(const std::string& name, const std::string& reason);

    static constexpr const char* kSuffix = ".replay";

private:
    std::string pathOf(const std::string& name) const;

    std::string _directory;
};

}  // namespace desktop
