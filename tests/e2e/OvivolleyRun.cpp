/*
 * Starts the game as a child process for the end-to-end tests, collects its exit status and
 * output, and reads back the files it leaves. The three public run functions differ just in what
 * they pass to runProgram, which builds the arguments and environment, forks, drains standard
 * error until it closes, and then reaps the child. The file, JSON and picture helpers turn
 * scripts, dumps and screenshots into values a test can check. Several of them report trouble
 * through non-fatal expectations, so the calling test carries on with whatever value it gets.
 */
#include "OvivolleyRun.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "engine/platform/ImageDecoder.h"

// POSIX has the program declare this variable itself.
extern char** environ;

namespace e2e {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ovivolley-e2e-XXXXXX").string();
    // mkdtemp() replaces the X's in place, so it needs the string's own writable buffer, and the
    // path is copied afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    _path = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code error;
    std::filesystem::remove_all(_path, error);
}

namespace {

// This process's environment, the headless drivers, then `extra`, as execve takes it.
std::vector<std::string> headlessEnvironment(const std::map<std::string, std::string>& extra) {
    // A map keeps one entry per name, and later writes win: `extra` can override even the two SDL
    // drivers. Splitting at the first '=' keeps "A=b=c" as name A with value "b=c".
    std::map<std::string, std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const size_t equals = text.find('=');
        if (equals != std::string::npos) environment[text.substr(0, equals)] = text.substr(equals + 1);
    }
    environment["SDL_VIDEODRIVER"] = "offscreen";
    environment["SDL_AUDIODRIVER"] = "dummy";
    for (const auto& [name, value] : extra) environment[name] = value;
    std::vector<std::string> entries;
    for (const auto& [name, value] : environment) entries.push_back(name + "=" + value);
    return entries;
}

// The pointers borrow the strings' buffers, so `strings` must outlive them and stay unchanged.
// execve finds the end of each array by the closing null.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::string readUntilClosed(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        // A read interrupted by a signal is tried again; on another error the text so far is
        // returned. The end comes when the last copy of the pipe's write end is closed.
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            return text;
        }
    }
}

// Standard error comes through a pipe, which a file-size cap does not limit; standard output goes
// to a file (thrown away under a cap, which would cut it).
RunResult runProgram(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                     std::optional<size_t> maxFileBytes, bool skipGuide = true) {
    // Lives until the return, because stdout.txt is read after the child has ended.
    TempDir scratch;
    const std::string outputFile = maxFileBytes ? "/dev/null" : scratch.file("stdout.txt");
    std::vector<std::string> envStrings = headlessEnvironment(env), argStrings = {OVIVOLLEY_BINARY};
    if (skipGuide) argStrings.push_back("--skip-guide");
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    // Built before the fork: the test process may have other threads, and a heap lock held by one
    // of them could stay locked in the child, so the child should not allocate.
    std::vector<char*> argv = pointersTo(argStrings), envp = pointersTo(envStrings);

    RunResult result;
    int errorPipe[2];
    if (pipe(errorPipe) != 0) return result;
    const pid_t child = fork();
    if (child == 0) {
        close(errorPipe[0]);
        dup2(errorPipe[1], STDERR_FILENO);
        const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) dup2(out, STDOUT_FILENO);
        if (maxFileBytes) {
            // The limit survives execve. With the hard limit set as well, an unprivileged program
            // cannot raise it again.
            const rlimit cap{static_cast<rlim_t>(*maxFileBytes), static_cast<rlim_t>(*maxFileBytes)};
            setrlimit(RLIMIT_FSIZE, &cap);
            // As a shell's `ulimit -f` leaves it: the program must ignore the signal itself.
            signal(SIGXFSZ, SIG_DFL);
        }
        execve(argv[0], argv.data(), envp.data());
        // Reached when execve fails. _exit skips the exit handlers and stdio buffers copied from
        // the test process; 127 is also a shell's status for a command not found.
        _exit(127);
    }
    // The parent's copy of the write end must go first, or the read below would never see the end.
    // Reading comes before waitpid() because a child blocked on a full pipe would never exit.
    close(errorPipe[1]);
    result.errorOutput = readUntilClosed(errorPipe[0]);
    close(errorPipe[0]);
    int status = 0;
    // After a failed fork child is -1, which waitpid() would take as "any child". A program killed
    // by a signal leaves the status at -1.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    if (!maxFileBytes) result.output = readFile(outputFile);
    return result;
}

}  // namespace

RunResult runOvivolley(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
    return runProgram(args, env, std::nullopt);
}

RunResult runOvivolleyWithGuide(const std::vector<std::string>& args,
                                const std::map<std::string, std::string>& env) {
    return runProgram(args, env, std::nullopt, false);
}

RunResult runOvivolleyOnAFullDisk(const std::vector<std::string>& args, size_t maxFileBytes,
                                  const std::map<std::string, std::string>& env) {
    return runProgram(args, env, maxFileBytes);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// A file that cannot be opened reads as an empty string, so a missing dump shows up as a parse
// failure in readJson().
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    // The stream closes at the end of the function, so the text is written out before a program is
    // started on it.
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
    // Design y grows upwards and rows grow downwards. With height 1280 and unit 2, point (10, 20)
    // is column 20, row 1280 - 1 - 40 = 1239. The point must lie inside the picture, as at()
    // indexes directly.
    const uint8_t* p = at(static_cast<int>(x * unit), height - 1 - static_cast<int>(y * unit));
    return {p[0], p[1], p[2]};
}

int Picture::countNear(const Json::Value& box, std::array<uint8_t, 3> rgb, float unit) const {
    const int x0 = static_cast<int>(box[0].asFloat() * unit), w = static_cast<int>(box[2].asFloat() * unit);
    // The box's top edge gives the first row. With height 1280 and unit 2, box [10, 20, 30, 40]
    // covers columns 20 to 79 and rows 1160 to 1239. The loops clamp a box that hangs over the
    // edge.
    const int y0 = height - static_cast<int>((box[1].asFloat() + box[3].asFloat()) * unit);
    const int h = static_cast<int>(box[3].asFloat() * unit);
    int count = 0;
    for (int y = std::max(y0, 0); y < std::min(y0 + h, height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x0 + w, width); ++x) {
            const uint8_t* p = at(x, y);
            bool near = true;
            // Strictly less than 40: a wanted 200 accepts 161 to 239.
            for (int c = 0; c < 3; ++c) near = near && std::abs(p[c] - rgb[c]) < 40;
            count += near;
        }
    return count;
}

Picture decodePng(const std::string& path) {
    const std::string bytes = readFile(path);
    // The PNG signature is checked apart from the decoding, and its failure message names the
    // file.
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n") << path;
    Picture picture;
    EXPECT_TRUE(engine::decodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                           picture.width, picture.height, picture.rgba));
    return picture;
}

}  // namespace e2e
