/*
 * Keeps the service address in one function-local static, filled from the build setting on first
 * use and replaced by the setter.
 */
#include "game/app/GameUtils.h"
#include "game/protection/BuildSettings.h"

namespace GameUtils {
namespace {

std::string& apiBaseUrl() {
    static std::string url = BuildSettings::serviceUrl();
    return url;
}

}  // namespace

const std::string& getApiBaseUrl() { return apiBaseUrl(); }

void setApiBaseUrl(const std::string& url) { apiBaseUrl() = url; }

}  // namespace GameUtils
