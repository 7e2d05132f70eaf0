/*
 * Runs particle systems for a counted number of frames and compares how many particles live, where
 * they are and what is drawn. With a steady rate and a fixed life, the expected counts follow from
 * the frame count alone at 60 frames a second. Counts taken while particles are being born or
 * dying allow one either way, as a birth or death may fall on either side of a frame.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/scene/ParticleMeteor.h"
#include "engine/scene/ParticleSystem.h"

namespace engine {
namespace {

using testing::RecordingBackend;
using testing::UiTest;

// 60 particles a second that each live 1 s and never move.
class ParticleSystemTest : public UiTest {
protected:
    // At 60 a second and a life of 1 s about 60 particles live at once, so the default total of
    // 100 is not reached. Tests that want the cap pass a smaller total or a longer life.
    ParticleSystem* addSystem(int total = 100) {
        ParticleSystem* system = ParticleSystem::createWithTotalParticles(total);
        system->setEmissionRate(60);
        system->setLife(1);
        system->setStartSize(4);
        scene->addChild(system);
        return system;
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToItsTotal) {
    ParticleSystem* system = addSystem(50);
    system->setLife(5);
    runFrames(30);  // 0.5 s
    EXPECT_NEAR(system->getParticleCount(), 30, 1);
    runFrames(60);
    // 90 would have been born after 1.5 s and none has died yet with a life of 5 s, so the total
    // is what holds the count at 50.
    EXPECT_EQ(system->getParticleCount(), 50);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndAutoRemoveTakesItAwayWhenTheLastDies) {
    ParticleSystem* system = addSystem();
    system->setAutoRemoveOnFinish(true);
    runFrames(30);
    system->stopSystem();
    EXPECT_NEAR(system->getParticleCount(), 30, 1);
    runFrames(45);  // those born in the first quarter second have died, no new ones came
    EXPECT_FALSE(system->isActive());
    EXPECT_NEAR(system->getParticleCount(), 15, 1);
    EXPECT_EQ(system->getParent(), scene);
    // Now 92 frames, about 1.53 s, have passed. The last particle was born by 0.5 s and so is dead
    // by 1.5 s.
    runFrames(17);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, DurationEndsEmissionAndResetStartsAgain) {
    ParticleSystem* system = addSystem();
    system->setDuration(0.25f);
    // Emission for 0.25 s plus a life of 1 s ends after 75 frames, well within 120.
    runFrames(120);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0);
    system->resetSystem();
    runFrames(10);
    EXPECT_TRUE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereBornRelativeOnesFollowTheEmitter) {
    struct Case {
        ParticleSystem::PositionType type;
        Vec2 expected;  // where the first particle is drawn after the emitter moves
    };
    const Case cases[] = {{ParticleSystem::PositionType::FREE, {100, 100}},
                          {ParticleSystem::PositionType::RELATIVE, {200, 150}},
                          {ParticleSystem::PositionType::GROUPED, {200, 150}}};
    for (const Case& c : cases) {
        ParticleSystem* system = addSystem();
        system->setPositionType(c.type);
        system->setPosition(100, 100);
        runFrames(2);
        ASSERT_GT(system->getParticleCount(), 0);
        system->setPosition(200, 150);
        runFrames(1);
        const Vec2 drawn = system->getParticleWorldPosition(0);
        EXPECT_NEAR(drawn.x, c.expected.x, 1e-3);
        EXPECT_NEAR(drawn.y, c.expected.y, 1e-3);
        // Takes the system out so that the next case starts with an empty scene.
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, DrawsOneColouredQuadPerParticleInOneCommand) {
    RecordingBackend& frames = recordFrames();
    ParticleSystem* system = addSystem();
    system->setStartColor({1, 0, 0, 1});
    // Equal start and end colours keep the colour the same at any age, so the first vertex can be
    // compared exactly.
    system->setEndColor({1, 0, 0, 1});
    system->setOpacity(51);
    runFrames(10);
    ASSERT_EQ(frames.commands.size(), 1u);
    const TrianglesCommand& command = frames.commands[0];
    // A quad is two triangles, hence six indices for each particle.
    EXPECT_EQ(command.indices.size(), static_cast<size_t>(system->getParticleCount()) * 6);
    EXPECT_EQ(command.vertices[0].color, (Color4B{255, 0, 0, 51}));
}

TEST_F(ParticleSystemTest, SameSeedSameRun) {
    auto run = [&](uint32_t seed) {
        ParticleMeteor* meteor = ParticleMeteor::create();
        // The seed is set before the first frame, as particles born earlier would not depend on
        // it.
        meteor->setSeed(seed);
        scene->addChild(meteor);
        runFrames(20);
        const Vec2 p = meteor->getParticleWorldPosition(5);
        meteor->removeFromParent();
        return p;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

}  // namespace
}  // namespace engine
