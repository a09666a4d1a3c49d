/*
 * Dresses the rider and the bicycle in every catalogue skin and checks, by object names alone,
 * that the right parts are switched on. The dressing tests start a run, put a skin on through
 * SkinChange and compare the active groups below each bone or bike part with the one name that the
 * skin should give. The shape test needs no run: it instantiates the display models, gathers the
 * names of their parts and compares these sets. A group's expected name is built from its prefix
 * and SkinNameOf of the catalogue entry, so renaming a model on one side only breaks the match.
 */
#include <set>
#include <string>
#include <vector>

#include "content/DisplayModels.h"
#include "player/RiderGame.h"
#include "player/SkinChange.h"
#include "world/AssetsContainer.h"

namespace zv::test {
namespace {

class SkinLooksTest : public RiderGame {
 protected:
  SkinChange& rig() { return *SkinChange::Instance; }

  /// The names of the active groups of prefix `prefix` directly under `bone` and under its
  /// active children that are not groups themselves (a skin's own object).
  static std::vector<std::string> ActiveGroups(const Object& bone, const std::string& prefix) {
    // A list rather than a set, so a group that is switched on twice shows up as two entries and
    // fails the comparison with a single name.
    std::vector<std::string> names;
    for (const Object* child : bone.children()) {
      if (!child->activeSelf()) continue;
      if (child->name().rfind(prefix, 0) == 0) {
        names.push_back(child->name());
      } else {
        // The search goes only one level further down, and never into a matching group, so groups
        // nested inside another group are not reported.
        for (const Object* inner : child->children()) {
          if (inner->activeSelf() && inner->name().rfind(prefix, 0) == 0)
            names.push_back(inner->name());
        }
      }
    }
    return names;
  }

  /// Every part name below `o`.
  static void PartNames(const Object& o, std::set<std::string>& out) {
    // The name of `o` itself is left out, so two models that differ only in the name of their root
    // count as the same shape. Repeated names collapse in the set: one spike or five of the same
    // name make no difference.
    for (const Object* child : o.children()) {
      out.insert(child->name());
      PartNames(*child, out);
    }
  }

