// Owning a new engine object without autoreleasing it.
#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

namespace engine {
namespace {

// Sets the caller's flag when destroyed, so a test can see the moment of release without touching
// the freed object. The flag must outlive it.
class Counted : public Ref {
public:
    explicit Counted(bool* gone) : _gone(gone) {}
    ~Counted() override { *_gone = true; }

private:
    bool* _gone;
};

TEST(RefPtr, AdoptingTakesTheBirthReferenceAndTheLastHolderFreesTheObject) {
    bool gone = false;
    {
        RefPtr<Counted> first = make<Counted>(&gone);
        EXPECT_EQ(first->getReferenceCount(), 1u);
        // Not in the pool, so no later drain will release it; the holders alone decide its life.
        EXPECT_FALSE(AutoreleasePool::shared().contains(first.get()));
        RefPtr<Counted> second = first;
        EXPECT_EQ(first->getReferenceCount(), 2u);
        // Drops the count from 2 to 1, leaving second as the only owner until the block ends.
        first.reset();
        EXPECT_FALSE(gone);
        EXPECT_EQ(second->getReferenceCount(), 1u);
    }
    EXPECT_TRUE(gone);

    gone = false;
    { const RefPtr<Counted> adopted = adopt(new Counted(&gone)); }
    EXPECT_TRUE(gone);
    EXPECT_FALSE(adopt<Counted>(nullptr));
}

}  // namespace
}  // namespace engine
