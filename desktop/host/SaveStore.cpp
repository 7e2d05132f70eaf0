/*
 * Stores each text in its own file, named after the encoded key. All operations go through
 * pathForKey(), where an empty path means that the key cannot be stored, and each of them checks
 * for that before touching the disk.
 */
#include "desktop/host/SaveStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "desktop/host/DataFiles.h"
#include "engine/core/Log.h"

namespace desktop {
namespace {

bool isPlainKeyCharacter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Letters, digits, '_' and '-' stay; every other byte becomes %XX; the empty key is "%".
// Distinct keys give distinct names, and none is "." or ".." or holds a '/'.
std::string fileNameForKey(const std::string& key) {
    // '%' is itself encoded, which keeps names distinct: "a/b" becomes "a%2Fb.txt", while the key
    // "a%2Fb" becomes "a%252Fb.txt".
    static constexpr char kDigits[] = "0123456789ABCDEF";
    if (key.empty()) return "%.txt";
    std::string name;
    // Read as unsigned, so that a byte above 127 gives an index from 0 to 15 after the shift and
    // not a negative one.
    for (unsigned char c : key) {
        if (isPlainKeyCharacter(c)) {
            name += static_cast<char>(c);
        } else {
            name += '%';
            name += kDigits[c >> 4];
            name += kDigits[c & 15];
        }
    }
    return name + ".txt";
}

}  // namespace

SaveStore::SaveStore(std::string directory) : _directory(std::move(directory)) {}

std::string SaveStore::pathForKey(const std::string& key) const {
    const std::string name = fileNameForKey(key);
    // The limit applies to the encoded name with its ".txt": 236 plain characters just fit, but
    // only 78 encoded bytes do, at three characters each.
    if (name.size() > kMaxFileNameLength) return {};
    return joinPath(_directory, name);
}

bool SaveStore::save(const std::string& key, const std::string& text) {
    const std::string path = pathForKey(key);
    if (path.empty()) {
        engine::log("desktop host: a key of %zu bytes is too long to be stored", key.size());
        return false;
    }
    return ensurePrivateDirectory(_directory) && writeTextFile(path, text);
}

bool SaveStore::holds(const std::string& key) const {
    const std::string path = pathForKey(key);
    std::error_code error;
    // symlink_status looks at the entry itself, so a link whose target is gone still counts as
    // held. The error argument keeps a failed lookup from throwing.
    return !path.empty() && std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

bool SaveStore::keepAside(const std::string& key) const {
    const std::string path = pathForKey(key);
    if (path.empty()) return false;
    // A key with no file fails here as well and returns false.
    if (std::rename(path.c_str(), (path + ".damaged").c_str()) != 0) {
        engine::log("desktop host: cannot keep '%s' aside: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

std::optional<std::string> SaveStore::load(const std::string& key) const {
    const std::string path = pathForKey(key);
    if (path.empty()) return std::nullopt;
    return readTextFile(path);
}

}  // namespace desktop
