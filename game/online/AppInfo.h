#pragma once

#include <json/value.h>

#include <string>

// One promoted app of the host's list: its name, icon (relative to the list's base URL), store
// link and language.
class AppInfo {
public:
    explicit AppInfo(const char* baseUrl) : _baseUrl(baseUrl ? baseUrl : "") {}
    void Deserialize(const Json::Value& root);

    const std::string& getAppName() const { return _appName; }
    // The base URL and the icon's link, put together as they are.
    std::string getImageLink() const { return _baseUrl + _imageLink; }
    const std::string& getAppLink() const { return _appLink; }
    const std::string& getLanguage() const { return _language; }
    // Language "vn" or "vi", in any letter case.
    bool isVietNameseApp() const;

private:
    std::string _baseUrl;
    std::string _appName;
    std::string _imageLink;
    std::string _appLink;
    std::string _language;
};
