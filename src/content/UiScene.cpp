/*
 * Builds the game's whole interface in code: a touch surface for play, then one UIProc canvas with
 * the HUD, menus and dialogs under it. Each builder here makes one subtree, stores Refs to its
 * live parts in the window component, and, but for the developer panel, registers the result in a
 * field of UIProc. Dialogs end their build inactive, while the GameUI root stays active and only
 * parts of it start hidden. Taps then run from a button through a Ref to a member of its window or
 * of UIProc, and touches on the play surface go to Game.
 */
#include "content/UiScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/AchievementsLayout.h"
#include "content/LocalizationContent.h"
#include "content/MainMenuLayout.h"
#include "content/OfferLayout.h"
#include "content/RampContent.h"
#include "content/ResultLayouts.h"
#include "content/ShopLayout.h"
#include "content/SpecialSkinsLayout.h"
#include "content/UiBuilder.h"
#include "flow/Game.h"
#include "fx/EffectProc.h"
#include "fx/PopIn.h"
#include "platform/core/Animation.h"
#include "platform/core/Device.h"
#include "platform/core/Object.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/PointerArea.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "player/CanvasController.h"
#include "ui/GameLanguage.h"
#include "ui/GameUI.h"
#include "ui/ScreenFlash.h"
#include "ui/UIProc.h"
#include "ui/Window.h"
#include "ui/WndMessage.h"
#include "ui/WndRateUS.h"
#include "ui/WndSettings.h"
#include "ui/wndQuit.h"

