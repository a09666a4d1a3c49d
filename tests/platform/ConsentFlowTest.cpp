/*
 * Drives the consent prompt against an in-memory preference store and a real scene, checking what
 * settles it without asking, when a dialog goes up and what a button press writes back. The
 * fixture installs its store and device as the platform, and the flows a test creates share them
 * along with one scene and main loop. In ask mode with nothing stored, a flow needs its scene
 * before Start, or it completes without consent. A press settles the answer at once, but the
 * dialog object leaves the scene only when a frame runs, so tests run one before they look for its
 * absence.
 */
#include "platform/services/ConsentFlow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Device.h"
#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"
#include "platform/store/MemoryPrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerArea.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

/// A launch of the game: a preference store that survives it, a scene, and the flow.
class ConsentFlowTest : public ::testing::Test {
 protected:
  // Platform receives the addresses of two fixture members. TearDown runs before those members are
  // destroyed, so the uninstall comes while both still exist.
  void SetUp() override { Platform::Install({.prefs = &m_prefs, .device = &m_device}); }
  void TearDown() override { Platform::Uninstall(); }

  // The scene is attached here and not in SetUp, so a test that uses m_flow directly gets a flow
  // without a scene.
  ConsentFlow& Flow() {
    m_flow.SetScene(&m_scene);
    return m_flow;
  }
  /// Starts the flow and counts completions.
  void Start(ConsentFlow& flow) {
    // The count belongs to the fixture and adds up over the flows a test starts, which is why
    // looping tests set it back to 0 on each pass.
    flow.Start([this] { ++m_completions; });
  }
  void Frame() { m_loop.RunFrame(kFrame); }
  Button& DialogButton(const char* name) { return DialogButton(m_flow, name); }
  // Looks the button up by child name under the flow's current dialog, so the dialog must be up at
  // the time of the call.
  static Button& DialogButton(const ConsentFlow& flow, const char* name) {
    Object* dialog = flow.dialog();
    EXPECT_NE(dialog, nullptr);
    Object* button = dialog ? dialog->Find(name) : nullptr;
    EXPECT_NE(button, nullptr) << "a child of the dialog named " << name;
    return *button->GetComponent<Button>();
  }

  MemoryPrefStore m_prefs;
  Device m_device;
  Scene m_scene;
  Input m_input;
  // Built from the scene and the input, so both must be declared above it. Destruction runs in
  // reverse, which takes m_flow down first, while the scene, device and store are still there.
  MainLoop m_loop{m_scene, m_input};
  ConsentFlow m_flow;
  int m_completions = 0;
};

TEST_F(ConsentFlowTest, AutomaticModesAnswerAtOnceWithoutADialog) {
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accept" : "decline");
    // Without this the second pass would start with the first pass's answer already stored.
    m_prefs.DeleteAll();
    m_completions = 0;
    ConsentFlow& flow = Flow();
    flow.SetMode(accept ? ConsentFlow::Mode::AutoAccept : ConsentFlow::Mode::AutoDecline);
    Start(flow);
    // No frame has run, so the completion must have come from inside Start.
    EXPECT_EQ(m_completions, 1);
    EXPECT_EQ(flow.hasConsent(), accept);
    EXPECT_EQ(flow.dialog(), nullptr);
    EXPECT_EQ(m_scene.Find(ConsentFlow::kDialogName), nullptr);
    // The default of -1 tells a missing answer apart from a stored 0, which means declined.
    EXPECT_EQ(m_prefs.GetInt(ConsentFlow::kAnswerKey, -1), accept ? 1 : 0);
    EXPECT_FALSE(m_prefs.HasUnsavedChanges());
    // Reopening the screen in an automatic mode answers the same way, again without a dialog.
    flow.ShowConsentScreen();
    EXPECT_EQ(flow.dialog(), nullptr);
    // Reopening records an answer again but must not run the callback given to Start a second
    // time.
    EXPECT_EQ(m_completions, 1);
  }
}

