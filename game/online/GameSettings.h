#pragma once

#include "game/online/IJsonSerializable.h"

// Remote game settings from the host: how many scene entries between interstitial offers.
class GameSettings : public IJsonSerializable {
public:
    void Serialize(Json::Value& /*root*/) override {}
    void Deserialize(Json::Value& root) override;

    int getInterstitialAdCounter() const { return _interstitialAdCounter; }

private:
    int _interstitialAdCounter = 1;
};
