#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "ui/Window.h"

namespace zv {

class Button;
class Image;
class Object;
class Text;
class ItemOfferWindow;

/// The result screen of a finished run: the distance with a counting animation, the record, a
/// new-record or achievement label, and the payout: the run's coins, or more of them for a
/// rewarded video, which fly from the button to the menu's coin counter.
class WndGameOver : public Window {
 public:
  /// Store key counting result and offline windows shown since a doubling was last paid.
  static constexpr const char* kSkippedKey = "x2_skipped";
  /// The result on screen and not yet paid: its distance in whole metres and whether it was a
  /// record. Written with the game over that raised the level, removed with the payout, so a
  /// result is never lost to a closed game nor paid twice.
  static constexpr const char* kPendingDistanceKey = "pending_result_distance";
  static constexpr const char* kPendingRecordKey = "pending_result_record";
  /// Self-play takes the plain payout this long (seconds of game time) after the screen opens,
  /// once the presentation has shown both buttons and the score.
  static constexpr double kAutoPlayPayoutDelay = 2.5;

  // Scene references, set by the layout.
  Ref<Text> m_txtScore;
  Ref<Text> m_txtBest;
  Ref<Object> m_imgPolaroid;
  Ref<Object> m_imgPolaroidBack;
  /// The card's picture: the run's photo when it has one, else the fixed drawing it holds.
  Ref<Image> m_imgPhoto;
  Ref<Object> m_imgCup;
  Ref<Button> m_btnGet;
  Ref<Button> m_btnGetX2;
  Ref<Text> m_txtLabel;
  Ref<Text> m_txtCoins;
  Ref<Text> m_txtCoinsX2;
  Ref<Text> m_txtMultiplier;
  /// A lost run's verdict and the hint on where to tap, shown instead of the flight's snapshot.
  Ref<Text> m_txtVerdict;
  Ref<Text> m_txtHint;

  /// Coins of the shown result, and the multiplier of the video payout (2 or 3).
  int m_coins = 0;
  int m_moneyFactor = 2;
  /// The offer window that may follow the plain payout.
  Ref<ItemOfferWindow> _additionalOffer;

  using Window::Show;
  /// Shows the result of a run of `distance` whole metres (what it pays), a new record or not;
  /// `runDistance`, when known, is the distance it flew, shown rounded.
  void Show(int distance, bool record, float runDistance = -1.0f);
  /// Keeps the result of a finished run as the unpaid one, counted as a skipped doubling, without
  /// showing it (ShowPending shows it); `runDistance` as for Show.
  static void KeepResult(int distance, bool record, float runDistance = -1.0f);
  /// Removes a kept result that will never be shown (the run it belongs to is thrown away).
  static void GiveUpKept();
  /// Shows again the result that the last session left unpaid; false when there is none, when a
  /// result is on screen or when a record's result waits for its chest.
  bool ShowPending();
  /// Shows the kept result, whatever is on screen.
  void ShowKept();
  /// Takes the offer window that may follow the payout; called once at boot.
  void Init(ItemOfferWindow* additionalOffer);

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
  /// Hidden with its result unpaid while the game runs on: that result is given up.
  void onHideWnd() override;

  int scores() const { return m_scores; }
  bool record() const { return m_record; }

 private:
  /// The window's state for a result of `distance` on screen, then its presentation.
  void Open(int distance, bool record);
  void Present(int distance, bool record);
  void PresentLabel(bool record);
  /// The verdict of a lost run (its English key), or nothing when `verdict` is null.
  void PresentVerdict(const char* verdict);
  void PresentPolaroid();
  void PresentButtons();
  /// The whole metres the score counts up to for a result of `distance`.
  int ShownRun(int distance, bool record) const;
  /// The coins texts and the video button for a result of `distance` metres.
  void ShowCoins(int distance, int skipped);
  /// Pays `amount` coins and removes the pending result, in one commit.
  void Pay(std::int64_t amount);
  /// Flies `amount` paid coins from `button` to the main menu's coin counter.
  void FlyCoins(std::int64_t amount, const Button* button);
  void OnVideoWatched();
  /// Puts the run's photo on the card once it is kept, or the fixed drawing back without one.
  void ShowPhoto();

  int m_scores = 0;
  /// The distance the shown run flew, in metres; negative when unknown.
  float m_runDistance = -1.0f;
  /// The distance the kept result's run flew (this session only); negative when unknown.
  static inline float s_keptRunDistance = -1.0f;
  bool m_record = false;
  /// The shown result has been paid (plainly or by a video).
  bool m_paid = false;
  /// A result has been shown in this session (the boot's hiding gives nothing up).
  bool m_shown = false;
  /// Game time of the last Show, and whether self-play still owes this result its payout.
  double m_shownAt = 0.0;
  bool m_autoPayoutDue = false;
  /// The photo revision the card shows, and the drawing's sky under it.
  std::uint64_t m_photoRevision = ~std::uint64_t{0};
  glm::vec4 m_drawingSky{0.0f};
};

}  // namespace zv
