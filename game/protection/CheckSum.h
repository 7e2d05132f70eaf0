#pragma once

#include <string>

namespace GameUtils {

// 32 lower-case hexadecimal digits: the MD5 of the build's salt followed by `text`.
std::string getCheckSum(const std::string& text);

// The same digest without the salt, for any bytes.
std::string md5Hex(const std::string& bytes);

}  // namespace GameUtils
