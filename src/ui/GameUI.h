#pragma once

#include "platform/Ref.h"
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
};

}  // namespace zv
