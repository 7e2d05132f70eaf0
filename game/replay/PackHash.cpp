#include "game/replay/PackHash.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/core/Sha256.h"

namespace replay {
namespace {

namespace fs = std::filesystem;

// Folders of the pack whose pictures the play field measures.
constexpr const char* kFolders[] = {"allImages", "background", "common", "texture"};

std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A PNG's width and height from its header; the whole file's hash for anything else.
std::string pictureSize(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    char head[24] = {};
    in.read(head, sizeof head);
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    if (in.gcount() == sizeof head &&
        std::equal(SIGNATURE, SIGNATURE + 8, reinterpret_cast<unsigned char*>(head)) &&
        std::string_view(head + 12, 4) == "IHDR") {
        auto be32 = [&](int at) {
            uint32_t v = 0;
            for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(head[at + i]);
            return v;
        };
        return std::to_string(be32(16)) + "x" + std::to_string(be32(20));
    }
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
