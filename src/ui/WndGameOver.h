#pragma once

#include "platform/Ref.h"
#include "ui/Window.h"

namespace zv {

class Button;
class Object;
class Text;
class WndAdditionalItemOffer;

/// The result screen of a finished run: the distance with a counting animation, the record, a
/// new-record or achievement label, and the payout: the run's coins, or more of them for a
/// rewarded video.
class WndGameOver : public Window {
 public:
  /// Store key counting result and offline windows shown since a doubling was last paid.
  static constexpr const char* kSkippedKey = "x2_skipped";
  /// Self-play takes the plain payout this long (seconds of game time) after the screen opens,
  /// once the presentation has shown both buttons and the score.
  static constexpr double kAutoPlayPayoutDelay = 2.5;

  // Scene references, set by the layout.
  Ref<Text> m_txtScore;
  Ref<Text> m_txtBest;
  Ref<Object> m_imgPolaroid;
  Ref<Object> m_imgPolaroidBack;
  Ref<Object> m_imgCup;
  Ref<Button> m_btnGet;
  Ref<Button> m_btnGetX2;
  Ref<Text> m_txtLabel;
  Ref<Text> m_txtCoins;
  Ref<Text> m_txtCoinsX2;
  Ref<Text> m_txtMultiplier;

  /// Coins of the shown result, and the multiplier of the video payout (2 or 3).
  int m_coins = 0;
  int m_moneyFactor = 2;
  /// The offer window that may follow the plain payout.
  Ref<WndAdditionalItemOffer> _additionalOffer;

  using Window::Show;
  /// Shows the result of a run of `distance` whole metres, a new record or not.
  void Show(int distance, bool record);
  /// Takes the offer window that may follow the payout; called once at boot.
  void Init(WndAdditionalItemOffer* additionalOffer);

  /// The plain payout, then the offer window or the next run.
  void onClickCoinsGet();
  /// The video payout: the reward pays the multiplied coins instead and starts the next run.
  void onClickCoinsGetX2();
  void onClickShare();

  /// The coins a run of `distance` metres pays before any video: one a metre, at least 5, doubled.
  static int CoinsOfRun(int distance);
  /// The video multiplier once the skipped-doublings counter reads `skipped`.
  static int MoneyFactor(int skipped);

  void Update() override;

  int scores() const { return m_scores; }
  bool record() const { return m_record; }

 private:
  void Present(int distance, bool record);
  void OnVideoWatched();

  int m_scores = 0;
  bool m_record = false;
  /// The shown result has been paid (plainly or by a video).
  bool m_paid = false;
  /// Game time of the last Show, and whether self-play still owes this result its payout.
  double m_shownAt = 0.0;
  bool m_autoPayoutDue = false;
};

}  // namespace zv