namespace zv {

namespace {

using glm::vec2;
namespace colors = ui::colors;
using namespace ui::anchors;

// Places a heading `y` reference pixels above the parent's centre. It takes Label and sets bold
// itself, so the heading lacks the dark rim that ui::Bold would give it.
Text& Title(Object& parent, const std::string& text, float y) {
  Text& t = ui::Label(parent, "Title", kCentre, {0.0f, y}, {820.0f, 130.0f}, text, 84.0f);
  t.bold = true;
  return t;
}

// Asks MakeWindow for no dimming and adds its own Image instead: the colour here has alpha 1, so
// the screen behind is covered completely rather than darkened.
void BuildLoading(UIProc& proc, Object& root) {
  auto& w = ui::MakeWindow<Window>(root, "wndLoading", false);
  w.object().AddComponent<Image>().color = {0.09f, 0.11f, 0.2f, 1.0f};
  ui::Label(w.object(), "Text", kCentre, {0.0f, 0.0f}, {900.0f, 140.0f}, "Loading...", 72.0f);
  w.object().SetActive(false);
  proc.m_wndLoading = Ref<Window>(&w);
}

// Lays the rows out from the panel's centre in steps of 125: language at 465, the switches from
// 340 down to -35, the plain buttons from -160 to -410. Buttons 115 high leave a gap of 10, so a
// new row means shifting those below it. The panel's own edges lie at 670 and -670. The window's
// fields are filled before the object is switched off and handed to UIProc.
void BuildSettings(UIProc& proc, Object& root) {
  auto& w = ui::MakeWindow<WndSettings>(root, "WndSettings", true);
  Object& o = w.object();
  ui::Panel(o, "Panel", kCentre, {0.0f, 0.0f}, {900.0f, 1340.0f}, colors::kPanel, 48.0f);
  Title(o, "Settings", 560.0f);
  // The language row: its caption, and a button that names the shown language and steps on.
  RectTransform& language =
      ui::Element(o, "RowLanguage", kCentre, {0.0f, 465.0f}, {760.0f, 140.0f});
  ui::Label(language.object(), "Caption", {0.0f, 0.5f}, {170.0f, 0.0f}, {340.0f, 120.0f},
            "Language", 60.0f)
      .alignment = Text::Alignment::MiddleLeft;
  // The caption starts empty because it is not a fixed text: the window writes the language's name
  // into it through m_txtLanguage.
  Button& next = ui::MakeButton(language.object(), "BtnLanguage", {1.0f, 0.5f}, {-200.0f, 0.0f},
                                {400.0f, 120.0f}, "", colors::kButtonAlt, 52.0f);
  ui::Bind(next, w, &WndSettings::onClickLanguage);
  // MakeButton names its label child "Text", and this lookup relies on that name. The result is
  // used at once, so the two must change together.
  w.m_txtLanguage = Ref<Text>(next.object().Find("Text")->GetComponent<Text>());
  // Each switch ticked means on.
  Toggle& sound = ui::MakeToggle(o, "ToggleSound", kCentre, {0.0f, 340.0f}, "Sound");
  Toggle& music = ui::MakeToggle(o, "ToggleMusic", kCentre, {0.0f, 215.0f}, "Music");
  Toggle& vibro = ui::MakeToggle(o, "ToggleVibro", kCentre, {0.0f, 90.0f}, "Vibration");
  Toggle& ghost = ui::MakeToggle(o, "ToggleGhost", kCentre, {0.0f, -35.0f}, "Ghost");
  // The first three fields are named for muting, yet they hold switches whose tick means on; keep
  // that sense when reading or setting them.
  w.m_sfxMute = Ref<Toggle>(&sound);
  w.m_musicMute = Ref<Toggle>(&music);
  w.m_vibroMute = Ref<Toggle>(&vibro);
  w.m_ghostShown = Ref<Toggle>(&ghost);
  // The switches report through onValueChanged, which passes a bool, so ui::Bind, made for a
  // Button's click, does not fit. These listeners do its work by hand: they hold a Ref, test it
  // when the event comes, and drop the bool because the window's handlers take no argument.
  Ref<WndSettings> ref(&w);
  sound.onValueChanged.AddListener([ref](bool) {
    if (ref) ref->onClickMute();
  });
  music.onValueChanged.AddListener([ref](bool) {
    if (ref) ref->onClickMusic();
  });
  vibro.onValueChanged.AddListener([ref](bool) {
    if (ref) ref->onClickVibro();
  });
  ghost.onValueChanged.AddListener([ref](bool) {
    if (ref) ref->onClickGhost();
  });
  ui::Bind(ui::MakeButton(o, "BtnRateUs", kCentre, {0.0f, -160.0f}, {640.0f, 115.0f}, "Rate us"), w,
           &WndSettings::onClickRateUS);
  ui::Bind(ui::MakeButton(o, "BtnPrivacy", kCentre, {0.0f, -285.0f}, {640.0f, 115.0f}, "Privacy",
                          colors::kButtonAlt),
           w, &WndSettings::onClickGDPR);
  Button& consent = ui::MakeButton(o, "BtnConsent", kCentre, {0.0f, -410.0f}, {640.0f, 115.0f},
                                   "Consent", colors::kButtonAlt);
  ui::Bind(consent, w, &WndSettings::onClickCMP);
  w.m_btnConsentCMP = Ref<Object>(&consent.object());
  Button& ok =
      ui::MakeButton(o, "BtnOk", kCentre, {0.0f, -555.0f}, {400.0f, 120.0f}, "OK", colors::kGood);
  ok.onClick.AddListener([ref] {
    if (ref) ref->Hide();
  });
  w.m_btnBack = Ref<Button>(&ok);
  o.SetActive(false);
  proc.m_wndSettings = Ref<WndSettings>(&w);
}

// The label is built empty, since one window serves every message; m_text is the way to fill it.
// The text box is 300 high around y = 90, so it ends at -60, clear of the OK button whose top is
// at -105.
void BuildMessage(UIProc& proc, Object& root) {
  auto& w = ui::MakeWindow<WndMessage>(root, "WndMessage", true);
  Object& o = w.object();
  ui::Panel(o, "Panel", kCentre, {0.0f, 0.0f}, {900.0f, 560.0f}, colors::kPanel, 48.0f);
  Text& text = ui::Label(o, "Text", kCentre, {0.0f, 90.0f}, {820.0f, 300.0f}, "", 60.0f);
  w.m_text = Ref<Text>(&text);
  Button& ok =
      ui::MakeButton(o, "BtnOk", kCentre, {0.0f, -170.0f}, {400.0f, 130.0f}, "OK", colors::kGood);
  ui::Bind(ok, w, &WndMessage::onClickOK);
  w.m_btnBack = Ref<Button>(&ok);
  o.SetActive(false);
  proc.m_msg = Ref<WndMessage>(&w);
}

// The two buttons sit 200 to either side of the centre and are 360 wide, which leaves 40 between
// them.
void BuildQuit(UIProc& proc, Object& root) {
  auto& w = ui::MakeWindow<wndQuit>(root, "wndQuit", true);
  Object& o = w.object();
  ui::Panel(o, "Panel", kCentre, {0.0f, 0.0f}, {900.0f, 560.0f}, colors::kPanel, 48.0f);
  ui::Label(o, "Text", kCentre, {0.0f, 110.0f}, {820.0f, 200.0f}, "Quit the game?", 64.0f);
  ui::Bind(ui::MakeButton(o, "BtnQuit", kCentre, {-200.0f, -140.0f}, {360.0f, 130.0f}, "Quit",
                          colors::kWarn),
           w, &wndQuit::onClickQuit);
  Button& cancel = ui::MakeButton(o, "BtnCancel", kCentre, {200.0f, -140.0f}, {360.0f, 130.0f},
                                  "Cancel", colors::kGood);
  ui::Bind(cancel, w, &wndQuit::onClickCancel);
  // The back slot gets Cancel and not Quit, so going through m_btnBack leads to onClickCancel and
  // never ends the game by itself.
  w.m_btnBack = Ref<Button>(&cancel);
  o.SetActive(false);
  proc.m_wndQuit = Ref<wndQuit>(&w);
}

// Builds the stars as separate buttons that only report a rating, and a Rate button that is locked
// at first. The window gets the row of stars as one object in m_stars, so their order under it,
// from 1 to 5, follows the loop.
void BuildRateUs(UIProc& proc, Object& root) {
  auto& w = ui::MakeWindow<WndRateUS>(root, "WndRateUS", true);
  Object& o = w.object();
  ui::Panel(o, "Panel", kCentre, {0.0f, 0.0f}, {940.0f, 820.0f}, colors::kPanel, 48.0f);
  Title(o, "Rate us", 300.0f);
  ui::Label(o, "Question", kCentre, {0.0f, 180.0f}, {860.0f, 100.0f}, "Do you like the game?",
            56.0f);
  RectTransform& stars = ui::Element(o, "Stars", kCentre, {0.0f, 30.0f}, {800.0f, 150.0f});
  w.m_stars = Ref<Object>(&stars.object());
  Ref<WndRateUS> ref(&w);
  for (int i = 0; i < 5; ++i) {
    // The offset (i - 2) * 160 centres five stars on the row: x runs -320, -160, 0, 160, 320. Each
    // is 130 wide, so the gaps are 30 and the outer edges, at -385 and 385, stay inside the row's
    // 800. Another number of stars needs another middle index than 2.
    Image& star = ui::Panel(stars.object(), "Star" + std::to_string(i + 1), {0.5f, 0.5f},
                            {(static_cast<float>(i) - 2.0f) * 160.0f, 0.0f}, {130.0f, 130.0f},
                            {1.0f, 1.0f, 1.0f, WndRateUS::kDimStarAlpha}, 0.0f);
    star.picture = "star";
    // Copied for each star, as the listener runs long after the loop variable is gone. It counts
    // from 1, so the leftmost star reports 1 and the rightmost 5.
    const int rating = i + 1;
    // The Button goes on the picture's own object, so the star itself is the tap target and needs
    // no label.
    star.object().AddComponent<Button>().onClick.AddListener([ref, rating] {
      if (ref) ref->onClickRate(rating);
    });
  }
  Button& rate = ui::MakeButton(o, "BtnRate", kCentre, {0.0f, -150.0f}, {560.0f, 130.0f}, "Rate",
                                colors::kGood);
  rate.interactable = false;  // until a star is chosen
  ui::Bind(rate, w, &WndRateUS::onClickRateUS);
  w.m_btnRateUs = Ref<Button>(&rate);
  Button& later = ui::MakeButton(o, "BtnClose", kCentre, {0.0f, -310.0f}, {400.0f, 110.0f}, "Later",
                                 colors::kButtonAlt, 48.0f);
  ui::Bind(later, w, &WndRateUS::onClickClose);
  w.m_btnBack = Ref<Button>(&later);
  o.SetActive(false);
  proc.m_wndRateUS = Ref<WndRateUS>(&w);
}

// The pause menu has no window class of its own. It is a plain object, so the dimming Image that
// MakeWindow would add is added here, its button calls UIProc directly, and UIProc keeps it as an
// Object.
void BuildPauseMenu(UIProc& proc, Object& root) {
  RectTransform& rect = ui::Filled(root, "PauseMenu");
  Object& o = rect.object();
  o.AddComponent<Image>().color = colors::kDim;
  ui::Panel(o, "Panel", kCentre, {0.0f, 0.0f}, {800.0f, 560.0f}, colors::kPanel, 48.0f);
  Title(o, "Paused", 140.0f);
  ui::Bind(ui::MakeButton(o, "BtnContinue", kCentre, {0.0f, -110.0f}, {560.0f, 150.0f}, "Continue",
                          colors::kGood),
           proc, &UIProc::onClickPauseContinue);
  o.SetActive(false);
  proc.m_pauseMenu = Ref<Object>(&o);
}

/// A jump-quality text: its own runner and an appear animation.
Object& JumpText(Object& parent, const std::string& name, const std::string& text,
                 glm::vec4 color) {
  Text& t = ui::Label(parent, name, kCentre, {0.0f, 380.0f}, {900.0f, 200.0f}, text, 130.0f, color);
  t.bold = true;
  t.outline = {0.0f, 0.0f, 0.0f, 0.8f};
  Object& o = t.object();
  // The components are added while the object is still active and it is hidden last; whoever shows
  // the text only has to switch this object on.
  o.AddComponent<EffectProc>();
  o.AddComponent<PopIn>();
  o.SetActive(false);
  return o;
}

/// A tutorial prompt: a label that pulses on real time while the game is frozen.
Object& Finger(Object& parent, const std::string& name, const std::string& text, float y) {
  Image& badge =
      ui::Panel(parent, name, kCentre, {0.0f, y}, {520.0f, 170.0f}, colors::kButton, 85.0f);
  badge.raycastTarget = false;  // the tap goes to the play area
  Text& label = ui::Label(badge.object(), "Text", kCentre, {0.0f, 0.0f}, {500.0f, 150.0f}, text,
                          72.0f, colors::kTextDark);
  label.bold = true;
  // The clip is a function of time that sets the badge's scale, and the label grows with it as its
  // child.
  auto& anim = badge.object().AddComponent<Animation>();
  anim.length = 0.8f;
  anim.clip = [](Object& target, float t) {
    // One full sine wave over the clip: t = 0 gives 1, t = 0.2 gives 1.08, t = 0.6 gives 0.92, and
    // t = 0.8 is back at 1, so the end meets the start without a jump. The divisor has to equal
    // anim.length, or that match is lost.
    const float s = 1.0f + 0.08f * std::sin(t / 0.8f * 6.2831853f);
    target.transform().SetLocalScale(glm::vec3(s));
  };
  badge.object().SetActive(false);
  return badge.object();
}

/// The timing cue over the rider: a bar that fills toward the perfect zone of the designers'
/// ramp, with a white mark at its full end where the perfect zone begins.
void BuildTimingCue(GameUI& ui, Object& o) {
  // The cue spans y = 168 to 232, below the jump texts, which start at 280, so a result can appear
  // without covering it.
  RectTransform& cue = ui::Element(o, "TimingCue", kCentre, {0.0f, 200.0f}, {640.0f, 64.0f});
  ui::Panel(cue.object(), "Back", kCentre, {0.0f, 0.0f}, {640.0f, 64.0f}, {0.0f, 0.0f, 0.0f, 0.55f},
            32.0f)
      .raycastTarget = false;
  Image& fill = ui::Panel(cue.object(), "Fill", kCentre, {0.0f, 0.0f}, {620.0f, 44.0f},
                          {1.0f, 0.68f, 0.1f, 1.0f}, 22.0f);
  fill.raycastTarget = false;
  // The bar is filled by amount and not by resizing, so its width stays 620 and its full end stays
  // at x = 310. The mark at x = 300, 12 wide, covers 294 to 306, just inside that end, and at 80
  // high it stands out 8 above and below the back.
  fill.fillMethod = Image::FillMethod::Horizontal;
  fill.SetFillAmount(0.0f);
  ui::Panel(cue.object(), "PerfectMark", kCentre, {300.0f, 0.0f}, {12.0f, 80.0f},
            {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f)
      .raycastTarget = false;
  cue.object().SetActive(false);
  ui.m_timingCue = Ref<Object>(&cue.object());
  ui.m_timingCueFill = Ref<Image>(&fill);

  // The zones are read from the ramp's own settings, so the cue follows a retuned ramp without a
  // second set of numbers. With no zones the cue object and its references are already in place,
  // and the ranges keep the values GameUI gave them.
  const RampSettings ramp = LoadRamp(RampPath());
  if (ramp.startZones.empty()) return;
  // Starts from a real zone rather than from the fields' defaults, which could otherwise win the
  // min or max below.
  ui.m_cueReadyFrom = ramp.startZones.front().from;
  ui.m_cueReadyTo = ramp.startZones.front().to;
  // The ready range becomes the span from the lowest start to the highest end, in whatever order
  // the zones come: zones 10 to 14 and 14 to 16 give 10 to 16. A gap between zones would be
  // counted in.
  for (const StartZoneVolume& zone : ramp.startZones) {
    ui.m_cueReadyFrom = std::min(ui.m_cueReadyFrom, zone.from);
    ui.m_cueReadyTo = std::max(ui.m_cueReadyTo, zone.to);
    // Only a factor of exactly 1 marks the perfect zone; 0.99 does not count. If several zones
    // have it the last one wins, and if none has it the perfect range is left as it was.
    if (zone.m_jumpFactor == 1.0f) {
      ui.m_cuePerfectFrom = zone.from;
      ui.m_cuePerfectTo = zone.to;
    }
  }
}

void BuildGameUI(UIProc& proc, Object& root) {
  auto& ui = ui::MakeWindow<GameUI>(root, "GameUI", false);
  Object& o = ui.object();
  // The launch's flash lights the view under the texts; touches pass through it.
  RectTransform& flash = ui::Filled(o, "Flash");
  // The flash starts both fully clear and disabled. ScreenFlash gets the Image by reference, so it
  // can drive it without searching the tree.
  Image& light = flash.object().AddComponent<Image>();
  light.raycastTarget = false;
  light.color = {1.0f, 1.0f, 1.0f, 0.0f};
  light.SetEnabled(false);
  flash.object().AddComponent<ScreenFlash>().m_image = Ref<Image>(&light);
  Text& distance = ui::Label(o, "TxtDistance", kTop, {0.0f, -260.0f}, {800.0f, 160.0f}, "", 120.0f);
  distance.bold = true;
  distance.outline = {0.0f, 0.0f, 0.0f, 0.7f};
  ui.m_txtDistance = Ref<Text>(&distance);

  // The bar rests at scale 2: a 300x36 element drawn 600x72.
  RectTransform& bar = ui::Element(o, "FuelBar", kTop, {0.0f, -420.0f}, {300.0f, 36.0f});
  // The scale applies to the children as well: the fill is 4 smaller than the back on each side,
  // which shows as a margin of 8.
  bar.transform().SetLocalScale(glm::vec3(GameUI::kFuelBarScale));
  ui::Panel(bar.object(), "Back", kCentre, {0.0f, 0.0f}, {300.0f, 36.0f}, {0.0f, 0.0f, 0.0f, 0.5f},
            18.0f)
      .raycastTarget = false;
  Image& fill = ui::Panel(bar.object(), "Fill", kCentre, {0.0f, 0.0f}, {292.0f, 28.0f},
                          {1.0f, 0.55f, 0.1f, 1.0f}, 14.0f);
  fill.raycastTarget = false;
  ui.m_fuelBarImage = Ref<Image>(&fill);
  // The effect runner sits on the bar's root, not on the fill, so an effect there moves back and
  // fill together.
  bar.object().AddComponent<EffectProc>();
  bar.object().SetActive(false);
  ui.m_fuelBar = Ref<Object>(&bar.object());
  Text& outOfFuel = ui::Label(o, "TxtOutOfFuel", kTop, {0.0f, -520.0f}, {800.0f, 110.0f},
                              "OUT OF FUEL!", 72.0f, colors::kWarn);
  outOfFuel.bold = true;
  outOfFuel.object().SetActive(false);
  ui.m_txtOutOfFuel = Ref<Object>(&outOfFuel.object());

  ui.m_fxGood = Ref<Object>(&JumpText(o, "FxGood", "GOOD!", colors::kGood));
  ui.m_fxPerfect = Ref<Object>(&JumpText(o, "FxPerfect", "PERFECT!", colors::kButton));
  ui.m_fxFail = Ref<Object>(&JumpText(o, "FxFail", "FAIL", colors::kWarn));

  Image& diamonds = ui::Panel(o, "Diamonds", {1.0f, 1.0f}, {-200.0f, -120.0f}, {300.0f, 110.0f},
                              {0.0f, 0.0f, 0.0f, 0.45f}, 55.0f);
  diamonds.raycastTarget = false;
  // The icon takes x = 20 to 100 of the 300 wide pill. The count, 180 wide around 202, takes 112
  // to 292, so even a full-width number stays clear of the icon.
  Image& icon = ui::Panel(diamonds.object(), "Icon", {0.0f, 0.5f}, {60.0f, 0.0f}, {80.0f, 80.0f},
                          {0.4f, 0.85f, 1.0f, 1.0f}, 0.0f);
  icon.picture = "diamond";
  icon.raycastTarget = false;
  Text& count = ui::Label(diamonds.object(), "TxtDiamonds", kCentre, {52.0f, 0.0f},
                          {180.0f, 100.0f}, "0", 64.0f);
  count.minFontSize = 24.0f;  // room for ten digits
  ui.m_txtDiamonds = Ref<Text>(&count);
  ui.m_diamonds = Ref<Object>(&diamonds.object());

  BuildTimingCue(ui, o);

  // Both prompts stand at the same place, so they are meant to be shown one at a time; together
  // they would cover each other.
  ui.m_finger1 = Ref<Object>(&Finger(o, "Finger1", "TAP!", -300.0f));
  ui.m_finger2 = Ref<Object>(&Finger(o, "Finger2", "HOLD TO FLY!", -300.0f));
  proc.m_gameUI = Ref<GameUI>(&ui);
}

/// The shop, the special skins, the achievements and the item offer.
void BuildShopsAndOffers(UIProc& proc, Object& root) {
  BuildShop(proc, root);
  BuildSpecialSkins(proc, root);
  BuildOffer(proc, root);
  BuildAchievements(proc, root);
}

/// The developer panel of development builds: live run values and tuning buttons, at the bottom
/// left, letting touches elsewhere through.
void BuildDevPanel(Object& root) {
  // Anchored to the bottom left corner with its centre at (290, 330), so a panel of 560 by 620
  // starts 10 from the left edge and 20 from the bottom. The panel has no Image of its own, which
  // is why it takes no touches between its buttons.
  RectTransform& panel =
      ui::Element(root, "DevPanel", {0.0f, 0.0f}, {290.0f, 330.0f}, {560.0f, 620.0f});
  Object& o = panel.object();
  auto& dev = o.AddComponent<CanvasController>();
  // Makes one left-aligned value line, `y` from the panel's top. At 540 wide around x = 280 its
  // text starts 10 from the panel's edge. It is empty until CanvasController writes to it through
  // the returned Ref.
  const auto line = [&](const char* name, float y) {
    Text& t = ui::Label(o, name, {0.0f, 1.0f}, {280.0f, y}, {540.0f, 60.0f}, "", 36.0f);
    t.alignment = Text::Alignment::MiddleLeft;
    t.outline = {0.0f, 0.0f, 0.0f, 0.8f};
    return Ref<Text>(&t);
  };
  dev._velocityText = line("TxtVelocity", -40.0f);
  dev._distanceInAirText = line("TxtDistance", -100.0f);
  dev._jumpFactorText = line("TxtJumpFactor", -160.0f);
  dev._isGrounded = line("TxtGrounded", -220.0f);
  Ref<CanvasController> ref(&dev);
  // The helper borrows this function's locals and is used only during the build. The click
  // listener inside outlives it, so that one copies the Ref and the member pointer.
  const auto button = [&](const char* name, const char* label, glm::vec2 at,
                          void (CanvasController::*method)()) {
    ui::MakeButton(o, name, {0.0f, 0.0f}, at, {160.0f, 90.0f}, label, colors::kButtonAlt, 36.0f)
        .onClick.AddListener([ref, method] {
          if (CanvasController* c = ref.get()) (c->*method)();
        });
  };
  // Buttons are 160 wide on columns 180 apart and 90 high on rows 100 apart, measured from the
  // panel's bottom left. The upper row ends at 275, below the lowest value line, which ends at
  // 370.
  button("BtnRestart", "Level", {90.0f, 230.0f}, &CanvasController::Restart);
  button("BtnJumpPlus", "Jump+", {270.0f, 230.0f}, &CanvasController::JumpPlus);
  button("BtnJumpMinus", "Jump-", {450.0f, 230.0f}, &CanvasController::JumpMinus);
  button("BtnForwardPlus", "Rocket+", {270.0f, 130.0f}, &CanvasController::ForwardPlus);
  button("BtnForwardMinus", "Rocket-", {450.0f, 130.0f}, &CanvasController::ForwardMinus);
}

}  // namespace

// Creates the interface in `scene` and returns its UIProc, which the scene's tree owns. Game
// should exist before this call, as m_game is taken once from Game::Instance() during the build.
UIProc& BuildUserInterface(Scene& scene, const Template& console) {
  scene.CreateObject("EventSystem").AddComponent<EventSystem>();

  // The play area: a full-screen touch surface behind the whole interface.
  Canvas& touch = ui::MakeCanvas(scene, "TouchArea", -100);
  RectTransform& surface = ui::Filled(touch.object(), "Surface");
  // The Image is invisible but still needed: it is what a touch hits, and PointerArea on the same
  // object turns that into down and up events.
  surface.object().AddComponent<Image>().color = {0.0f, 0.0f, 0.0f, 0.0f};
  auto& area = surface.object().AddComponent<PointerArea>();
  // Game is looked up at each touch instead of being captured, so a touch that comes while there
  // is none is simply ignored. Down and up are passed as true and false to the same method, and
  // both are needed to tell a tap from a hold.
  area.onDown.AddListener([] {
    if (Game* game = Game::Instance()) game->onClick(true);
  });
  area.onUp.AddListener([] {
    if (Game* game = Game::Instance()) game->onClick(false);
  });

  // One recipe, so that Awake and Start run once the whole tree and its references are set.
  UIProc* proc = nullptr;
  const Device* device = Platform::Services().device;
  // Without a device service the build counts as a release build, and the developer panel is left
  // out.
  const bool developmentBuild = device && device->developmentBuild;
  const LocalizationContent translations =
      LocalizationContent::Load(LocalizationContent::DefaultPath());
  // The windows are built in the player's language, so texts set while building read right.
  if (Localizer* localizer = Platform::Services().localizer) {
    localizer->SetTable(translations.labels());
    localizer->SetLanguage(GameLanguage::Chosen());
  }
  // The recipe captures locals by reference and sets `proc`, which is dereferenced right after the
  // call. It therefore has to run inside Instantiate and must not be kept for later use.
  scene.Instantiate(
      Template{"UIProc", [&proc, &console, &translations, developmentBuild](Object& root) {
                 // The recipe is given its root object, so the canvas parts are added to it
                 // directly; MakeCanvas would create another object. UIProc comes before the
                 // builders because each window registers itself in it.
                 root.AddComponent<RectTransform>();
                 root.AddComponent<Canvas>();
                 proc = &root.AddComponent<UIProc>();
                 proc->m_game = Ref<Game>(Game::Instance());
                 proc->m_OutTo = console;
                 BuildGameUI(*proc, root);
                 BuildMainMenu(*proc, root);
                 BuildResultWindows(*proc, root);
                 BuildShopsAndOffers(*proc, root);
                 BuildSettings(*proc, root);
                 BuildRateUs(*proc, root);
                 BuildMessage(*proc, root);
                 BuildQuit(*proc, root);
                 BuildPauseMenu(*proc, root);
                 BuildLoading(*proc, root);
                 if (developmentBuild) BuildDevPanel(root);
                 // Comes last so that the root already holds every window, the developer panel
                 // included. A builder placed after it would add texts that were not there when
                 // the translations were attached.
                 translations.Attach(root);
               }});
  return *proc;
}

}  // namespace zv
