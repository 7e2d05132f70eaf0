#pragma once

#include <string>

namespace desktop {

// The player this device signed in as on the service: the name and the secret token the service
// gave for it, kept in one private (0600) file of the data directory. A damaged file counts as
// not signed in.
class PlayerAccount {
public:
    explicit PlayerAccount(std::string path);

    bool signedIn() const { return !_token.empty(); }
    const std::string& name() const { return _name; }
    const std::string& token() const { return _token; }
    // False (and the account unchanged) when the file cannot be written.
    bool keep(const std::string& name, const std::string& token);

private:
    void load();

    std::string _path;
    std::string _name;
    std::string _token;
};

}  // namespace desktop