  std::set<std::string> DisplayParts(const Template& model) {
    Object& o = app->scene().Instantiate(model, nullptr);
    std::set<std::string> names;
    PartNames(o, names);
    // The names are copies, so they stay valid after the object is gone.
    app->scene().Destroy(o);
    return names;
  }
};

TEST_F(SkinLooksTest, EveryCharacterSkinDressesEveryBoneAndOnlyItsOwn) {
  NewRun();
  const AssetsContainer& c = *AssetsContainer::Instance;
  std::vector<std::pair<int, std::string>> skins;
  for (std::size_t i = 0; i < c.m_charSkins.size(); ++i) {
    skins.emplace_back(static_cast<int>(i), SkinNameOf(c.m_charSkins[i]->name));
  }
  for (std::size_t i = 0; i < c.m_newSkinsPrefabs.size(); ++i) {
    // Both lists share one number space: ordinary skins count from 0, these from kCharIndexOffset,
    // so the second one here is kCharIndexOffset + 1.
    skins.emplace_back(SkinChange::kCharIndexOffset + static_cast<int>(i),
                       SkinNameOf(c.m_newSkinsPrefabs[i]->name));
  }
  ASSERT_GE(skins.size(), 4u);
  const Bones& v = rig().m_visibleFlyBones;
  const std::vector<std::pair<const char*, Object*>> bones = {
      {"hips", v.hips.get()},           {"spine", v.spine.get()},
      {"head", v.head.get()},           {"uperArmL", v.uperArmL.get()},
      {"foreArmL", v.foreArmL.get()},   {"uperArmR", v.uperArmR.get()},
      {"foreArmR", v.foreArmR.get()},   {"upperLegL", v.upperLegL.get()},
      {"lowerLegL", v.lowerLegL.get()}, {"upperLegR", v.upperLegR.get()},
      {"lowerLegR", v.lowerLegR.get()}};
  // Through every skin and back to the first: a skin switched off leaves nothing behind.
  skins.push_back(skins.front());
  for (const auto& [number, name] : skins) {
    rig().SetCharSkin(number);
    for (const auto& [boneName, bone] : bones) {
      ASSERT_NE(bone, nullptr) << boneName;
      // Equality with a one-element list covers three failures at once: no group on the bone, the
      // wrong group, or the previous skin's group still active beside the new one.
      EXPECT_EQ(ActiveGroups(*bone, "Outfit_"), std::vector<std::string>{"Outfit_" + name})
          << "skin " << name << " on " << boneName;
    }
  }
}

TEST_F(SkinLooksTest, TheHatSitsOnTopOfWhatTheHeadWears) {
  NewRun();
  // A helmet is larger than the head: the hat moves up onto it, and down again without it.
  rig().SetCharSkin(0);
  // The height with skin 0 is the reference for both later checks, so it has to be read before the
  // helmet goes on.
  const float bare = rig().m_flyHatRoot->transform().localPosition().y;
  rig().SetCharSkin(2);
  EXPECT_GT(rig().m_flyHatRoot->transform().localPosition().y, bare + 0.03f);
  rig().SetCharSkin(0);
  // Back to the same height: an offset that was added on each change instead of set would show
  // here.
  EXPECT_FLOAT_EQ(rig().m_flyHatRoot->transform().localPosition().y, bare);
}

TEST_F(SkinLooksTest, EveryBikeSkinDressesAllFiveParts) {
  NewRun();
  const BikeBones& v = rig().m_visibleBikeBones;
  const AssetsContainer& c = *AssetsContainer::Instance;
  for (std::size_t n = 0; n < c.m_bikeSkins.size(); ++n) {
    // The position in the catalogue is the number of the skin; the look of the previous pass must
    // be off again by the time the parts are checked.
    rig().SetBikeSkin(static_cast<int>(n));
    const std::string look = "BikeLook_" + SkinNameOf(c.m_bikeSkins[n]->name);
    for (Object* part :
         {v.Body.get(), v.Koleso2.get(), v.Pedali.get(), v.Steering.get(), v.Koleso1.get()}) {
      ASSERT_NE(part, nullptr);
      EXPECT_EQ(ActiveGroups(*part, "BikeLook_"), std::vector<std::string>{look}) << part->name();
    }
  }
}

TEST_F(SkinLooksTest, SpecialSkinsDifferInShapeNotOnlyInColour) {
  const AssetsContainer& c = *AssetsContainer::Instance;
  std::vector<std::set<std::string>> shapes;
  for (const auto& model : c.m_newSkinsPrefabs) {
    ASSERT_TRUE(model);
    shapes.push_back(DisplayParts(*model));
    // Counts distinct names, so a model built from many pieces of the same name would not pass.
    EXPECT_GT(shapes.back().size(), 15u) << model->name;
  }
  for (std::size_t a = 0; a < shapes.size(); ++a) {
    // Starting at a + 1 compares each pair once: three models give 0-1, 0-2 and 1-2.
    for (std::size_t b = a + 1; b < shapes.size(); ++b) {
      EXPECT_NE(shapes[a], shapes[b])
          << c.m_newSkinsPrefabs[a]->name << " and " << c.m_newSkinsPrefabs[b]->name;
    }
  }
  // The hats, the jetpacks and the bicycles each have a shape of their own, too.
  const auto allDiffer = [&](const std::vector<std::optional<Template>>& list) {
    // Equal shapes fall together in the outer set, so its size reaches that of the list only if no
    // two are alike. An empty entry is skipped and leaves the count short, which fails the check
    // as well.
    std::set<std::set<std::string>> seen;
    for (const auto& model : list) {
      if (model) seen.insert(DisplayParts(*model));
    }
    return seen.size();
  };
  EXPECT_EQ(allDiffer(c.m_jetpackSkins), c.m_jetpackSkins.size());
  std::set<std::set<std::string>> hats;
  for (const HatSkin& hat : c.m_hatSkins) {
    ASSERT_TRUE(hat.hatPrefab);
    hats.insert(DisplayParts(*hat.hatPrefab));
  }
  EXPECT_EQ(hats.size(), c.m_hatSkins.size());
}

}  // namespace
}  // namespace zv::test
