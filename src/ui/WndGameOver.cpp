#include "ui/WndGameOver.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <glm/glm.hpp>

#include "flow/Game.h"
#include "flow/GameManager.h"
#include "fx/EffectProc.h"
#include "fx/FxOpacity.h"
#include "fx/FxPlaySound.h"
#include "fx/FxScale.h"
#include "fx/FxScaleLoop.h"
#include "fx/FxScore.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/services/PhotoShare.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "progress/Saturating.h"
#include "progress/Stats.h"
#include "run/RunPhoto.h"
#include "run/Score.h"
#include "services/ADs.h"
#include "services/Analytics.h"
#include "services/DeviceAnalytics.h"
#include "ui/CoinFlight.h"
#include "ui/ItemOfferWindow.h"
#include "ui/UIProc.h"
#include "ui/WndAchievements.h"
#include "ui/WndMainMenu.h"

namespace zv {

namespace {
/// Every run pays at least this many metres' worth.
/// From this many skipped doublings on, the video pays three times.
constexpr int kTripleAfterSkips = 5;
constexpr const char* kLabelAchievement = "COMPLETED!";
constexpr const char* kLabelRecord = "NEW RECORD!";
/// Distances in whole metres.
constexpr const char* kDistanceMask = "{0}m";
constexpr const char* kPopSound = "4pok";
/// The presentation's moments, in seconds after the panel opens: the distance counts up at once,
/// the label and the snapshot (or a lost run's verdict and hint) follow, then both payouts.
constexpr float kScoreCountSeconds = 0.45f;
constexpr float kLabelAt = 0.3f;
constexpr float kSnapshotAt = 0.4f;
constexpr float kHintAfterVerdict = 0.15f;
constexpr float kButtonsAt = 0.6f;
constexpr float kCupAt = 0.8f;

/// What a lost run's player should do next time, by the verdict's key.
const char* HintFor(std::string_view verdict) {
  if (verdict == PlayerController::kTooEarly) return "Wait for the coloured zone, then tap!";
  if (verdict == PlayerController::kMissed) return "Tap on the coloured zone before the jump!";
  return "";
}

constexpr const char* kPhotoSaved = "Photo saved in\n{0}";
constexpr const char* kPhotoNotSaved = "The photo could not be saved";

/// The object's runner, emptied.
EffectProc& ClearedRunner(Object& obj) {
  EffectProc& fx = EffectProc::GetProc(obj);
  fx.ClearEffects();
  return fx;
}

void SetScale(Object& obj, float scale) { obj.transform().SetLocalScale(glm::vec3(scale)); }

// Reads the balance and writes the sum back; a balance near the int limit stops there instead of
// wrapping to a negative one.
void AddCoins(std::int64_t amount) {
  Stats& stats = Stats::Instance();
  stats.coins(ClampToInt(std::int64_t{stats.coins()} + amount));
}
}  // namespace

int WndGameOver::CoinsOfRun(int distance) {
  return ClampToInt(std::int64_t{std::max(distance, BuiltInInt(Designer::MinRunCoins))} *
                    BuiltInInt(Designer::CoinsPerMetre));
}

// The comparison is strict: a counter of 5 still gives 2, and 6 gives 3.
int WndGameOver::MoneyFactor(int skipped) { return skipped > kTripleAfterSkips ? 3 : 2; }

void WndGameOver::Init(ItemOfferWindow* additionalOffer) {
  _additionalOffer = Ref<ItemOfferWindow>(additionalOffer);
}

int WndGameOver::ShownRun(int distance, bool record) const {
  // The distance flown, rounded as every screen shows it; a record's is the stored best. A
  // result whose distance is not known (one left unpaid by a record-less run) shows its score.
  float flown = m_runDistance;
  if (flown < 0.0f && record) flown = Stats::Instance().MaxFlyDistance();
  return flown >= 0.0f && ScoreOf(flown) == distance ? ShownMetres(flown) : distance;
}

// Resets the state of the last result before anything is shown. m_paid has to go back to false, or
// both buttons would ignore the new result. It writes nothing to the store, which lets ShowPending
// share it with Show.
void WndGameOver::Open(int distance, bool record) {
  m_scores = distance;
  m_record = record;
  m_paid = false;
  m_shownAt = time().time;
  m_autoPayoutDue = true;
  m_shown = true;
  Present(distance, record);
}

void WndGameOver::Show(int distance, bool record, float runDistance) {
  KeepResult(distance, record, runDistance);
  ShowKept();
}

void WndGameOver::KeepResult(int distance, bool record, float runDistance) {
  s_keptRunDistance = runDistance;
  Stats& stats = Stats::Instance();
  Stats::Transaction tx;
  stats.ParamIncInt(kSkippedKey, 1);
  stats.SetParam(kPendingDistanceKey, distance);
  stats.SetParam(kPendingRecordKey, record ? 1 : 0);
}

void WndGameOver::GiveUpKept() {
  s_keptRunDistance = -1.0f;
  Stats& stats = Stats::Instance();
  Stats::Transaction tx;
  stats.DeleteParam(kPendingDistanceKey);
  stats.DeleteParam(kPendingRecordKey);
}

bool WndGameOver::ShowPending() {
  // A result on screen is the pending one already; a record's waits for its chest.
  if (IsVisible() || !Stats::Instance().HasParam(kPendingDistanceKey)) return false;
  if (GameManager::Instance && GameManager::Instance->resultDue()) return false;
  ShowKept();
  return true;
}

void WndGameOver::ShowKept() {
  const Stats& stats = Stats::Instance();
  const int distance = std::max(0, stats.GetParamInt(kPendingDistanceKey, 0));
  const bool record = stats.GetParamInt(kPendingRecordKey, 0) != 0;
  m_runDistance = s_keptRunDistance;
  Open(distance, record);
  // The window was counted as skipped when its result was kept.
  ShowCoins(distance, stats.GetParamInt(kSkippedKey, 0));
}

void WndGameOver::onHideWnd() {
  // Closed unpaid without the game closing (the automation's restart): the result is given up.
  if (!m_shown || m_paid) return;
  m_shown = false;
  Log::Info("the result of {} m is closed unpaid; its coins are given up", m_scores);
  GiveUpKept();
}

void WndGameOver::ShowCoins(int distance, int skipped) {
  m_coins = CoinsOfRun(distance);
  // The factor is kept in a field, so the video pays what the button showed even after the skipped
  // counter is reset.
  m_moneyFactor = MoneyFactor(skipped);
  if (m_txtCoins) m_txtCoins->text = std::to_string(m_coins);
  if (m_txtCoinsX2) {
    m_txtCoinsX2->text = std::to_string(ClampToInt(std::int64_t{m_coins} * m_moneyFactor));
  }
  if (m_txtMultiplier) m_txtMultiplier->text = "×" + std::to_string(m_moneyFactor);
  // Checked once: the screen does not wait for a video to load.
  if (m_btnGetX2) m_btnGetX2->interactable = ADs::HasRewardedVideo();
}

void WndGameOver::Pay(std::int64_t amount) {
  Stats::Transaction tx;
  AddCoins(amount);
  GiveUpKept();
}

void WndGameOver::Present(int distance, bool record) {
  Show(true);
  if (Text* score = m_txtScore.get()) {
    // The distance is the first thing the panel shows, counting up from the moment it opens.
    score->text = FxScore::Format(Localizer::Tr(kDistanceMask), 0);
    EffectProc& fx = ClearedRunner(score->object());
    fx.Add<FxScore>(0, ShownRun(distance, record), Localizer::Tr(kDistanceMask),
                    kScoreCountSeconds);
  }
  // Rounded like every distance shown, so a record never reads short of its best.
  if (m_txtBest) m_txtBest->text = MetresText(kDistanceMask, Stats::Instance().MaxFlyDistance());
  PresentLabel(record);
  const PlayerController* rider = PlayerController::Instance;
  const char* verdict = rider ? rider->lostVerdict() : nullptr;
  PresentVerdict(verdict);
  // A lost run had no flight to take a snapshot of: its verdict stands in the snapshot's place.
  for (Object* snapshot : {m_imgPolaroid.get(), m_imgPolaroidBack.get()}) {
    if (snapshot) snapshot->SetActive(!verdict);
  }
  if (!verdict) PresentPolaroid();
  PresentButtons();
}

void WndGameOver::PresentLabel(bool record) {
  Text* label = m_txtLabel.get();
  if (label) {
    SetScale(label->object(), 0.0f);
    label->object().SetActive(false);
  }
  if (m_imgCup) m_imgCup->SetActive(false);
  if (WndAchievements::IsHaveNewAchievement()) {
    if (label) label->text = Localizer::Tr(kLabelAchievement);
    if (Object* cup = m_imgCup.get()) {
      cup->SetActive(true);
      SetScale(*cup, 0.0f);
      EffectProc& fx = ClearedRunner(*cup);
      fx.Add<Effect>(kCupAt);
      fx.Add<FxScale>(0.0f, 1.0f, 0.2f, true);
      fx.Add<FxScaleLoop>(1.0f, 0.6f, 3.0f);
    }
  } else if (record) {
    if (label) label->text = Localizer::Tr(kLabelRecord);
  } else {
    return;
  }
  if (!label) return;
  Object& o = label->object();
  o.SetActive(true);
  FxOpacity::SetOpacity(o, 0.0f);
  EffectProc& fx = ClearedRunner(o);
  fx.Add<Effect>(kLabelAt);
  fx.Add<FxOpacity>(0.0f, 1.0f, 0.1f, true);
  fx.Add<FxScale>(0.0f, 1.3f, 0.36f, false);
  fx.Add<FxScale>(1.3f, 0.95f, 0.2f, false);
  fx.Add<FxScaleLoop>(0.95f, 1.0f, 1.0f);
}

void WndGameOver::PresentVerdict(const char* verdict) {
  const std::pair<Text*, std::string> lines[] = {
      {m_txtVerdict.get(), verdict ? Localizer::Tr(verdict) : std::string()},
      {m_txtHint.get(), verdict ? Localizer::Tr(HintFor(verdict)) : std::string()}};
  float at = kSnapshotAt;
  for (const auto& [text, wording] : lines) {
    if (!text) continue;
    Object& o = text->object();
    ClearedRunner(o);
    o.SetActive(verdict != nullptr);
    if (!verdict) continue;
    text->text = wording;
    FxOpacity::SetOpacity(o, 0.0f);
    EffectProc& fx = EffectProc::GetProc(o);
    fx.Add<Effect>(at);
    fx.Add<FxOpacity>(0.0f, 1.0f, 0.15f, true);
    fx.Add<FxScale>(1.6f, 1.0f, 0.2f, false);
    at += kHintAfterVerdict;
  }
}

void WndGameOver::PresentPolaroid() {
  if (Object* polaroid = m_imgPolaroid.get()) {
    FxOpacity::SetOpacity(*polaroid, 0.0f);
    EffectProc& fx = ClearedRunner(*polaroid);
    fx.Add<Effect>(kSnapshotAt);
    fx.Add<FxOpacity>(0.0f, 1.0f, 0.3f, true);
    fx.Add<FxScale>(3.0f, 0.95f, 0.3f, false);
    fx.Add<FxScale>(0.95f, 1.0f, 0.06f, false);
  }
  if (Object* back = m_imgPolaroidBack.get()) {
    FxOpacity::SetOpacity(*back, 0.0f);
    EffectProc& fx = ClearedRunner(*back);
    fx.Add<Effect>(kSnapshotAt + 0.2f);
    fx.Add<FxOpacity>(0.0f, 1.0f, 0.3f, false);
  }
}

void WndGameOver::PresentButtons() {
  // Both payouts arrive together, with one pop, once the distance has counted up.
  if (Button* x2 = m_btnGetX2.get()) {
    SetScale(x2->object(), 0.0f);
    EffectProc& fx = ClearedRunner(x2->object());
    fx.Add<Effect>(kButtonsAt);
    fx.Add<FxPlaySound>(kPopSound, 0.1f, true);
    fx.Add<FxScale>(4.0f, 0.95f, 0.18f, false);
    fx.Add<FxScaleLoop>(0.95f, 1.04f, 4.0f);
  }
  if (Button* get = m_btnGet.get()) {
    SetScale(get->object(), 0.0f);
    EffectProc& fx = ClearedRunner(get->object());
    fx.Add<Effect>(kButtonsAt);
    fx.Add<FxScale>(4.0f, 0.95f, 0.18f, false);
    fx.Add<FxScale>(0.95f, 1.0f, 0.06f, false);
  }
}

void WndGameOver::onClickCoinsGet() {
  // One result pays once, whichever way it is taken first.
  if (m_paid) return;
  m_paid = true;
  m_autoPayoutDue = false;
  Stats& stats = Stats::Instance();
  Analytics::SendEvent("GET_COINS", "day", stats.DaysFromStart());
  // The coins are stored before any window changes, so none of the branches below can lose them.
  // m_paid is set earlier still, so hiding the window does not give the result up.
  Pay(m_coins);
  if (ItemOfferWindow* offer = _additionalOffer.get(); offer && offer->CanUnlock()) {
    // The offer leads to the next run itself.
    offer->Show(true);
    Hide();
    return;
  }
  UIProc* ui = UIProc::Instance();
  if (!ui) {
    Hide();
    return;
  }
  ui->onClickRestart();
  ui->ShowRateUS(false);
  ui->ShowMainMenu(true);
  FlyCoins(m_coins, m_btnGet.get());
}

void WndGameOver::onClickCoinsGetX2() {
  if (m_paid) return;
  // The video may outlast the window, so the callback checks a Ref. A video that ends without its
  // reward leaves m_paid false, and the plain button still works.
  Ref<WndGameOver> self(this);
  if (ADs::ShowRewardedVideo([self](int) {
        if (WndGameOver* w = self.get()) w->OnVideoWatched();
      })) {
    // The player chose the video: self-play leaves the choice to its outcome.
    m_autoPayoutDue = false;
  }
}

void WndGameOver::OnVideoWatched() {
  // Checked again because the plain payout may have been taken between the start of the video and
  // its reward.
  if (m_paid) return;
  m_paid = true;
  m_autoPayoutDue = false;
  Stats& stats = Stats::Instance();
  Analytics::SendEvent("REWARDED_OK", "placement", "coins_x2", "level", stats.level());
  DeviceAnalytics::SendEvent("video_ads_watch", "ad_type", "rewarded", "placement", "x2_gameover");
  {
    // The multiplied coins replace the plain ones.
    Stats::Transaction tx;
    Pay(std::int64_t{m_coins} * m_moneyFactor);
    stats.SetParam(kSkippedKey, 0);
  }
  if (UIProc* ui = UIProc::Instance()) {
    ui->onClickRestart();
    FlyCoins(std::int64_t{m_coins} * m_moneyFactor, m_btnGetX2.get());
  } else {
    Hide();
  }
}

void WndGameOver::FlyCoins(std::int64_t amount, const Button* button) {
  UIProc* ui = UIProc::Instance();
  WndMainMenu* menu = ui ? ui->m_mainMenu.get() : nullptr;
  Text* counter = menu ? menu->m_txtCoins.get() : nullptr;
  const auto* from = button ? button->object().GetComponent<RectTransform>() : nullptr;
  // The coins are already in the balance, so a missing menu, counter or button costs just the
  // animation.
  if (!ui || !counter || !from) return;
  const Object* icon =
      counter->object().parent() ? counter->object().parent()->Find("IconCoin") : nullptr;
  CoinFlight::Launch(ui->object(), from->canvasPosition(), counter,
                     icon ? icon->GetComponent<RectTransform>() : nullptr, ClampToInt(amount));
}

void WndGameOver::onClickShare() {
  Analytics::SendEvent("SHARE_BTN", "day", Stats::Instance().DaysFromStart());
  const RunPhoto& photo = RunPhoto::Instance();
  if (!photo.ready()) {
    Log::Info("SHARE: this run has no photo");
    return;
  }
  const PhotoShare::Result result =
      PhotoShare::Share(photo.pixels(), RunPhoto::kSize, photo.distance());
  UIProc* ui = UIProc::Instance();
  // The page's share sheet speaks for itself; the desktop says where the file went.
  if (!ui || (result.ok && result.path.empty())) return;
  ui->ShowMessage(result.ok ? Localizer::TrFormat(kPhotoSaved, {result.path.parent_path().string()})
                            : Localizer::Tr(kPhotoNotSaved));
}

void WndGameOver::ShowPhoto() {
  const RunPhoto& photo = RunPhoto::Instance();
  Image* card = m_imgPhoto.get();
  if (!card || photo.revision() == m_photoRevision) return;
  if (m_photoRevision == ~std::uint64_t{0}) m_drawingSky = card->color;
  m_photoRevision = photo.revision();
  const bool kept = photo.ready() && photo.texture() != 0;
  card->texture = kept ? photo.texture() : 0;
  card->color = kept ? glm::vec4(1.0f) : m_drawingSky;
  for (Object* piece : card->object().children()) piece->SetActive(!kept);
}

void WndGameOver::Update() {
  ShowPhoto();
  if (!m_autoPayoutDue) return;
  const GameManager* manager = GameManager::Instance;
  if (!manager || !manager->m_isAutoPlay) return;
  if (time().time - m_shownAt + GameTime::kSlack < kAutoPlayPayoutDelay) return;
  onClickCoinsGet();
}

}  // namespace zv
