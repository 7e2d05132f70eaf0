/*
 * Fills a promoted app's texts from a JSON object, a missing one becoming empty, and tests the
 * language code.
 */
#include "game/online/AppInfo.h"

#include <algorithm>
#include <cctype>

#include "game/online/JsonRead.h"

void AppInfo::Deserialize(const Json::Value& root) {
    _appName = JsonRead::asString(root, "appName");
    _imageLink = JsonRead::asString(root, "imageLink");
    _appLink = JsonRead::asString(root, "appLink");
    _language = JsonRead::asString(root, "language");
}

bool AppInfo::isVietNameseApp() const {
    std::string code = _language;
    // tolower is undefined for negative char values, so the lambda takes each one as unsigned.
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    return code == "vn" || code == "vi";
}
