// World values kept by transforms: after any sequence of changes to transforms and parents, each
// one reads exactly what working it out afresh through every parent gives.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Scene.h"

namespace zv {
namespace {

// Works from local values and parent links alone, so a stale kept value cannot leak into the
// expected result. The multiplication order matters twice: it applies scale, then rotation, then
// translation, and it fixes the rounding, since the test compares floats exactly.
glm::mat4 FreshWorld(const Transform& t) {
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) *
                          glm::mat4_cast(t.localRotation()) *
                          glm::scale(glm::mat4(1.0f), t.localScale());
  const Object* parent = t.object().parent();
  return parent ? FreshWorld(parent->transform()) * local : local;
}

// The parent's rotation goes on the left, as quaternion products do not commute.
glm::quat FreshRotation(const Transform& t) {
  const Object* parent = t.object().parent();
  return parent ? FreshRotation(parent->transform()) * t.localRotation() : t.localRotation();
}

// Multiplies axis by axis and leaves rotation out, so it is not the scale found in the world
// matrix once a rotated child sits under an unevenly scaled parent.
glm::vec3 FreshScale(const Transform& t) {
  const Object* parent = t.object().parent();
  return parent ? FreshScale(parent->transform()) * t.localScale() : t.localScale();
}

TEST(TransformCache, WorldValuesMatchAFreshWalkThroughRandomChanges) {
  Scene scene;
  std::vector<Object*> objects;
  for (int i = 0; i < 10; ++i) {
    // Objects 0, 4 and 8 are roots and the others hang from the one before, giving the chains
    // 0-1-2-3, 4-5-6-7 and 8-9.
    Object* parent = i > 0 && i % 4 != 0 ? objects[static_cast<std::size_t>(i - 1)] : nullptr;
    objects.push_back(&scene.CreateObject("o" + std::to_string(i), parent));
  }
  // The fixed seed makes a failure repeatable with the same build; the float distribution may give
  // other values with another standard library.
  std::mt19937 random(11);
  std::uniform_real_distribution<float> value(-3.0f, 3.0f);
  const auto vec = [&] { return glm::vec3(value(random), value(random), value(random)); };
  for (int step = 0; step < 600; ++step) {
    Transform& t = objects[random() % objects.size()]->transform();
    switch (random() % 7) {
      case 0:
        t.SetLocalPosition(vec());
        break;
      case 1:
        t.SetLocalEulerAngles(vec() * 60.0f);
        break;
      case 2:
        // Each factor lies between 0.5 and 3.5. A zero would make the world matrix singular, and
        // the inverse taken below would be meaningless.
        t.SetLocalScale(glm::abs(vec()) + 0.5f);
        break;
      case 3:
        t.SetPosition(vec());
        break;
      case 4:
        t.SetRotation(Transform::FromEuler(vec() * 60.0f));
        break;
      case 5:
        // One time in three the object becomes a root. Otherwise the pick may be the object itself
        // or one of its descendants; if such a loop were accepted, the recursion in FreshWorld
        // would not end.
        t.object().SetParent(random() % 3 == 0 ? nullptr : objects[random() % objects.size()],
                             random() % 2 == 0);
        break;
      default:
        t.Translate(vec());
        break;
    }
    // Read a few values (some kept, some not) before checking all of them.
    objects[random() % objects.size()]->transform().InverseTransformPoint(vec());
    // All objects are checked, not just the changed one, because a change must also reach its
    // descendants. These reads also leave values kept for the next step to make stale.
    for (const Object* o : objects) {
      const Transform& each = o->transform();
      const std::string where = o->name() + " at step " + std::to_string(step);
      ASSERT_EQ(each.localToWorld(), FreshWorld(each)) << where;
      ASSERT_EQ(each.rotation(), FreshRotation(each)) << where;
      ASSERT_EQ(each.lossyScale(), FreshScale(each)) << where;
      const glm::vec3 p{1.0f, 2.0f, 3.0f};
      ASSERT_EQ(each.InverseTransformPoint(p),
                glm::vec3(glm::inverse(FreshWorld(each)) * glm::vec4(p, 1.0f)))
          << where;
    }
  }
}

}  // namespace
}  // namespace zv
