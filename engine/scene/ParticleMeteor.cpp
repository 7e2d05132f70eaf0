/*
 * Tunes the inherited emitter into an endless fiery trail and builds the soft round picture its
 * sparks use. The plain init and the counted factory both lead to initWithTotalParticles, which
 * lets the base set itself up first and then overwrites its defaults. The picture is computed on
 * first use and put in the shared texture cache, where later emitters find it by key.
 */
#include "engine/scene/ParticleMeteor.h"

#include <cmath>
#include <vector>

#include "engine/render/Image.h"
#include "engine/resource/TextureCache.h"

namespace engine {
namespace {

const char* const SPARK_TEXTURE_KEY = "engine:particle-spark";
constexpr int SPARK_PIXELS = 32;
constexpr size_t SPARK_BYTES = size_t{SPARK_PIXELS} * SPARK_PIXELS * 4;

// White, opaque at the centre and fading to nothing at the rim.
Texture* sparkTexture() {
    TextureCache& cache = TextureCache::shared();
    if (Texture* texture = cache.getTextureForKey(SPARK_TEXTURE_KEY)) return texture;
    std::vector<uint8_t> rgba(SPARK_BYTES);
    const float centre = (SPARK_PIXELS - 1) / 2.0f;
    for (int y = 0; y < SPARK_PIXELS; ++y) {
        for (int x = 0; x < SPARK_PIXELS; ++x) {
            const float d = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre) /
                            (SPARK_PIXELS / 2.0f);
            // Squaring softens the falloff: pixel (15, 15) gets alpha 232, while a corner pixel
            // has d of about 1.37. The test for d >= 1 keeps the corners clear, since (1 - d)
            // squared would grow again out there.
            const float alpha = d >= 1 ? 0 : (1 - d) * (1 - d);
            uint8_t* px = &rgba[(static_cast<size_t>(y) * SPARK_PIXELS + static_cast<size_t>(x)) * 4];
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<uint8_t>(alpha * 255);
        }
    }
    Image* image = Image::createWithRawData(SPARK_PIXELS, SPARK_PIXELS, std::move(rgba));
    return image ? cache.addImage(image, SPARK_TEXTURE_KEY) : nullptr;
}

}  // namespace

ParticleMeteor* ParticleMeteor::create() {
    return createAutoreleased<ParticleMeteor>();
}

ParticleMeteor* ParticleMeteor::createWithTotalParticles(int count) {
    return createAutoreleasedWith<ParticleMeteor>(&ParticleMeteor::initWithTotalParticles, count);
}

bool ParticleMeteor::initWithTotalParticles(int count) {
    if (!ParticleSystem::initWithTotalParticles(count)) return false;
    setDuration(DURATION_INFINITY);
    setPositionType(PositionType::FREE);
    // Sparks drift up and back, away from the head, as a comet's tail streams.
    setGravity({-120, 140});
    setAngle(90);
    setAngleVar(360);
    setSpeed(20);
    setSpeedVar(8);
    setPosVar({3, 3});
    setLife(1.4f);
    setLifeVar(0.5f);
    setStartSize(44);
    setStartSizeVar(10);
    setEndSize(12);
    setEndSizeVar(4);
    setStartColor({1.0f, 0.62f, 0.18f, 1.0f});
    setStartColorVar({0.0f, 0.12f, 0.08f, 0.1f});
    setEndColor({0.85f, 0.12f, 0.02f, 0.0f});
    setEndColorVar({0.1f, 0.05f, 0.0f, 0.0f});
    // Reads the particle count and the life, so both must be set by now. Births then balance
    // deaths on average: 150 particles living 1.4 seconds need about 107 a second.
    setEmissionRate(static_cast<float>(getTotalParticles()) / getLife());
    setBlendAdditive(true);
    setTexture(sparkTexture());
    return true;
}

}  // namespace engine