TEST_F(ConsentFlowTest, TheFirstLaunchAsksInADialogOverEverything) {
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accept" : "decline");
    m_prefs.DeleteAll();
    m_completions = 0;
    // Each pass uses a flow of its own as a new launch, since m_flow would carry its state from
    // the first pass into the second.
    ConsentFlow flow;
    flow.SetScene(&m_scene);
    // False before any answer and true after either one, as checked again below: the result
    // follows whether an answer exists, not whether it was yes.
    EXPECT_FALSE(flow.IsConsentFormRequired());
    Start(flow);
    Frame();
    EXPECT_EQ(m_completions, 0) << "the game waits for the answer";
    Object* dialog = m_scene.Find(ConsentFlow::kDialogName);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog, flow.dialog());
    EXPECT_EQ(dialog->parent(), nullptr) << "at the scene root";
    const Canvas* canvas = dialog->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GE(canvas->sortingOrder, 1000);
    // One single text must hold both phrases; two texts with one phrase each would not count.
    bool asks = false;
    for (const Text* text : dialog->GetComponentsInChildren<Text>()) {
      asks = asks || (text->text.find("personalised ads") != std::string::npos &&
                      text->text.find("measure") != std::string::npos);
    }
    EXPECT_TRUE(asks) << "the dialog asks about personalised ads and analytics";

    // Both buttons are fetched before the first press, while the dialog is known to be up, so the
    // second press reaches a dialog that has already been answered.
    Button& answer = DialogButton(flow, accept ? "BtnAccept" : "BtnDecline");
    Button& other = DialogButton(flow, accept ? "BtnDecline" : "BtnAccept");
    ASSERT_TRUE(answer.Press());
    // A second press before the dialog goes at the frame's end changes nothing.
    other.Press();
    EXPECT_EQ(m_completions, 1);
    EXPECT_EQ(flow.hasConsent(), accept);
    EXPECT_EQ(m_prefs.GetInt(ConsentFlow::kAnswerKey, -1), accept ? 1 : 0);
    EXPECT_TRUE(flow.IsConsentFormRequired());
    Frame();
    EXPECT_EQ(m_scene.Find(ConsentFlow::kDialogName), nullptr);
    EXPECT_EQ(flow.dialog(), nullptr);
    // One more frame after the dialog has gone would bring out a completion that arrives late.
    Frame();
    EXPECT_EQ(m_completions, 1);
  }
}

TEST_F(ConsentFlowTest, ALaterLaunchRemembersTheAnswer) {
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accept" : "decline");
    m_prefs.DeleteAll();
    {
      // The inner block destroys this flow before the next is created, so the answer can pass
      // between them only through the store.
      ConsentFlow first;
      first.SetScene(&m_scene);
      first.Start([] {});
      Frame();
      Object* button = first.dialog()->Find(accept ? "BtnAccept" : "BtnDecline");
      ASSERT_TRUE(button->GetComponent<Button>()->Press());
      Frame();
    }
    ConsentFlow later;
    later.SetScene(&m_scene);
    int completions = 0;
    later.Start([&] { ++completions; });
    EXPECT_EQ(completions, 1) << "completes before Start returns";
    EXPECT_EQ(later.dialog(), nullptr);
    EXPECT_EQ(later.hasConsent(), accept);
    EXPECT_TRUE(later.IsConsentFormRequired());
  }
}

TEST_F(ConsentFlowTest, AnAutomaticModeOverridesARememberedAnswer) {
  // Seeds a remembered acceptance, so that a result of false can come only from the mode. The
  // stored 1 must be overwritten with 0 as well.
  m_prefs.SetInt(ConsentFlow::kAnswerKey, 1);
  ConsentFlow& flow = Flow();
  flow.SetMode(ConsentFlow::Mode::AutoDecline);
  Start(flow);
  EXPECT_EQ(m_completions, 1);
  EXPECT_FALSE(flow.hasConsent());
  EXPECT_EQ(m_prefs.GetInt(ConsentFlow::kAnswerKey, -1), 0);
}

TEST_F(ConsentFlowTest, ReopeningTheScreenReplacesTheAnswerWithoutCompletingAgain) {
  ConsentFlow& flow = Flow();
  Start(flow);
  ASSERT_TRUE(DialogButton("BtnAccept").Press());
  Frame();
  ASSERT_TRUE(flow.hasConsent());

  flow.ShowConsentScreen();
  Object* reopened = flow.dialog();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->name(), ConsentFlow::kDialogName);
  // A second request while the dialog is up must keep the same object, not stack or rebuild it.
  flow.ShowConsentScreen();
  EXPECT_EQ(flow.dialog(), reopened) << "one dialog at a time";
  EXPECT_TRUE(flow.hasConsent()) << "the old answer holds until the new one";
  ASSERT_TRUE(DialogButton("BtnDecline").Press());
  Frame();
  EXPECT_FALSE(flow.hasConsent());
  EXPECT_EQ(m_prefs.GetInt(ConsentFlow::kAnswerKey, -1), 0);
  EXPECT_EQ(m_completions, 1);
  // This test creates no canvas of its own, so a count of 0 covers the first dialog as well as the
  // reopened one.
  EXPECT_EQ(m_scene.FindObjectsOfType<Canvas>().size(), 0u) << "no dialog is left behind";
}

