#pragma once

#include "engine/scene/ParticleSystem.h"

namespace engine {

// A fiery comet: warm orange sparks that redden and fade as they drift off, emitted without end
// and left behind in the world as the emitter moves. Additive, with a soft round spark texture
// until a caller sets another.
class ParticleMeteor : public ParticleSystem {
public:
    static ParticleMeteor* create();
    static ParticleMeteor* createWithTotalParticles(int count);
    bool init() override { return initWithTotalParticles(150); }
    bool initWithTotalParticles(int count) override;

    std::string getDescription() const override { return "ParticleMeteor"; }

    ParticleMeteor() = default;
};

}  // namespace engine
