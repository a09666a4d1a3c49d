/*
 * Boots the interface and routes screen changes between the windows, the game and the in-run
 * display. Awake prepares the event system and the debug console, then Start settles consent, puts
 * the windows in their opening state and runs the same restart path that a finished run uses.
 * Closing the loading window leads to any unpaid result and then to the offline earnings, which
 * wait on a shared flag while a result is visible. Registry references are tested before use, so a
 * scene may leave windows out.
 */
#include "ui/UIProc.h"

#include "debug/OutTo.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "platform/core/Device.h"
#include "platform/core/Object.h"
#include "platform/core/Platform.h"
#include "platform/services/ConsentFlow.h"
#include "platform/services/RewardedVideoSdk.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "player/PlayerController.h"
#include "progress/Stats.h"
#include "run/Data.h"
#include "services/ADType.h"
#include "services/ADs.h"
#include "services/Analytics.h"
#include "services/ProductAnalyticsMan.h"
#include "services/SocialMan.h"
#include "shop/WndShopMenu.h"
#include "shop/WndShopNewSkins.h"
#include "ui/GameUI.h"
#include "ui/ItemOfferWindow.h"
#include "ui/ScreenFlash.h"
#include "ui/WndAchievements.h"
#include "ui/WndGameOver.h"
#include "ui/WndGameWin.h"
#include "ui/WndMainMenu.h"
#include "ui/WndMessage.h"
#include "ui/WndOfflineMoney.h"
#include "ui/WndRateUS.h"
#include "ui/WndSettings.h"
#include "ui/wndQuit.h"
#include "world/CameraController.h"
#include "world/MapController.h"

namespace zv {

namespace {
/// Present from the end of the first launch's boot on: later launches are repeat launches.
constexpr const char* kInitAdsDelayKey = "init_ads_delay";

// Without a preference store this is false, so such a device is treated as a repeat launch.
bool IsFirstLaunch() {
  const PrefStore* prefs = Platform::Services().prefs;
  return prefs && !prefs->HasKey(kInitAdsDelayKey);
}
}  // namespace

UIProc* UIProc::_instance = nullptr;

UIProc::UIProc() {
  _instance = this;
  SetCurrent(this);
}

UIProc::~UIProc() {
  // Only the object still registered clears the pointer; if a newer one has been constructed
  // meanwhile, its registration survives.
  if (_instance == this) _instance = nullptr;
  if (Current() == this) SetCurrent(nullptr);
}

void UIProc::Awake() {
  m_eventSystem = Ref<EventSystem>(scene().FindObjectOfType<EventSystem>());
  const Device* device = Platform::Services().device;
  // Registering the console in Awake lets the lines Start writes reach it.
  if (device && device->developmentBuild && m_OutTo) {
    Object& console = scene().Instantiate(*m_OutTo, &object());
    if (auto* outTo = console.GetComponentInChildren<OutTo>(true)) outTo->SetInstancedObj(outTo);
  }
}

void UIProc::Start() {
  // Read before the key is stored further down, after which the answer would be false.
  const bool first = IsFirstLaunch();
  OutTo::Out(0, std::string("FIRST launch: ") + (first ? "True" : "False"));
  OutTo::Out(0, "DAY: " + std::to_string(Stats::Instance().DaysFromStart()));
  // Has to run before the key is stored, because it asks IsFirstLaunch again to decide on the
  // loading window.
  CheckUserConsent();
  if (PrefStore* prefs = Platform::Services().prefs) {
    prefs->SetFloat(kInitAdsDelayKey, 0.1f);
    prefs->Save();
  }
  if (m_mainMenu) m_mainMenu->Show(true);
  if (m_wndRateUS) m_wndRateUS->Init();
  if (m_wndGameOver) m_wndGameOver->Init(m_wndAdditionalItemOffer.get());
  if (m_wndGameWin) m_wndGameWin->Hide();
  if (m_wndGameOver) m_wndGameOver->Hide();
  if (m_wndShop) m_wndShop->Hide();
  if (m_wndShopNewSkins) m_wndShopNewSkins->Hide();
  // The scene starts as it is after an offer window closes.
  if (CameraController::Instance) CameraController::Instance->SetCamPerspective();
  if (MapController::Instance) MapController::Instance->ResetMap();
  // Boot shares the restart path. The offline flag is still unset here, so this call starts no
  // earnings check.
  onClickRestart();
  if (m_wndAchievements) {
    m_wndAchievements->Hide();
    m_wndAchievements->Init();
  }
}

void UIProc::CheckUserConsent() {
  if (IsFirstLaunch() && m_wndLoading) m_wndLoading->Show(true);
  ConsentFlow* consent = Platform::Services().consent;
  if (!consent) {
    // No consent manager on this device: nothing was asked and nothing was given.
    OnConsentCompleted();
    return;
  }
  // The answer may come after this object is gone, so the callback holds a Ref and does nothing
  // once it is empty.
  Ref<UIProc> self(this);
  consent->Start([self] {
    if (UIProc* ui = self.get()) ui->OnConsentCompleted();
  });
}

void UIProc::OnConsentCompleted() {
  const ConsentFlow* consent = Platform::Services().consent;
  // The consent answer is passed on before ads and analytics are started. No consent flow counts
  // as no consent.
  ADs::UserConsent(consent && consent->hasConsent());
  ADs::Command("set_restricted_user_false");
  ADs::Init(ADType::Rewarded, true);
  Analytics::Initialize();
  ProductAnalyticsMan::Instance().Init();
  SocialMan::Instance().InitSocial();
  if (m_wndLoading) {
    Ref<UIProc> self(this);
    // The delay also keeps the order right when consent completes at once inside Start: the
    // pending result appears only after Start has hidden the game-over window and restarted the
    // game.
    m_wndLoading->Hide(0.6f, [self] {
      // What the last session left unpaid comes back first; the time away is paid once it is.
      if (UIProc* ui = self.get()) {
        if (ui->m_wndGameOver) ui->m_wndGameOver->ShowPending();
        ui->CheckOfflineMoney();
      }
    });
  }
}

void UIProc::OnApplicationPause(bool pause) {
  Analytics::onAppPause(pause);
  // Only going into the background acts on the run. Coming back leaves it frozen until
  // onClickPauseContinue restores the time scale.
  if (pause && RunInFlight()) {
    onClickPauseOpen();
    scene().time().timeScale = 0.0;
  }
}

bool UIProc::RunInFlight() const {
  const PlayerController* player = PlayerController::Instance;
  return !Data::s_isGrounded && player && !player->m_isWaiting && !player->m_isCrashed;
}

Window* UIProc::TopWindow() const {
  // Windows are drawn in the order of their objects: the last visible one is on top.
  const auto& children = object().children();
  // Only direct children that are active and carry a Window count; other active children are
  // passed over.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (!(*it)->activeSelf()) continue;
    if (auto* window = (*it)->GetComponent<Window>()) return window;
  }
  return nullptr;
}

