#include "desktop/host/RemoteConfig.h"

namespace desktop {

// Interstitials are paced as on a phone (the desktop never shows one); two promoted apps of our
// own, one of them for Vietnamese players only, so the language filter has something to do.
const char* bundledRemoteConfig() {
    return R"json({
  "gameSettings": {"interstitialAdCounter": 3},
  "promotionApps": {
    "baseUrl": "https://promo.ovivolley.example/icons/",
    "listApps": [
      {"appName": "Nest Stacker", "imageLink": "nest-stacker.png",
       "appLink": "https://promo.ovivolley.example/apps/nest-stacker", "language": "en"},
      {"appName": "Trứng Vui", "imageLink": "trung-vui.png",
       "appLink": "https://promo.ovivolley.example/apps/trung-vui", "language": "vi"}
    ]
  }
})json";
}

}  // namespace desktop
