#include "game/replay/PackHash.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Sha256.h"
#include "engine/platform/ImageDecoderHeader.h"

namespace replay {
namespace {

namespace fs = std::filesystem;

// Folders of the pack whose pictures the play field measures.
constexpr const char* kFolders[] = {"allImages", "background", "common", "texture"};

std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A PNG's or a WebP's width and height from its header (the browser edition ships the same art as
// lossless WebP under the same names: the same geometry, the same pack); the whole file's hash for
// anything else, as before.
std::string pictureSize(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    uint8_t head[32] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const auto header = engine::readPictureHeader(head, static_cast<size_t>(in.gcount()));
    if (header && header->format != engine::PictureFormat::Jpeg)
        return std::to_string(header->width) + "x" + std::to_string(header->height);
    return engine::Sha256::hex(readWhole(path));
}

}  // namespace

std::string packHash(const std::string& resourceRoot) {
    std::vector<std::string> files;
    std::error_code error;
    for (const char* folder : kFolders) {
        const fs::path dir = fs::path(resourceRoot) / folder;
        if (!fs::is_directory(dir, error)) continue;
        for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
            if (!it->is_regular_file(error)) continue;
            const std::string ext = it->path().extension().string();
            if (ext == ".png" || ext == ".jpg" || ext == ".plist")
                files.push_back(fs::relative(it->path(), resourceRoot, error).generic_string());
        }
    }
    if (files.empty()) return {};
    std::sort(files.begin(), files.end());
    engine::Sha256 hash;
    for (const std::string& file : files) {
        const fs::path path = fs::path(resourceRoot) / file;
        const bool sheet = path.extension() == ".plist";
        hash.update(file +
                    (sheet ? " sheet " + engine::Sha256::hex(readWhole(path)) : " " + pictureSize(path)) +
                    "\n");
    }
    return hash.hexDigest();
}

}  // namespace replay
