/*
 * Runs a particle simulation on the node's per-frame update and turns the survivors into one batch
 * of quads when drawn. Each update emits new particles, ages all of them, drops the expired and
 * moves the rest, in that order. Positions are kept in emitter units and become world positions
 * only on drawing or on request. Random draws share one state, so adding, removing or reordering a
 * draw changes every later particle of a seeded run.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resource/SpriteFrame.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// The frame must have a texture. A rotated frame lies on its side in the sheet, so its width and
// height swap: a 20 by 10 frame covers a region 10 wide and 20 high.
QuadTexCoords texCoordsOf(const SpriteFrame& frame) {
    const Texture* texture = frame.getTexture();
    const auto texW = static_cast<float>(texture->getPixelsWide()),
               texH = static_cast<float>(texture->getPixelsHigh());
    const Rect& r = frame.getRectInPixels();
    const float w = frame.isRotated() ? r.size.height : r.size.width;
    const float h = frame.isRotated() ? r.size.width : r.size.height;
    const float left = r.origin.x / texW, right = (r.origin.x + w) / texW;
    const float top = r.origin.y / texH, bottom = (r.origin.y + h) / texH;
    // Corners bottom-left, bottom-right, top-left, top-right; a rotated frame's left edge is the region's
    // top.
    if (frame.isRotated()) return {Vec2{left, top}, {left, bottom}, {right, top}, {right, bottom}};
    return {Vec2{left, bottom}, {right, bottom}, {left, top}, {right, top}};
}

// Leaves out the translation, because v is an offset and not a point; adding tx and ty to a
// particle's drift or corner would shift it by the node's position again.
Vec2 linearPart(const AffineTransform& t, const Vec2& v) {
    return {t.a * v.x + t.c * v.y, t.b * v.x + t.d * v.y};
}

}  // namespace

ParticleSystem* ParticleSystem::create() {
    return createAutoreleased<ParticleSystem>();
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int count) {
    return createAutoreleasedWith<ParticleSystem>(&ParticleSystem::initWithTotalParticles, count);
}

bool ParticleSystem::initWithTotalParticles(int count) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setTotalParticles(count);
    scheduleUpdate();
    return true;
}

void ParticleSystem::setTexture(Texture* texture) {
    _texture = texture;
    // Back to the whole picture, since an earlier setTextureByName may have left the coordinates
    // of a sheet frame.
    _texCoords = {Vec2{0, 1}, {1, 1}, {0, 0}, {1, 0}};
}

bool ParticleSystem::setTextureByName(const std::string& fileOrFrame) {
    Sprite* sprite = Sprite::create(fileOrFrame);  // knows where pictures live
    if (!sprite || !sprite->getTexture()) return false;
    if (const SpriteFrame* frame = sprite->getSpriteFrame()) {
        _texture = frame->getTexture();
        _texCoords = texCoordsOf(*frame);
    } else {
        setTexture(sprite->getTexture());
    }
    return true;
}

void ParticleSystem::setTotalParticles(int count) {
    _totalParticles = std::clamp(count, 0, MAX_PARTICLES);
    // Births are appended and removal keeps the order, so shrinking drops the youngest particles.
    if (static_cast<int>(_particles.size()) > _totalParticles)
        _particles.resize(static_cast<size_t>(_totalParticles));
    _particles.reserve(static_cast<size_t>(_totalParticles));
}

void ParticleSystem::stopSystem() {
    _active = false;
    _emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
}

// xorshift32: small, fast and the same on every platform.
float ParticleSystem::randomMinus1To1() {
    // Zero would stay zero for good under these shifts; setSeed turns a zero seed into 1, and a
    // non-zero state never becomes zero.
    uint32_t x = _randomState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    _randomState = x;
    return static_cast<float>(x) / static_cast<float>(UINT32_MAX) * 2 - 1;
}

Color4F ParticleSystem::varyColor(const Color4F& color, const Color4F& var) {
    const float r = vary(color.r, var.r), g = vary(color.g, var.g), b = vary(color.b, var.b),
                a = vary(color.a, var.a);
    return {clamp01(r), clamp01(g), clamp01(b), clamp01(a)};
}

void ParticleSystem::addParticle() {
    Particle p;
    p.timeToLive = std::max(vary(_life, _lifeVar), 0.0f);
    // A particle without life is skipped, which also keeps the divisions by life below from
    // dividing by zero. The caller still spends its interval on it.
    if (p.timeToLive <= 0) return;
    p.position = p.birthPosition =
        _sourcePosition + Vec2{_posVar.x * randomMinus1To1(), _posVar.y * randomMinus1To1()};
    p.birthWorld = getNodeToWorldTransform().apply(p.birthPosition);

    p.color = varyColor(_startColor, _startColorVar);
    const Color4F end = varyColor(_endColor, _endColorVar);
    const float life = p.timeToLive;
    p.colorDelta = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                    (end.a - p.color.a) / life};

    p.size = std::max(vary(_startSize, _startSizeVar), 0.0f);
    // The marker is tested before any variance is applied; taken as a plain size, -1 would be
    // raised to 0 and the particle would shrink away.
    const float endSize =
        _endSize == START_SIZE_EQUAL_TO_END_SIZE ? p.size : std::max(vary(_endSize, _endSizeVar), 0.0f);
    p.sizeDelta = (endSize - p.size) / life;

    const float angle = vary(_angle, _angleVar) * std::numbers::pi_v<float> / 180;
    p.velocity = Vec2{std::cos(angle), std::sin(angle)} * vary(_speed, _speedVar);
    p.radialAccel = vary(_radialAccel, _radialAccelVar);
    p.tangentialAccel = vary(_tangentialAccel, _tangentialAccelVar);
    _particles.push_back(p);
}

void ParticleSystem::emit(float dt) {
    if (!_active || _emissionRate <= 0) return;
    const float interval = 1 / _emissionRate;
    if (static_cast<int>(_particles.size()) < _totalParticles) _emitCounter += dt;
    // Time left over carries to the next frame: at 10 a second, a step of 0.25 from an empty
    // counter emits two particles and keeps 0.05.
    while (static_cast<int>(_particles.size()) < _totalParticles && _emitCounter >= interval) {
        addParticle();
        _emitCounter -= interval;
    }
    // A full system does not bank emissions for later.
    if (static_cast<int>(_particles.size()) >= _totalParticles)
        _emitCounter = std::min(_emitCounter, interval);
    _elapsed += dt;
    if (_duration != DURATION_INFINITY && _elapsed >= _duration) stopSystem();
}

void ParticleSystem::advance(Particle& p, float dt) const {
    const Vec2 radial = (p.position - _sourcePosition).getNormalized();
    const Vec2 tangential{-radial.y, radial.x};
    const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + _gravity;
    // Velocity changes first and the new one moves the particle: from rest, a gravity of 140 and a
    // step of 0.1 give speed 14 and a move of 1.4 in the same frame.
    p.velocity += accel * dt;
    p.position += p.velocity * dt;
    p.color = {clamp01(p.color.r + p.colorDelta.r * dt), clamp01(p.color.g + p.colorDelta.g * dt),
               clamp01(p.color.b + p.colorDelta.b * dt), clamp01(p.color.a + p.colorDelta.a * dt)};
    p.size = std::max(p.size + p.sizeDelta * dt, 0.0f);
}

void ParticleSystem::update(float dt) {
    emit(dt);
    for (Particle& p : _particles) p.timeToLive -= dt;
    // Expired particles go before the move, so one born with less life than this step is never
    // drawn.
    std::erase_if(_particles, [](const Particle& p) { return p.timeToLive <= 0; });
    for (Particle& p : _particles) advance(p, dt);
    if (!_active && _particles.empty() && _autoRemoveOnFinish && getParent()) {
        // Removal may release the last reference to this system, so this one keeps it alive until
        // the call returns.
        RefPtr<ParticleSystem> keepAlive(this);
        removeFromParentAndCleanup(true);
    }
}

Vec2 ParticleSystem::centreInWorld(const Particle& p, const AffineTransform& nodeToWorld) const {
    // Only the drift since birth goes through the current transform. Moving the emitter leaves the
    // particle in place, but turning or scaling it still turns or scales that drift.
    if (_positionType == PositionType::FREE)
        return p.birthWorld + linearPart(nodeToWorld, p.position - p.birthPosition);
    return nodeToWorld.apply(p.position);
}

Vec2 ParticleSystem::getParticleWorldPosition(int index) const {
    // An index out of range throws, a negative one too, as it converts to a huge size. Indices
    // shift when older particles expire.
    return centreInWorld(_particles.at(static_cast<size_t>(index)), getNodeToWorldTransform());
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const uint8_t opacity = getDisplayedOpacity();
    if (_particles.empty() || opacity == 0) return;
    TrianglesCommand command;
    command.texture = _texture;
    command.vertices.reserve(_particles.size() * 4);
    command.indices.reserve(_particles.size() * 6);
    for (const Particle& p : _particles) {
        const Vec2 centre = centreInWorld(p, nodeToWorld);
        const float half = p.size / 2;
        Color4B color = p.color.toColor4B();
        color.a = static_cast<uint8_t>(color.a * opacity / 255);
        // MAX_PARTICLES keeps this in 16 bits: the last of 16000 quads starts at 63996 and ends at
        // 63999.
        const auto base = static_cast<uint16_t>(command.vertices.size());
        // Same corner order as _texCoords. The two triangles share the diagonal from bottom-right
        // to top-left, so the second quad uses indices 4, 5, 6 and 6, 5, 7.
        const Vec2 corners[4] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
        for (int i = 0; i < 4; ++i) {
            command.vertices.push_back(
                {centre + linearPart(nodeToWorld, corners[i]), color, _texCoords[static_cast<size_t>(i)]});
        }
        for (int i : {0, 1, 2, 2, 1, 3}) command.indices.push_back(static_cast<uint16_t>(base + i));
    }
    renderer.addTriangles(std::move(command));
}

}  // namespace engine
