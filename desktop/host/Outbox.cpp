/*
 * Keeps a queue as files in one directory, with no list in memory, so games left by an earlier run
 * are found again. add() writes a game under a fresh name, waiting() lists the names and read()
 * loads one. A name then leaves the queue through remove() or keepAside().
 */
#include "desktop/host/Outbox.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "desktop/host/DataFiles.h"
#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"

namespace desktop {
namespace {

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Names sort by the time they were made; the random part keeps two games of one millisecond apart.
std::string freshName() {
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    char stamp[24];
    // Padding to 15 digits makes text order equal number order: 1700000000000 becomes
    // "001700000000000".
    std::snprintf(stamp, sizeof stamp, "%015lld", static_cast<long long>(millis));
    return std::string(stamp) + "-" + randomHex(4) + Outbox::kSuffix;
}

}  // namespace

Outbox::Outbox(std::string directory) : _directory(std::move(directory)) {
    if (ensurePrivateDirectory(_directory)) engine::FileUtils::removeLeftoverTemporaries(_directory);
}

std::string Outbox::pathOf(const std::string& name) const {
    return joinPath(_directory, name);
}

std::optional<std::string> Outbox::add(const std::string& replay) {
    const std::string name = freshName();
    if (!writePrivateTextFile(pathOf(name), replay)) {
        engine::log("desktop host: cannot keep a finished game for the leaderboard in '%s'",
                    _directory.c_str());
        return std::nullopt;
    }
    return name;
}

std::vector<std::string> Outbox::waiting() const {
    std::vector<std::string> names;
    std::error_code failed;
    // A directory that cannot be opened gives an empty list, not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(_directory, failed)) {
        const std::string name = entry.path().filename().string();
        // The suffix test comes first and fails for an empty name, so front() has a character to
        // read. It also leaves out "NAME.replay.rejected" and its reason file.
        if (endsWith(name, kSuffix) && name.front() != '.' && entry.is_regular_file(failed))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> Outbox::read(const std::string& name) const {
    return readTextFile(pathOf(name));
}

void Outbox::remove(const std::string& name) {
    std::error_code failed;
    // The filesystem call also returns false for a file that is already gone, but without an
    // error; that case is not logged.
    if (!std::filesystem::remove(pathOf(name), failed) && failed)
        engine::log("desktop host: cannot remove the sent game '%s': %s", pathOf(name).c_str(),
                    failed.message().c_str());
}

void Outbox::keepAside(const std::string& name, const std::string& reason) {
    const std::string aside = pathOf(name) + ".rejected";
    std::error_code failed;
    std::filesystem::rename(pathOf(name), aside, failed);
    // The game still has its old name here, so waiting() will list it again.
    if (failed) {
        engine::log("desktop host: cannot keep the turned-down game '%s' aside: %s", pathOf(name).c_str(),
                    failed.message().c_str());
        return;
    }
    writeTextFile(aside + ".reason", reason + "\n");
}

}  // namespace desktop
