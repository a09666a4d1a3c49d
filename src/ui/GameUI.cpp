/*
 * Draws the state of a run by polling: Update reads fuel, distance and launch state from
 * GameManager, Data and PlayerController and sets bars and labels from them. One-off animations
 * are queued on the EffectProc of the object they move. Flags such as m_fuelWarned and
 * m_distancePopped let a condition that holds for many frames fire once, and they are cleared when
 * the polled values show a new flight or ride, not by a reset call.
 */
#include "ui/GameUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/Game.h"
#include "flow/GameManager.h"
#include "fx/Effect.h"
#include "fx/EffectProc.h"
#include "fx/FxOpacity.h"
#include "fx/FxScale.h"
#include "fx/FxScore.h"
#include "fx/FxTurnActive.h"
#include "platform/core/Animation.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "progress/Stats.h"
#include "run/Data.h"
#include "run/Score.h"
#include "services/SoundsMan.h"

namespace zv {

namespace {
/// The distance shows once the rider has flown this far...
constexpr float kMinShownDistance = 5.0f;
/// ...and is higher than this.
constexpr float kMinShownHeight = 9.0f;
/// The cue's fill colours: amber toward the perfect zone and after it, green in it.
constexpr glm::vec4 kCueReady{1.0f, 0.68f, 0.1f, 1.0f};
constexpr glm::vec4 kCuePerfect{0.15f, 0.8f, 0.25f, 1.0f};
/// The cue ticks at each quarter of its fill and on entering the perfect zone.
constexpr int kCueQuarters = 4;
constexpr const char* kCueTick = "button_click";
}  // namespace

void GameUI::Start() {
  if (Object* f = m_finger1.get()) m_finger1Anim = Ref<Animation>(f->GetComponent<Animation>());
  if (Object* f = m_finger2.get()) m_finger2Anim = Ref<Animation>(f->GetComponent<Animation>());
  // Without this starting value the first Update would advance the finger animations by all the
  // time since the program started.
  m_prevRealTime = static_cast<float>(time().realtimeSinceStartup);
  ShowDiamonds(false, Stats::Instance().Diamonds());
}

void GameUI::Update() {
  // The tutorial freezes the game with a time scale of 0, so the prompts run on real time.
  const float now = static_cast<float>(time().realtimeSinceStartup);
  const float dt = now - m_prevRealTime;
  for (const auto& [finger, anim] : {std::pair{m_finger1.get(), m_finger1Anim.get()},
                                     std::pair{m_finger2.get(), m_finger2Anim.get()}}) {
    if (finger && anim && finger->activeSelf()) anim->Advance(dt);
  }
  // Stored even while both fingers are hidden, so a finger shown later does not jump ahead by the
  // time it was hidden.
  m_prevRealTime = now;

  const float fuel = GameManager::Instance ? GameManager::Instance->FuelFraction() : 0.0f;
  if (Image* bar = m_fuelBarImage.get()) bar->SetFillAmount(fuel);
  Object* warning = m_txtOutOfFuel.get();
  // A tank with fuel again (a new flight) may warn again.
  if (fuel > 0.0f) m_fuelWarned = false;
  // Fuel stays at 0 for the rest of the flight, so the flag limits the warning to one frame's
  // trigger. On the ground an empty tank gives no warning.
  if (fuel <= 0.0f && warning && !m_fuelWarned && !Data::s_isGrounded) {
    m_fuelWarned = true;
    ShowOutOfFuel(*warning);
    if (Object* fuelBar = m_fuelBar.get()) {
      EffectProc& proc = EffectProc::GetProc(*fuelBar);
      proc.ClearEffects();
      // The pulse starts and ends at 2.0, the resting scale kFuelBarScale; the numbers here and in
      // ShowFuelBar have to change with it.
      proc.AddEffect(std::make_unique<FxScale>(2.0f, 1.8f, 0.15f, false));
      proc.AddEffect(std::make_unique<FxScale>(1.8f, 2.0f, 0.18f, false));
    }
  }

  if (Text* distance = m_txtDistance.get()) UpdateDistance(*distance);
  // Runs on each frame after the game is over and must follow the warning block: it also takes
  // down a warning raised in this same frame.
  if (Data::s_isGameOver) ShowFuelBar(false);
  UpdateTimingCue();
}

void GameUI::ShowOutOfFuel(Object& warning) {
  // Said once, then out of the way of the rest of the flight.
  warning.SetActive(true);
  // The last showing ended faded to 0, so the opacity has to be restored before the text can be
  // seen again.
  FxOpacity::SetOpacity(warning, 1.0f);
  EffectProc& proc = EffectProc::GetProc(warning);
  proc.ClearEffects();
  proc.AddEffect(std::make_unique<Effect>(kOutOfFuelSeconds));
  proc.AddEffect(std::make_unique<FxOpacity>(1.0f, 0.0f, kOutOfFuelFade, false));
  proc.AddEffect(std::make_unique<FxTurnActive>(false, 0.0f, false));
}

// The label needs both more than 5 m flown and a height above 9 to appear, but the height is not
// needed to keep it: after 40 m, a drop from height 10 to 1 leaves it on.
void GameUI::UpdateDistance(Text& label) {
  const float d = Data::s_distanceInAir;
  if (d <= kMinShownDistance) {
    // A new run (the distance starts again below the first shown metres).
    m_distanceShown = false;
    m_distancePopped = false;
  } else if (Data::s_playerPosition.y > kMinShownHeight) {
    m_distanceShown = true;
  }
  // Once shown high in the air, the counter stays through the touchdown, in whole metres as the
  // result screen counts them, and pops when the run ends on its final value.
  if (!m_distanceShown) {
    label.text.clear();
    return;
  }
  label.text = MetresText("{0} m", d);
  if (Data::s_isGameOver && !m_distancePopped) {
    m_distancePopped = true;
    EffectProc& proc = EffectProc::GetProc(label.object());
    proc.ClearEffects();
    proc.AddEffect(std::make_unique<FxScale>(1.0f, 1.35f, 0.12f, false));
    proc.AddEffect(std::make_unique<FxScale>(1.35f, 1.0f, 0.16f, false));
  }
}

// Distances before the jump line are negative. With the default zones, d = -4.75 is halfway from
// -6 to -3.5 and gives 0.5; d = -1.15 is halfway from -2.3 to 0 and gives 0.5 again, now draining.
// The factor, not d, decides what counts as perfect. A zone of no length skips the division and
// reads full before the perfect zone, empty after it.
float GameUI::CueFill(float d, float factor) const {
  if (factor == 1.0f) return 1.0f;
  if (d < m_cuePerfectFrom) {
    const float span = m_cuePerfectFrom - m_cueReadyFrom;
    return span > 0.0f ? std::clamp((d - m_cueReadyFrom) / span, 0.0f, 1.0f) : 1.0f;
  }
  const float span = m_cueReadyTo - m_cuePerfectTo;
  return span > 0.0f ? std::clamp(1.0f - (d - m_cuePerfectTo) / span, 0.0f, 1.0f) : 0.0f;
}

void GameUI::UpdateTimingCue() {
  Object* cue = m_timingCue.get();
  if (!cue) return;
  const PlayerController* rider = PlayerController::Instance;
  const bool riding = rider && rider->m_isOnBike && !rider->m_isWaiting && !rider->IsLost() &&
                      !rider->m_isRocketLaunchUsed && !Data::s_isGameOver;
  const bool shown = riding && Data::s_firstJumpFactor != 0.0f;
  // The ticks are forgotten when the ride ends, not when the cue is merely hidden by a factor of
  // 0, so one ride never repeats a quarter.
  if (!riding) m_cueTicks = 0;
  if (cue->activeSelf() != shown) cue->SetActive(shown);
  if (!shown) return;
  // The lead moves the tested point from the rider to the bicycle: a rider 4 m before the line is
  // judged at -3.75.
  const float d = Data::s_playerPosition.z - Data::s_jumpLinePositionZ + m_cueLead;
  const float fill = CueFill(d, Data::s_firstJumpFactor);
  const bool perfect = Data::s_firstJumpFactor == 1.0f;
  if (Image* image = m_timingCueFill.get()) {
    image->SetFillAmount(fill);
    image->color = perfect ? kCuePerfect : kCueReady;
  }
  // Ticks while filling toward the perfect zone: one per quarter, the last on entering it.
  const int quarters =
      perfect ? kCueQuarters
              : (d < m_cuePerfectFrom ? static_cast<int>(fill * kCueQuarters) : m_cueTicks);
  // Past the perfect zone the old count is kept, so a draining bar is silent. A frame that jumps
  // from fill 0.2 to 0.8 goes from 0 to 3 quarters and still plays one tick.
  if (quarters > m_cueTicks) {
    m_cueTicks = quarters;
    SoundsMan::Play(kCueTick, 0.0f);
  }
}

// The words change even if the text is already up; StartFxTxt then returns early, so neither the
// sound nor the display time starts again.
void GameUI::ShowVerdict(const std::string& key) {
  Object* text = m_fxFail.get();
  if (!text) return;
  if (auto* label = text->GetComponent<Text>()) label->text = Localizer::Tr(key);
  StartFxFail();
}

void GameUI::ShowDiamonds(bool isShow, int diamonds) {
  if (Object* panel = m_diamonds.get()) panel->SetActive(isShow);
  if (Text* text = m_txtDiamonds.get()) text->text = std::to_string(diamonds);
}

// The number counts from `prev` to `target` after the delay, while the panel pulses once for every
// two diamonds gained: a gain of 7 makes 3 pulses, 0.24 s in all. The panel then switches itself
// off. Nothing here switches it on, so it must be shown beforehand.
void GameUI::AddDiamonds(int prev, int target, float delay) {
  if (Text* text = m_txtDiamonds.get()) {
    EffectProc& proc = EffectProc::GetProc(text->object());
    proc.ClearEffects();
    proc.AddEffect(std::make_unique<Effect>(delay));
    proc.AddEffect(std::make_unique<FxScore>(prev, target, "{0}", 1.0f));
  }
  if (Object* panel = m_diamonds.get()) {
    EffectProc& proc = EffectProc::GetProc(*panel);
    proc.AddEffect(std::make_unique<Effect>(delay));
    if (target - prev >= 2) {
      for (int i = 0; i < (target - prev) / 2; ++i) {
        proc.AddEffect(std::make_unique<FxScale>(0.9f, 1.0f, 0.04f, false));
        proc.AddEffect(std::make_unique<FxScale>(1.0f, 0.9f, 0.04f, false));
      }
    }
    proc.AddEffect(std::make_unique<FxTurnActive>(false, 0.1f, false));
  }
}

void GameUI::ShowJumpText() {
  if (Data::s_firstJumpFactor == 1.0f) {
    StartFxPerfect();
  } else {
    StartFxGood();
  }
}

void GameUI::StartFxPerfect() { StartFxTxt(m_fxPerfect.get()); }
void GameUI::StartFxGood() { StartFxTxt(m_fxGood.get()); }
void GameUI::StartFxFail() { StartFxTxt(m_fxFail.get()); }

void GameUI::StartFxTxt(Object* go) {
  if (!go) return;
  EffectProc* proc = go->GetComponent<EffectProc>();
  // The object must already carry an EffectProc; none is added here. A call while the text is
  // still up is ignored.
  if (!proc || proc->HasEffects()) return;
  SoundsMan::Play("start_jetpack_fx", 0.0f);
  // Zeroed before activation so that the text does not appear at the size left from its last
  // showing.
  go->transform().SetLocalScale(glm::vec3(0.0f));
  go->SetActive(true);
  // This queued switch-off is also what HasEffects finds, which blocks a repeat until the text has
  // gone.
  proc->AddEffect(std::make_unique<FxTurnActive>(false, kJumpTextSeconds, false));
}

// At most one finger is left on: showing or hiding either one switches the other off. Numbers
// other than 1 and 2 change nothing.
void GameUI::ShowButtonNext(int finger, bool isShow) {
  Object* first = m_finger1.get();
  Object* second = m_finger2.get();
  if (finger == 1) {
    if (first) first->SetActive(isShow);
    if (second) second->SetActive(false);
  } else if (finger == 2) {
    if (first) first->SetActive(false);
    if (second) second->SetActive(isShow);
  }
}

void GameUI::onClickNextTutorial(int finger) {
  scene().time().timeScale = 1.0;
  ShowButtonNext(finger, false);
}

void GameUI::ShowFuelBar(bool isShow) {
  if (Object* warning = m_txtOutOfFuel.get()) {
    EffectProc::GetProc(*warning).ClearEffects();
    warning->SetActive(false);
  }
  Object* bar = m_fuelBar.get();
  // The warning is cleared above even when the bar is already in the wanted state. Returning here
  // keeps a repeated show from restarting the pop.
  if (!bar || bar->activeSelf() == isShow) return;
  bar->SetActive(isShow);
  if (isShow) {
    EffectProc& proc = EffectProc::GetProc(*bar);
    // Drops what is left of an out-of-fuel pulse, which would otherwise play before the pop. The
    // pop ends at the resting scale after 0.28 s.
    proc.ClearEffects();
    proc.AddEffect(std::make_unique<FxScale>(2.0f, 2.2f, 0.1f, false));
    proc.AddEffect(std::make_unique<FxScale>(2.2f, 1.9f, 0.12f, false));
    proc.AddEffect(std::make_unique<FxScale>(1.9f, 2.0f, 0.06f, false));
  }
}

}  // namespace zv
