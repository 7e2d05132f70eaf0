#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/Quad.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

// An emitter of short-lived coloured quads. While active it emits `emissionRate` particles a
// second, never holding more than `totalParticles`, for `duration` seconds (DURATION_INFINITY:
// until stopped). Each particle is born at the source position ± its variance, moves at its
// speed along its angle (degrees, counter-clockwise from +x), is pulled by gravity and the
// optional radial and tangential accelerations, and blends its size and colour from start to
// end over its life. Every "Var" widens a value to value ± var, drawn from the system's own
// random generator, so one seed gives one run.
//
// FREE particles stay in the world where they were emitted (a moving emitter leaves a trail);
// RELATIVE and GROUPED particles move with the emitter. All particles are drawn as one
// TrianglesCommand. The additive flag is a hint a backend may ignore.
class ParticleSystem : public Node {
public:
    enum class PositionType { FREE, RELATIVE, GROUPED };
    static constexpr float DURATION_INFINITY = -1;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1;
    static constexpr int MAX_PARTICLES = 16000;  // four vertices each within 16-bit indices

    static ParticleSystem* create();
    static ParticleSystem* createWithTotalParticles(int count);
    bool init() override { return initWithTotalParticles(150); }
    virtual bool initWithTotalParticles(int count);

    // A whole texture, or a file or sheet frame by name (false and a log line when missing).
    void setTexture(Texture* texture);
    bool setTextureByName(const std::string& fileOrFrame);
    Texture* getTexture() const { return _texture.get(); }

    void setTotalParticles(int count);
    int getTotalParticles() const { return _totalParticles; }
    void setEmissionRate(float perSecond) { _emissionRate = perSecond; }
    float getEmissionRate() const { return _emissionRate; }
    void setDuration(float seconds) { _duration = seconds; }
    float getDuration() const { return _duration; }

    void setLife(float seconds) { _life = seconds; }
    float getLife() const { return _life; }
    void setLifeVar(float seconds) { _lifeVar = seconds; }
    float getLifeVar() const { return _lifeVar; }

    void setStartSize(float size) { _startSize = size; }
    float getStartSize() const { return _startSize; }
    void setStartSizeVar(float var) { _startSizeVar = var; }
    float getStartSizeVar() const { return _startSizeVar; }
    // START_SIZE_EQUAL_TO_END_SIZE keeps each particle's start size.
    void setEndSize(float size) { _endSize = size; }
    float getEndSize() const { return _endSize; }
    void setEndSizeVar(float var) { _endSizeVar = var; }
    float getEndSizeVar() const { return _endSizeVar; }

    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColorVar(const Color4F& var) { _startColorVar = var; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColorVar(const Color4F& var) { _endColorVar = var; }
    const Color4F& getEndColorVar() const { return _endColorVar; }

    void setSpeed(float speed) { _speed = speed; }
    float getSpeed() const { return _speed; }
    void setSpeedVar(float var) { _speedVar = var; }
    float getSpeedVar() const { return _speedVar; }
    void setAngle(float degrees) { _angle = degrees; }
    float getAngle() const { return _angle; }
    void setAngleVar(float degrees) { _angleVar = degrees; }
    float getAngleVar() const { return _angleVar; }
    void setGravity(const Vec2& gravity) { _gravity = gravity; }
    const Vec2& getGravity() const { return _gravity; }
    // Away from (positive) or towards the source point, and across that direction.
    void setRadialAccel(float accel) { _radialAccel = accel; }
    float getRadialAccel() const { return _radialAccel; }
    void setRadialAccelVar(float var) { _radialAccelVar = var; }
    void setTangentialAccel(float accel) { _tangentialAccel = accel; }
    float getTangentialAccel() const { return _tangentialAccel; }
    void setTangentialAccelVar(float var) { _tangentialAccelVar = var; }

    // Where particles are born, in the emitter's units, and how far from there.
    void setSourcePosition(const Vec2& position) { _sourcePosition = position; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setPosVar(const Vec2& var) { _posVar = var; }
    const Vec2& getPosVar() const { return _posVar; }
    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }

    void setBlendAdditive(bool additive) { _blendAdditive = additive; }
    bool isBlendAdditive() const { return _blendAdditive; }
    // Once stopped and empty, the system removes itself from its parent.
    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    // Stops emitting; living particles play out.
    void stopSystem();
    // Drops every particle and emits again from the start of the duration.
    void resetSystem();
    bool isActive() const { return _active; }
    int getParticleCount() const { return static_cast<int>(_particles.size()); }
    // Restarts the random sequence.
    void setSeed(uint32_t seed) { _randomState = seed ? seed : 1; }

    // Where a particle is drawn, in world units.
    Vec2 getParticleWorldPosition(int index) const;

    std::string getDescription() const override { return "ParticleSystem"; }
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    ParticleSystem() = default;

private:
    struct Particle {
        Vec2 position;       // emitter units
        Vec2 birthPosition;  // emitter units
        Vec2 birthWorld;     // FREE: where it was born in the world
        Vec2 velocity;
        Color4F color, colorDelta;  // per second
        float size = 0, sizeDelta = 0;
        float radialAccel = 0, tangentialAccel = 0;
        float timeToLive = 0;
    };

    // Uniform in [-1, 1].
    float randomMinus1To1();
    float vary(float value, float var) { return value + var * randomMinus1To1(); }
    Color4F varyColor(const Color4F& color, const Color4F& var);
    void emit(float dt);
    void addParticle();
    void advance(Particle& particle, float dt) const;
    Vec2 centreInWorld(const Particle& particle, const AffineTransform& nodeToWorld) const;

    RefPtr<Texture> _texture;
    QuadTexCoords _texCoords{Vec2{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    int _totalParticles = 0;
    float _emissionRate = 0, _emitCounter = 0;
    float _duration = DURATION_INFINITY, _elapsed = 0;
    float _life = 1, _lifeVar = 0;
    float _startSize = 10, _startSizeVar = 0, _endSize = START_SIZE_EQUAL_TO_END_SIZE, _endSizeVar = 0;
    Color4F _startColor = Color4F::WHITE, _startColorVar{0, 0, 0, 0};
    Color4F _endColor = Color4F::WHITE, _endColorVar{0, 0, 0, 0};
    float _speed = 0, _speedVar = 0, _angle = 90, _angleVar = 0;
    Vec2 _gravity;
    float _radialAccel = 0, _radialAccelVar = 0, _tangentialAccel = 0, _tangentialAccelVar = 0;
    Vec2 _sourcePosition, _posVar;
    PositionType _positionType = PositionType::FREE;
    bool _blendAdditive = false;
    bool _autoRemoveOnFinish = false;
    bool _active = true;
    uint32_t _randomState = 0x2545F491u;
    std::vector<Particle> _particles;
};

}  // namespace engine