// The checks run from the most to the least urgent and the first that applies decides, so one key
// press has at most one effect.
bool UIProc::OnBack() {
  // The services' own screens (consent, a video) answer only their own buttons.
  for (const char* name :
       {ConsentFlow::kDialogName, ConsentFlow::kFormName, RewardedVideoSdk::kOverlayName}) {
    const Object* o = scene().Find(name);
    // Returning here keeps the key from reaching a window underneath the service's screen.
    if (o && o->activeInHierarchy() && !o->destroying()) return false;
  }
  if (m_pauseMenu && m_pauseMenu->activeSelf()) {
    onClickPauseContinue();
    return true;
  }
  Window* top = TopWindow();
  // The in-run display and the main menu are not closed by the key; with either on top, control
  // falls through to the pause and quit checks.
  if (top && top != m_gameUI.get() && top != m_mainMenu.get()) {
    Button* back = top->m_btnBack.get();
    // A window without a back button ends the search with false, so the run behind it is not
    // paused instead.
    return back && back->Press();
  }
  if (RunInFlight()) {
    onClickPauseOpen();
    scene().time().timeScale = 0.0;
    return true;
  }
  const Device* device = Platform::Services().device;
  if (top == m_mainMenu.get() && m_wndQuit && device && device->canQuit) {
    m_wndQuit->Show(true);
    return true;
  }
  return false;
}

void UIProc::ShowMainMenu(bool show) {
  if (!m_mainMenu) return;
  // Hiding an already hidden menu is skipped, which keeps its hide hook from running twice.
  // Showing always goes through, so a visible menu runs its show hook again.
  if (show || m_mainMenu->IsVisible()) m_mainMenu->Show(show);
}

void UIProc::ShowGameOver(int scores, bool record, float distance) {
  if (m_wndGameOver) m_wndGameOver->Show(scores, record, distance);
}

void UIProc::ShowWin(int level) {
  if (m_wndGameWin) m_wndGameWin->Show(level);
}

void UIProc::ShowMessage(const std::string& text) {
  if (m_msg) m_msg->Show(text);
}

bool UIProc::ShowRateUS(bool force) {
  // `force` only influences CanShow; the result tells the caller whether the window was opened.
  if (!m_wndRateUS || !m_wndRateUS->CanShow(force)) return false;
  m_wndRateUS->Show(true);
  return true;
}

void UIProc::OnClickOpenStore(bool isOpen) {
  if (m_wndShop) m_wndShop->Show(isOpen);
}

void UIProc::onClickPlayMain() { ShowMainMenu(false); }

void UIProc::onClickNext() {
  Stats& stats = Stats::Instance();
  // The level is raised before Restart, so finishing level 3 restarts the game with 4 already
  // stored.
  stats.level(stats.level() + 1);
  if (m_wndGameWin) m_wndGameWin->Hide();
  if (m_game) m_game->Restart();
  ShowMainMenu(true);
}

