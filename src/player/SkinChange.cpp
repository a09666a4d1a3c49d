/*
 * Dresses the rider and bike in the skins chosen in Stats and later throws the hat. Hats and
 * jetpacks are instantiated under mount points, replacing the previous one, while character and
 * bike skins are already in the rig and are switched on and off. Start sets the hat before the
 * character, since SetCharSkin has the last word on whether a hat is worn, and then hangs the
 * visible bones on the main ones.
 */
#include "player/SkinChange.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "player/JetpackFxController.h"
#include "player/PlayerController.h"
#include "progress/Stats.h"
#include "run/Data.h"
#include "world/AssetsContainer.h"
#include "world/LevelController.h"

namespace zv {

namespace {
constexpr float kHatMass = 10.0f;
constexpr float kHatDrag = 0.15f;
constexpr float kHatRadius = 0.15f;
constexpr double kHatSecondPush = 0.06;
const glm::vec3 kJetpackMountEuler{-7.0f, 0.0f, 0.0f};
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

template <typename T>
bool Has(const std::vector<T>& list, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < list.size();
}

// Parents first and clears the local pose after, so that the visible bone lands exactly on the
// main one. An empty slot on either side skips the pair.
void Join(const Ref<Object>& main, const Ref<Object>& visible) {
  if (!main || !visible) return;
  visible->SetParent(main.get(), false);
  visible->transform().SetLocalRotation(kIdentity);
  visible->transform().SetLocalPosition(glm::vec3(0.0f));
}
}  // namespace

SkinChange* SkinChange::Instance = nullptr;

SkinChange::SkinChange() { Instance = this; }

SkinChange::~SkinChange() {
  // A newer instance may have registered already, and destroying the old one must not clear it.
  if (Instance == this) Instance = nullptr;
}

void SkinChange::Start() {
  const Stats& stats = Stats::Instance();
  SetHat(AssetsContainer::HatTemplate(stats.HatSkin()));
  SetJetPack(stats.JetpackSkin());
  SetCharSkin(stats.CharSkin());
  SetBikeSkin(stats.BikeSkin());
  MoveBones(m_mainFlyBones, m_visibleFlyBones);
  MoveBikeBones(m_mainBikeBones, m_visibleBikeBones);
}

void SkinChange::SetJetPack(int jetpackNum) {
  const AssetsContainer* c = AssetsContainer::Instance;
  // Everything is checked before the old jetpack is destroyed, so a bad number leaves the rider
  // with the current one.
  if (!c || !Has(c->m_jetpackSkins, jetpackNum) || !c->m_jetpackSkins[jetpackNum] ||
      !Has(c->m_jetpackPrefabs, jetpackNum) || !c->m_jetpackPrefabs[jetpackNum]) {
    Log::Error("MISSING JETPACK SKIN CONFIG");
    return;
  }
  if (m_flyJetpack) scene().Destroy(*m_flyJetpack);
  Object& jetpack = scene().Instantiate(*c->m_jetpackPrefabs[jetpackNum], m_flyJetpackRoot.get());
  m_flyJetpack = &jetpack;
  m_flyFx = jetpack.GetComponentInChildren<JetpackFxController>(true);
  jetpack.transform().SetLocalEulerAngles(kJetpackMountEuler);
  jetpack.transform().SetLocalPosition(glm::vec3(0.0f));
}

void SkinChange::SetCharSkin(int skinNum) {
  // An unknown number keeps the current skin visible, but the hat below is still handled by that
  // number.
  if (Has(m_charFlySkin, skinNum) && m_charFlySkin[skinNum]) {
    for (const Ref<Object>& skin : m_charFlySkin) {
      if (skin) skin->SetActive(false);
    }
    m_charFlySkin[skinNum]->SetActive(true);
  }
  if (skinNum >= kFirstHatlessChar) {
    if (m_flyHat) scene().Destroy(*m_flyHat);
    m_flyHat.reset();
  } else {
    SetHat(AssetsContainer::HatTemplate(Stats::Instance().HatSkin()));
  }
  if (PlayerController::Instance) PlayerController::Instance->ResetAnimator();
}

void SkinChange::SetCharSkinNew(int skinNum) {
  const int n = skinNum + kCharIndexOffset;
  SetCharSkin(n);
  // Saves the number with the offset included, because Start passes the saved value straight to
  // SetCharSkin.
  Stats::Instance().CharSkin(n);
}

void SkinChange::SetBikeSkin(int skinNum) {
  const bool here = Has(m_bikeSkin, skinNum) && m_bikeSkin[skinNum];
  if (here) {
    for (const Ref<Object>& skin : m_bikeSkin) {
      if (skin) skin->SetActive(false);
    }
    m_bikeSkin[skinNum]->SetActive(true);
  }
  const AssetsContainer* c = AssetsContainer::Instance;
  // A skin present on the rig is shown even when its config is missing; the error is only logged.
  if (!here || !c || !Has(c->m_bikeSkins, skinNum) || !c->m_bikeSkins[skinNum]) {
    Log::Error("MISSING BIKE SKIN CONFIG");
  }
}

void SkinChange::SetHat(const Template* hat) {
  if (!hat) {
    Log::Error("MISSING HAT CONFIG");
    return;
  }
  if (m_flyHat) scene().Destroy(*m_flyHat);
  Object& mounted = scene().Instantiate(*hat, m_flyHatRoot.get());
  mounted.transform().SetLocalPosition(glm::vec3(0.0f));
  mounted.transform().SetLocalRotation(kIdentity);
  m_flyHat = &mounted;
  // The new hat has no body yet; clearing this lets HatDetachRoutine throw it.
  m_flyHatRigidbody.reset();
}

void SkinChange::EnableSkinCollider(bool isEnable) {
  for (const Ref<Object>& set : m_bikeCollider) {
    if (set) set->SetActive(false);
  }
  if (!isEnable) return;
  const int bike = Stats::Instance().BikeSkin();
  if (Has(m_bikeCollider, bike) && m_bikeCollider[bike]) m_bikeCollider[bike]->SetActive(true);
}

void SkinChange::HatDetach(bool useRandom, float delay) {
  StartRoutine(HatDetachRoutine(useRandom, delay));
}

Routine SkinChange::HatDetachRoutine(bool useRandom, float delay) {
  // Hat 0 never flies off.
  if (Stats::Instance().HatSkin() == 0) co_return;
  co_await WaitSeconds(delay);
  const float r = Random::Value();
  // A draw of 0.3 keeps the hat on and 0.7 lets it go. Each call draws anew, so repeated calls
  // raise the odds.
  if (useRandom && r < 0.5f) co_return;
  // Checked after the wait, as several routines may be pending and the first to get here takes the
  // hat.
  if (m_flyHatRigidbody || !m_flyHat) co_return;
  Object& hat = *m_flyHat;
  auto& body = hat.AddComponent<Rigidbody>();
  body.SetMass(kHatMass);
  body.SetDrag(kHatDrag);
  // A small ball so the hat comes to rest on the ground instead of falling through it.
  auto& ball = hat.AddComponent<SphereCollider>();
  ball.SetRadius(kHatRadius);
  ball.SetLayer(m_hatLayer);
  m_flyHatRigidbody = &body;
  // Under the level the hat no longer follows the rider's movement.
  if (LevelController::Instance && LevelController::Instance->m_game) {
    hat.SetParent(LevelController::Instance->m_game.get(), true);
  }
  LaunchHat(5.0f);
  co_await WaitSeconds(kHatSecondPush);
  if (m_flyHair) m_flyHair->SetActive(true);
  LaunchHat(-3.0f);
}

void SkinChange::LaunchHat(float forward) {
  if (!m_flyHatRigidbody) return;
  const glm::vec3 f = transform().forward();
  const glm::vec3 u = transform().up();
  // Sets the velocity outright, relative to the rider's. At 40 m/s along a level forward axis, the
  // first push gives 45 forward and 5 up, and the second gives 37 forward and 5 up, so the hat
  // falls behind.
  m_flyHatRigidbody->SetVelocity(Data::s_velocity + forward * f + 5.0f * u);
}

void SkinChange::EnableAll() {
  if (!m_flyFx) return;
  m_flyFx->SetThrottleFx(true);
  m_flyFx->SetIgnitionFx(true);
}

void SkinChange::DisableAll() {
  if (!m_flyFx) return;
  m_flyFx->SetThrottleFx(false);
  m_flyFx->SetIgnitionFx(false);
}

void SkinChange::MoveBones(const Bones& main, const Bones& visible) {
  const auto mains = main.Joined();
  const auto visibles = visible.Joined();
  // Pairs bones by position, so both sets must list them in the same order and the visible one
  // must not be shorter.
  for (std::size_t i = 0; i < mains.size(); ++i) Join(*mains[i], *visibles[i]);
}

void SkinChange::MoveBikeBones(const BikeBones& main, const BikeBones& visible) {
  const auto mains = main.All();
  const auto visibles = visible.All();
  for (std::size_t i = 0; i < mains.size(); ++i) Join(*mains[i], *visibles[i]);
}

}  // namespace zv
