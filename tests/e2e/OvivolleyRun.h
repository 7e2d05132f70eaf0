#pragma once

#include <map>
#include <string>
#include <vector>

namespace e2e {

// A temporary directory removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

struct RunResult {
    int status = -1;  // the exit status, or -1 when the program did not exit normally
    std::string errorOutput;
};

// Runs the built program with `args`, headless drivers set and `env` added to its environment.
RunResult runOvivolley(const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& env = {});

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);

}  // namespace e2e