void UIProc::onClickRestart() {
  if (m_wndGameOver) m_wndGameOver->Hide();
  ShowMainMenu(true);
  if (m_game) m_game->Restart();
  if (m_gameUI) m_gameUI->ShowDiamonds(false, Stats::Instance().Diamonds());
  if (m_offlineAfterResult) {
    // Cleared before the check, so each postponed check runs once and later restarts do not repeat
    // it.
    m_offlineAfterResult = false;
    if (GameManager::Instance) GameManager::Instance->CheckOfflineMoney();
  }
}

void UIProc::onClickPauseOpen() {
  if (m_pauseMenu) m_pauseMenu->SetActive(true);
}

void UIProc::onClickPauseContinue() {
  if (m_pauseMenu) m_pauseMenu->SetActive(false);
  // Restores normal speed even without a pause menu, undoing the zero set by OnApplicationPause or
  // OnBack.
  scene().time().timeScale = 1.0;
}

void UIProc::UpdateData() {
  if (m_mainMenu) m_mainMenu->UpdateData();
  if (EventSystem* events = m_eventSystem.get()) events->SetSelectedGameObject(nullptr);
}

void UIProc::CheckOfflineMoney() {
  // A visible result goes first: the check is only noted here, and onClickRestart carries it out
  // after hiding the game-over window.
  if (m_wndGameOver && m_wndGameOver->IsVisible()) {
    m_offlineAfterResult = true;
  } else if (GameManager::Instance) {
    GameManager::Instance->CheckOfflineMoney();
  }
}

void UIProc::OnOfflineMoney(int money) {
  if (m_offlineMoney) m_offlineMoney->Show(money);
}

void UIProc::SetCanvasForStore(bool isOverlay) {
  // Has an effect only when the canvas sits on this same object.
  if (auto* canvas = object().GetComponent<Canvas>()) {
    canvas->renderMode =
        isOverlay ? Canvas::RenderMode::ScreenSpaceOverlay : Canvas::RenderMode::ScreenSpaceCamera;
  }
}

void UIProc::ShowJumpText() {
  if (GameUI* display = m_gameUI.get()) display->ShowJumpText();
}

void UIProc::ShowFuelBar(bool show) {
  if (GameUI* display = m_gameUI.get()) display->ShowFuelBar(show);
}

void UIProc::ShowVerdict(const std::string& key) {
  if (GameUI* display = m_gameUI.get()) display->ShowVerdict(key);
}

void UIProc::ShowDiamonds(bool show, int diamonds) {
  if (GameUI* display = m_gameUI.get()) display->ShowDiamonds(show, diamonds);
}

void UIProc::AddDiamonds(int from, int to, float delay) {
  if (GameUI* display = m_gameUI.get()) display->AddDiamonds(from, to, delay);
}

void UIProc::Flash(glm::vec4 colour, float seconds) {
  GameUI* display = m_gameUI.get();
  if (!display) return;
  // Looked up under the display on each call; without a ScreenFlash there the request is dropped.
  if (auto* flash = display->object().GetComponentInChildren<ScreenFlash>(true)) {
    flash->Flash(colour, seconds);
  }
}

void UIProc::DebugOut(const std::string& text) { OutTo::Out(0, text); }

std::vector<std::pair<std::string, Window*>> UIProc::Windows() const {
  std::vector<std::pair<std::string, Window*>> out;
  auto add = [&out](const char* name, Window* w) {
    // Unset windows are left out, so callers never receive a null pointer in the list.
    if (w) out.emplace_back(name, w);
  };
  // These names are the keys FindWindow compares, so a window has to be added here to be found.
  add("GameUI", m_gameUI.get());
  add("Loading", m_wndLoading.get());
  add("WndMainMenu", m_mainMenu.get());
  add("WndGameOver", m_wndGameOver.get());
  add("WndGameWin", m_wndGameWin.get());
  add("WndRateUS", m_wndRateUS.get());
  add("WndMessage", m_msg.get());
  add("WndOfflineMoney", m_offlineMoney.get());
  add("WndShopMenu", m_wndShop.get());
  add("WndShopNewSkins", m_wndShopNewSkins.get());
  add("WndAdditionalItemOffer", m_wndAdditionalItemOffer.get());
  add("WndAchievements", m_wndAchievements.get());
  add("WndSettings", m_wndSettings.get());
  add("wndQuit", m_wndQuit.get());
  return out;
}

Window* UIProc::FindWindow(const std::string& className) const {
  for (const auto& [name, window] : Windows()) {
    // The match is exact, including case: "wndQuit" finds the quit window, while "WndQuit" gives
    // null.
    if (name == className) return window;
  }
  return nullptr;
}

}  // namespace zv
