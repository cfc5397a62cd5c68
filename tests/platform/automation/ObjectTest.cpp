/*
 * Checks when reference-counted objects die, using the reported count and a counter that a
 * destructor raises. Strong references keep an object alive, and weak ones must be locked to reach
 * it. The last strong release destroys it at once, so the counter can be read on the next line.
 */
#include "platform/automation/Object.h"

#include <gtest/gtest.h>

namespace pellamor::automation {
namespace {

// Counts its own destruction, so tests can see when release happens.
class Tracked : public Object {
public:
  explicit Tracked(int& destroyed) : destroyed_(destroyed) {}
  ~Tracked() override { ++destroyed_; }

private:
  // Refers to a variable of the test, which must outlive the object.
  int& destroyed_;
};

class Owner : public Object {
public:
  Ref<Object> part;
  WeakRef<Object> back;
};

TEST(ObjectRef, LastReleaseDestroysAtOnce) {
  int destroyed = 0;
  Ref<Tracked> a = New<Tracked>(destroyed);
  EXPECT_EQ(a->RefCount(), 1u);
  {
    Ref<Tracked> b = a;
    EXPECT_EQ(a->RefCount(), 2u);
  }
  EXPECT_EQ(destroyed, 0);
  a.reset();
  EXPECT_EQ(destroyed, 1);
}

TEST(ObjectRef, MoveAndUpcastKeepOneReference) {
  int destroyed = 0;
  Ref<Tracked> a = New<Tracked>(destroyed);
  Ref<Object> base = std::move(a);
  EXPECT_FALSE(a);
  EXPECT_EQ(base->RefCount(), 1u);
  // The cast goes by the object's real type, since the static type here is just Object.
  EXPECT_TRUE(base.As<Tracked>());
  EXPECT_FALSE(base.As<Owner>());
  base = nullptr;
  EXPECT_EQ(destroyed, 1);
}

TEST(ObjectWeakRef, LocksWhileAliveAndExpiresAfter) {
  int destroyed = 0;
  Ref<Tracked> strong = New<Tracked>(destroyed);
  WeakRef<Tracked> weak(strong);
  WeakRef<Tracked> copy = weak;
  EXPECT_EQ(weak.Lock().get(), strong.get());
  EXPECT_EQ(strong->RefCount(), 1u);  // the lock above let go again
  strong.reset();
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(weak.Expired());
  EXPECT_FALSE(copy.Lock());
}

TEST(ObjectWeakRef, BackPointerBreaksTheCycle) {
  int destroyed = 0;
  Ref<Owner> owner = New<Owner>();
  Ref<Tracked> part = New<Tracked>(destroyed);
  owner->part = part;
  owner->back = WeakRef<Object>(owner.get());
  // Leaves the owner as the sole holder of the part.
  part.reset();
  owner.reset();  // no strong cycle: the owner goes, and its part with it
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace pellamor::automation
