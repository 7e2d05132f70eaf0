#pragma once

#include <string>
#include <vector>

namespace engine {
class Image;
class Sprite;
class Texture;
}  // namespace engine

// Picture files scrambled with a repeating-key XOR; scrambling and unscrambling are the same.
namespace GameUtils {

// ENCRYPT_KEY_1 followed by ENCRYPT_KEY_2.
std::string pictureKeyText();
// Byte i XOR key[i mod strlen(key)]; a null or empty key leaves the bytes as they are.
void applyPictureKey(std::vector<unsigned char>& bytes, const char* key);

// The file found through the search paths, scrambled, written to the writable directory under
// the same name. False when the file is missing or cannot be written.
bool encryptImageFile(const char* fileName, const char* key);
// The file found through the search paths, unscrambled; empty (and size 0) when it is missing.
std::vector<unsigned char> decryptImageFile(const char* fileName, const char* key,
                                            unsigned long* size = nullptr);
// The unscrambled file decoded; null when it is missing or no picture. Autoreleased.
engine::Image* getEncryptedImageFromFile(const char* fileName, const char* key);
// NAME.png unscrambled into the texture cache as NAME, with the frames of NAME.plist; null when missing.
engine::Texture* loadEncryptedFrameFile(const char* name);
// A sprite of the unscrambled file, cached under its name; null when it is missing.
engine::Sprite* getSPriteFromEncryptedFile(const char* fileName);

}  // namespace GameUtils
