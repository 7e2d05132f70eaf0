#include "OvivolleyRun.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/platform/ImageDecoder.h"

extern char** environ;

namespace e2e {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ovivolley-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    _path = pattern;
}

TempDir::~TempDir() {
    std::error_code error;
    std::filesystem::remove_all(_path, error);
}

RunResult runOvivolley(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
    TempDir scratch;
    const std::string errorFile = scratch.file("stderr.txt");

    std::map<std::string, std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const size_t equals = text.find('=');
        if (equals != std::string::npos) environment[text.substr(0, equals)] = text.substr(equals + 1);
    }
    environment["SDL_VIDEODRIVER"] = "offscreen";
    environment["SDL_AUDIODRIVER"] = "dummy";
    for (const auto& [name, value] : env) environment[name] = value;

    std::vector<std::string> envStrings, argStrings = {OVIVOLLEY_BINARY};
    for (const auto& [name, value] : environment) envStrings.push_back(name + "=" + value);
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (std::string& arg : argStrings) argv.push_back(arg.data());
    for (std::string& entry : envStrings) envp.push_back(entry.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        const int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) dup2(fd, STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDOUT_FILENO);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    RunResult result;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    result.errorOutput = readFile(errorFile);
    return result;
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
}

Json::Value parseJson(const std::string& text) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream stream(text);
    EXPECT_TRUE(Json::parseFromStream(builder, stream, &value, &errors)) << errors;
    return value;
}

Json::Value readJson(const std::string& path) {
    return parseJson(readFile(path));
}

std::array<uint8_t, 3> Picture::rgbAtDesign(float x, float y, float unit) const {
    const uint8_t* p = at(static_cast<int>(x * unit), height - 1 - static_cast<int>(y * unit));
    return {p[0], p[1], p[2]};
}

int Picture::countNear(const Json::Value& box, std::array<uint8_t, 3> rgb, float unit) const {
    const int x0 = static_cast<int>(box[0].asFloat() * unit), w = static_cast<int>(box[2].asFloat() * unit);
    const int y0 = height - static_cast<int>((box[1].asFloat() + box[3].asFloat()) * unit);
    const int h = static_cast<int>(box[3].asFloat() * unit);
    int count = 0;
    for (int y = std::max(y0, 0); y < std::min(y0 + h, height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x0 + w, width); ++x) {
            const uint8_t* p = at(x, y);
            bool near = true;
            for (int c = 0; c < 3; ++c) near = near && std::abs(p[c] - rgb[c]) < 40;
            count += near;
        }
    return count;
}

Picture decodePng(const std::string& path) {
    const std::string bytes = readFile(path);
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n") << path;
    Picture picture;
    EXPECT_TRUE(engine::decodeImageWithSdl(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                           picture.width, picture.height, picture.rgba));
    return picture;
}

}  // namespace e2e
