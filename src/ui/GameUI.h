#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "ui/Window.h"

namespace zv {

class Animation;
class Image;
class Object;
class Text;

/// The in-run display: distance flown, the jetpack fuel bar and its out-of-fuel warning, the
/// jump-quality texts, the diamonds counter and the two tutorial finger prompts.
class GameUI : public Window {
 public:
  /// The fuel bar's uniform scale at rest.
  static constexpr float kFuelBarScale = 2.0f;
  /// How long a jump-quality text stays up.
  static constexpr float kJumpTextSeconds = 1.4f;
  /// The out-of-fuel warning stays this long, then fades out over kOutOfFuelFade.
  static constexpr float kOutOfFuelSeconds = 1.0f;
  static constexpr float kOutOfFuelFade = 0.3f;

  Ref<Object> m_fxGood;
  Ref<Object> m_fxPerfect;
  Ref<Object> m_fxFail;
  Ref<Object> m_finger1;
  Ref<Object> m_finger2;
  Ref<Animation> m_finger1Anim;
  Ref<Animation> m_finger2Anim;
  Ref<Object> m_diamonds;
  Ref<Text> m_txtDistance;
  Ref<Text> m_txtDiamonds;
  float m_prevRealTime = 0.0f;
  Ref<Image> m_fuelBarImage;
  Ref<Object> m_fuelBar;
  Ref<Object> m_txtOutOfFuel;

  // The timing cue shown while the rider rides through the start zones: a bar that fills toward
  // the perfect zone, turns green in it and drains after it, ticking as it goes.
  Ref<Object> m_timingCue;
  Ref<Image> m_timingCueFill;
  /// The start zones' span and the perfect zone's, in metres from the jump line (content).
  float m_cueReadyFrom = -6.0f;
  float m_cuePerfectFrom = -3.5f;
  float m_cuePerfectTo = -2.3f;
  float m_cueReadyTo = 0.0f;
  /// How far ahead of the pelvis the bicycle meets the zones, in metres (content).
  float m_cueLead = 0.25f;
  /// Quarters of the fill already ticked on this ride.
  int m_cueTicks = 0;

  void Start() override;
  void Update() override;

  void ShowDiamonds(bool isShow, int diamonds);
  void AddDiamonds(int prev, int target, float delay);
  void ShowJumpText();
  void StartFxPerfect();
  void StartFxGood();
  void StartFxFail();
  void StartFxTxt(Object* go);
  void ShowButtonNext(int finger, bool isShow);
  void onClickNextTutorial(int finger);
  void ShowFuelBar(bool isShow);
  /// Shows why the ride was lost: `key` is the English text, shown in the player's language.
  void ShowVerdict(const std::string& key);
  /// The cue's fill for a rider `d` metres from the jump line (the bicycle's probe), with the
  /// launch factor `factor`: 0 to 1 toward the perfect zone, 1 in it, back to 0 after it.
  float CueFill(float d, float factor) const;

 private:
  void UpdateTimingCue();
  void ShowOutOfFuel(Object& warning);
  /// The distance counter of the run, from high in the flight through the touchdown.
  void UpdateDistance(Text& label);
  bool m_distanceShown = false;
  bool m_distancePopped = false;
  /// The warning has been given for this empty tank.
  bool m_fuelWarned = false;
};

}  // namespace zv
