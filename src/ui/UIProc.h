#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "run/GameScreen.h"

namespace zv {

class EventSystem;
class Game;
class GameUI;
class Window;
class WndMainMenu;
class WndGameOver;
class WndGameWin;
class WndRateUS;
class WndMessage;
class WndOfflineMoney;
class WndShopMenu;
class WndShopNewSkins;
class ItemOfferWindow;
class WndAchievements;
class WndSettings;
class wndQuit;

/// The root of the user interface: the registry of every window and of the in-run display, the
/// boot of the interface (consent, then ads and analytics, the first-launch loading screen) and
/// the screen transitions the rest of the game calls.
class UIProc : public Component, public GameScreen {
 public:
  static UIProc* Instance() { return _instance; }
  /// The in-run display of the window manager; null without either.
  static GameUI* InRunDisplay() { return _instance ? _instance->m_gameUI.get() : nullptr; }

  // The registry, set by the scene.
  Ref<GameUI> m_gameUI;
  Ref<Game> m_game;
  /// The debug console's recipe, built at boot in a development build only.
  std::optional<Template> m_OutTo;
  Ref<Window> m_wndLoading;
  Ref<WndMainMenu> m_mainMenu;
  Ref<WndGameOver> m_wndGameOver;
  Ref<WndGameWin> m_wndGameWin;
  Ref<WndRateUS> m_wndRateUS;
  Ref<WndMessage> m_msg;
  Ref<Object> m_pauseMenu;
  Ref<WndOfflineMoney> m_offlineMoney;
  Ref<WndShopMenu> m_wndShop;
  Ref<WndShopNewSkins> m_wndShopNewSkins;
  Ref<ItemOfferWindow> m_wndAdditionalItemOffer;
  Ref<WndAchievements> m_wndAchievements;
  Ref<EventSystem> m_eventSystem;
  /// Not part of the designers' registry: the settings window, opened from the main menu.
  Ref<WndSettings> m_wndSettings;
  /// Asks before the game closes (desktop only).
  Ref<wndQuit> m_wndQuit;

  UIProc();
  ~UIProc() override;

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool pause) override;

  void ShowMainMenu(bool show);
  void ShowGameOver(int scores, bool record, float distance = -1.0f);
  void ShowWin(int level);
  void ShowMessage(const std::string& text);
  bool ShowRateUS(bool force);
  void OnClickOpenStore(bool isOpen);
  void onClickPlayMain();
  void onClickNext();
  void onClickRestart();
  void onClickPauseOpen();
  void onClickPauseContinue();
  /// The back key (Escape, a phone's or browser's back): the pause menu resumes, the window on
  /// top presses its back button (one without it stays open), a run in flight pauses, and the
  /// main menu asks before the game closes where the platform lets it close. False when the key
  /// did nothing.
  bool OnBack();
  void UpdateData();
  void OnOfflineMoney(int money);
  /// The offline-earnings check now, or once the result on screen is paid.
  void CheckOfflineMoney();
  void SetCanvasForStore(bool isOverlay) override;

  // The in-run display's side of the screen; nothing is shown without one.
  void ShowJumpText() override;
  void ShowFuelBar(bool show) override;
  void ShowVerdict(const std::string& key) override;
  void ShowDiamonds(bool show, int diamonds) override;
  void AddDiamonds(int from, int to, float delay) override;
  void Flash(glm::vec4 colour, float seconds) override;
  void DebugOut(const std::string& text);

  /// Every registered window with its class name, in registry order (the automation's view).
  std::vector<std::pair<std::string, Window*>> Windows() const;
  /// The registered window of that class name, or null.
  Window* FindWindow(const std::string& className) const;

 private:
  void CheckUserConsent();
  void OnConsentCompleted();
  /// A run between its first tap and its landing: the pause menu may stop it.
  bool RunInFlight() const;
  /// The visible window drawn over all others, or null.
  Window* TopWindow() const;

  /// The offline earnings wait for the payout of a result the last session left unpaid.
  bool m_offlineAfterResult = false;

  static UIProc* _instance;
};

}  // namespace zv
