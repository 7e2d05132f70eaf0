#pragma once

#include "engine/core/Geometry.h"
#include "engine/ui/Button.h"

class AppInfo;

// A promoted app's icon: the downloaded picture once the texture cache holds it under the
// icon's URL, the local sample icon until then, always stretched to the sample icon's size.
class ButtonAppInfo : public engine::ui::Button {
public:
    static constexpr const char* SAMPLE_ICON = "sample_app_icon.png";

    // `info` is not owned: the layer's list keeps it alive as long as the strip shows it.
    static ButtonAppInfo* create(AppInfo* info);
    using engine::ui::Button::init;
    bool init(AppInfo* info);

    AppInfo* getAppInfo() const { return _appInfo; }
    // The picture arrived in the texture cache (host event 6).
    void onSuccessLoadImage();
    // The download failed (host event 7): the sample icon stays.
    void onFailLoadImage() {}

    // The slot of one icon: the sample picture's size.
    static engine::Size iconSize();
    std::string getDescription() const override { return "ButtonAppInfo"; }

protected:
    friend struct engine::RefFactory;
    ButtonAppInfo() = default;

private:
    // Shows the cached picture; false when the cache has none yet.
    bool showCachedPicture();

    AppInfo* _appInfo = nullptr;
};
