#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "player/BikeBones.h"
#include "player/Bones.h"

namespace zv {

class JetpackFxController;
class Object;
class Rigidbody;

/// Dresses the rider rig in the chosen cosmetics: the visible character, bike and jetpack models
/// and the hat; joins the visible skeletons to the moving ones, switches the chosen bike's
/// colliders, throws the hat off in a crash and switches the jetpack's flames.
class SkinChange : public Component {
 public:
  /// The rig of the current run.
  static SkinChange* Instance;
  /// Characters from this number on wear no hat.
  static constexpr int kFirstHatlessChar = 15;
  /// The special skins follow the ordinary characters from this number on.
  static constexpr int kCharIndexOffset = 13;

  Ref<Object> m_flyHatRoot;
  Ref<Object> m_flyHat;
  Ref<Rigidbody> m_flyHatRigidbody;
  /// Shown again when the hat has flown off.
  Ref<Object> m_flyHair;
  Ref<Object> m_flyJetpackRoot;
  Ref<Object> m_flyJetpack;
  Ref<JetpackFxController> m_flyFx;
  /// One model per character skin; exactly one is active.
  std::vector<Ref<Object>> m_charFlySkin;
  Bones m_mainFlyBones;
  Bones m_visibleFlyBones;
  /// One model per bike skin; exactly one is active.
  std::vector<Ref<Object>> m_bikeSkin;
  BikeBones m_mainBikeBones;
  BikeBones m_visibleBikeBones;
  /// One collider set per bike skin.
  std::vector<Ref<Object>> m_bikeCollider;
  /// Layer given to the collider of a flying hat.
  int m_hatLayer = 0;

  SkinChange();
  ~SkinChange() override;

  void Start() override;

  void SetJetPack(int jetpackNum);
  void SetCharSkin(int skinNum);
  /// A special skin: selects and stores character skinNum + kCharIndexOffset.
  void SetCharSkinNew(int skinNum);
  void SetBikeSkin(int skinNum);
  /// Mounts a hat model on the head; null logs "MISSING HAT CONFIG".
  void SetHat(const Template* hat);
  /// All bike collider sets off, then, if `isEnable`, the stored bike's on.
  void EnableSkinCollider(bool isEnable);
  /// Starts the hat-detach routine.
  void HatDetach(bool useRandom, float delay);
  void StartHatDetach(bool useRandom, float delay) { HatDetach(useRandom, delay); }
  void EnableAll();
  void DisableAll();
  /// Every visible bone but the root becomes a child of the main bone of the same name, at rest.
  static void MoveBones(const Bones& main, const Bones& visible);
  static void MoveBikeBones(const BikeBones& main, const BikeBones& visible);

 private:
  Routine HatDetachRoutine(bool useRandom, float delay);
  void LaunchHat(float back);
};

}  // namespace zv