TEST_F(ConsentFlowTest, TheConsentFormReportsWhetherItCouldBeShown) {
  ConsentFlow& flow = Flow();
  // The automatic start settles consent as true with no dialog. Going back to Ask then lets the
  // form appear, and the later decline makes a visible change from true to false.
  flow.SetMode(ConsentFlow::Mode::AutoAccept);
  Start(flow);
  flow.SetMode(ConsentFlow::Mode::Ask);
  std::vector<bool> results;
  const auto onDone = [&](bool shown) { results.push_back(shown); };

  flow.SetOnline(false);
  flow.ShowConsentForm(onDone);
  EXPECT_EQ(results, std::vector<bool>{false}) << "offline: reported at once";
  EXPECT_EQ(flow.dialog(), nullptr);

  flow.SetOnline(true);
  flow.ShowConsentForm(onDone);
  ASSERT_NE(flow.dialog(), nullptr);
  EXPECT_EQ(flow.dialog()->name(), ConsentFlow::kFormName);
  EXPECT_EQ(results.size(), 1u) << "reported once the form is answered";
  ASSERT_TRUE(DialogButton("BtnDecline").Press());
  // The second entry is true although the answer was a decline: the flag says that the form was
  // shown, not what was chosen. It arrives during the press, before any frame.
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
  EXPECT_FALSE(flow.hasConsent());
  EXPECT_EQ(m_prefs.GetInt(ConsentFlow::kAnswerKey, -1), 0);
  EXPECT_EQ(m_completions, 1);

  // The flow is still online here, so the last false can come only from the missing scene.
  flow.SetScene(nullptr);
  Frame();
  flow.ShowConsentForm(onDone);
  EXPECT_EQ(results, (std::vector<bool>{false, true, false})) << "nowhere to show it";
}

TEST_F(ConsentFlowTest, WithoutASceneTheGameGoesOnWithoutConsentAndAsksNextTime) {
  test::LogCapture log;
  // Uses m_flow without Flow(), which leaves the scene unset. No key may be written, because a
  // stored 0 would count as an answer and keep the next launch from asking.
  Start(m_flow);
  EXPECT_EQ(m_completions, 1);
  EXPECT_FALSE(m_flow.hasConsent());
  EXPECT_FALSE(m_prefs.HasKey(ConsentFlow::kAnswerKey));
  EXPECT_EQ(log.Lines("error").size(), 1u);
}

TEST_F(ConsentFlowTest, TheDialogTakesTouchesAndItsButtonsAnswer) {
  auto& events = m_scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  m_input.SetPointerHandler([&](const PointerEvent& e) { events.HandlePointer(e); });
  Object& back = m_scene.CreateObject("PlayArea");
  back.AddComponent<RectTransform>();
  // Puts the play area below the dialog, whose sorting order is at least 1000.
  back.AddComponent<Canvas>().sortingOrder = -100;
  Object& surface = m_scene.CreateObject("Surface", &back);
  surface.AddComponent<RectTransform>().Stretch();
  // The image has zero alpha yet still takes touches, as the last tap of the test shows.
  surface.AddComponent<Image>().color = glm::vec4(0.0f);
  int playDowns = 0;
  surface.AddComponent<PointerArea>().onDown.AddListener([&] { ++playDowns; });
  // Down and Up go through separate frames, so a tap lasts two frames. The second also clears away
  // a dialog that the tap has answered.
  const auto tap = [&](glm::vec2 screen) {
    m_input.Push({PointerEvent::Type::Down, screen, 0});
    Frame();
    m_input.Push({PointerEvent::Type::Up, screen, 0});
    Frame();
  };

  ConsentFlow& flow = Flow();
  Start(flow);
  tap({20.0f, 20.0f});
  EXPECT_EQ(playDowns, 0) << "the shade swallows touches outside the panel";
  EXPECT_EQ(m_completions, 0);

  Object* accept = flow.dialog()->Find("BtnAccept");
  const Canvas& canvas = *flow.dialog()->GetComponent<Canvas>();
  // The button's position is in canvas units while pointer events carry screen positions, hence
  // the conversion.
  tap(canvas.CanvasToScreen(accept->GetComponent<RectTransform>()->canvasPosition()));
  EXPECT_EQ(m_completions, 1);
  EXPECT_TRUE(flow.hasConsent());
  tap({20.0f, 20.0f});
  EXPECT_EQ(playDowns, 1) << "once answered the game gets its touches";
}

TEST(ConsentFlowModes, ParseTheCommandLineNames) {
  EXPECT_EQ(ConsentFlow::ParseMode("ask"), ConsentFlow::Mode::Ask);
  EXPECT_EQ(ConsentFlow::ParseMode("accept"), ConsentFlow::Mode::AutoAccept);
  EXPECT_EQ(ConsentFlow::ParseMode("decline"), ConsentFlow::Mode::AutoDecline);
  // Names must match exactly: a capital letter, a trailing space or an empty string gives nullopt
  // and not a default mode.
  for (const char* bad : {"", "Accept", "yes", "accept "}) {
    EXPECT_EQ(ConsentFlow::ParseMode(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace zv
