/*
 * Reads picture files whose bytes are XORed with a repeating key and turns them into images,
 * cached textures, sprite frames or sprites. Each loader goes through decryptImageFile, which
 * reads the whole file into memory and applies the key there, so the plain picture is not written
 * to disk. Only encryptImageFile writes, and it puts the scrambled copy under the writable path.
 * An empty byte vector is the common sign of failure and stops each loader before it decodes.
 */
#include "game/protection/ScrambledPictures.h"

#include <cstring>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameUtils.h"

namespace GameUtils {
namespace {

std::vector<unsigned char> readThroughSearchPaths(const char* fileName) {
    if (isNullOrEmptyString(fileName)) return {};
    std::optional<std::string> content = engine::FileUtils::shared().readFile(fileName);
    if (!content) return {};
    return std::vector<unsigned char>(content->begin(), content->end());
}

// Adds the picture under `key` and gives the cached texture; an existing key keeps its texture.
engine::Texture* cachePicture(const std::vector<unsigned char>& bytes, const std::string& key) {
    engine::Image* image = engine::Image::createWithImageData(bytes.data(), bytes.size());
    // Bytes that do not decode leave the cache untouched.
    if (image == nullptr) return nullptr;
    return engine::TextureCache::shared().addImage(image, key);
}

}  // namespace

std::string pictureKeyText() {
    return std::string(ENCRYPT_KEY_1) + ENCRYPT_KEY_2;
}

void applyPictureKey(std::vector<unsigned char>& bytes, const char* key) {
    const size_t keyLength = key == nullptr ? 0 : std::strlen(key);
    if (keyLength == 0) return;
    // XOR with the same byte twice restores the original, so one loop serves both directions: 0x50
    // with key byte 0x41 becomes 0x11, and 0x11 becomes 0x50 again. With a three-byte key, byte 4
    // uses key[1].
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= static_cast<unsigned char>(key[i % keyLength]);
}

bool encryptImageFile(const char* fileName, const char* key) {
    std::vector<unsigned char> bytes = readThroughSearchPaths(fileName);
    if (bytes.empty()) return false;
    applyPictureKey(bytes, key);
    engine::FileUtils& files = engine::FileUtils::shared();
    const std::string target = files.getWritablePath() + fileName;
    // fileName may carry folders of its own, which need not exist under the writable path yet. For
    // "ui/a.png" everything up to "ui" is created before the write.
    const size_t slash = target.find_last_of('/');
    if (slash != std::string::npos) files.createDirectories(target.substr(0, slash));
    return files.writeFileAtomically(
        target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<unsigned char> decryptImageFile(const char* fileName, const char* key, unsigned long* size) {
    std::vector<unsigned char> bytes = readThroughSearchPaths(fileName);
    applyPictureKey(bytes, key);
    if (size != nullptr) *size = static_cast<unsigned long>(bytes.size());
    return bytes;
}

engine::Image* getEncryptedImageFromFile(const char* fileName, const char* key) {
    const std::vector<unsigned char> bytes = decryptImageFile(fileName, key);
    if (bytes.empty()) return nullptr;
    return engine::Image::createWithImageData(bytes.data(), bytes.size());
}

engine::Texture* loadEncryptedFrameFile(const char* name) {
    if (isNullOrEmptyString(name)) return nullptr;
    const std::string sheet = name;
    const std::vector<unsigned char> bytes =
        decryptImageFile((sheet + ".png").c_str(), pictureKeyText().c_str());
    if (bytes.empty()) return nullptr;
    engine::Texture* texture = cachePicture(bytes, sheet);
    // The frames refer to this texture, so they are registered only once it exists. The sheet name
    // without extension is the cache key, while the picture and the frame list add ".png" and
    // ".plist" to it.
    if (texture != nullptr)
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet + ".plist", texture);
    return texture;
}

engine::Sprite* getSPriteFromEncryptedFile(const char* fileName) {
    const std::vector<unsigned char> bytes = decryptImageFile(fileName, pictureKeyText().c_str());
    if (bytes.empty()) return nullptr;
    // The key here is the file name as passed, extension included, unlike the sheet loader's. A
    // repeated call reads and unscrambles the file again, yet the sprite gets the texture already
    // cached.
    engine::Texture* texture = cachePicture(bytes, fileName);
    return texture == nullptr ? nullptr : engine::Sprite::createWithTexture(texture);
}

}  // namespace GameUtils
