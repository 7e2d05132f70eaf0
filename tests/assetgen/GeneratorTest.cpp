// The generator is deterministic and reports a folder it cannot write.

#include "ResourceFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <string>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as stored; a file that cannot be opened reads as empty.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The process id keeps simultaneous test runs apart. Leftovers are removed but the folder is not
// created, so a caller that needs it makes it.
fs::path scratchDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("assetgen_tests_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    return dir;
}

// Gives the status of std::system, 0 for a successful exit; on failure it need not equal the exit
// code, so the tests only compare it with 0.
int run(const std::string& arguments) {
    return std::system((std::string(ASSETGEN_BINARY) + " " + arguments + " >/dev/null 2>&1").c_str());
}

}  // namespace

TEST(Generator, SecondRunWritesTheSameBytes) {
    const fs::path again = scratchDir("again");
    ASSERT_EQ(run(again.string()), 0);
    const fs::path built(assetgen_test::resourcesDir());
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(again)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), again);
        ASSERT_TRUE(fs::exists(built / relative)) << relative;
        EXPECT_EQ(readAll(entry.path()), readAll(built / relative)) << relative << " differs between runs";
        ++compared;
    }
    // An empty output folder would pass the loop above without one comparison; this floor catches
    // it.
    EXPECT_GT(compared, 100);
    fs::remove_all(again);
}

TEST(Generator, FailsWhenTheOutputCannotBeWritten) {
    const fs::path dir = scratchDir("blocked");
    fs::create_directories(dir);
    const fs::path file = dir / "not_a_folder";
    // The temporary stream closes at the end of this statement, so the file exists before the
    // generator runs.
    std::ofstream(file) << "x";
    // A folder below a plain file cannot be made, whoever runs the test.
    EXPECT_NE(run((file / "resources").string()), 0);
    EXPECT_NE(run(""), 0) << "no output folder is a usage error";
    fs::remove_all(dir);
}
