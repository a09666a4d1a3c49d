#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"

namespace zv {

class Object;

/// The on-screen diagnostic console of development builds: keeps each numbered channel's text,
/// shows one channel at a time and grows a button per channel. Every static call does nothing
/// unless the console is active.
class OutTo : public Component {
 public:
  /// Channels above this are refused: a channel number sizes the text list.
  static constexpr int kMaxChannel = 1024;
  /// Gap between two channel buttons of the row, in reference pixels.
  static constexpr float kButtonSpacing = 12.0f;

  /// The last OutTo constructed.
  static OutTo* _instance;
  /// The console registered by the window manager.
  static OutTo* m_instancedObj;

  /// The row of channel buttons; its last child is the button template (a Button with a Text
  /// label on it or below it).
  Ref<Object> m_buttons;
  /// The panel that shows the text.
  Ref<Object> m_core;
  /// The shown channel's text.
  Ref<Text> m_text;
  /// Builds one channel button; the template button is built with it, and so is every copy.
  Template m_buttonRecipe;

  /// Writes a line to channel 0.
  static void Out(const std::string& str);
  /// Writes a line to `channel`.
  static void Out(int channel, const std::string& str);
  /// Empties the shown text; the channels keep theirs.
  static void Clear();
  /// Shows `channel`.
  static void SelectChannel(int channel);
  /// Whether the console is active: registered, constructed, and a development build.
  static bool IsHaveInstanced();

  OutTo();
  ~OutTo() override;
  void Awake() override;
  void OnDestroy() override;

  /// Registers `outTo` as the console.
  void SetInstancedObj(OutTo* outTo);
  /// Appends a line to `channel`; refreshes the shown text if that channel is shown.
  void Write(int channel, const std::string& str);
  /// Appends `str` and a line break to `channel`'s text, adding its button on first use.
  void AddStr(int channel, const std::string& str);
  /// Shows `channel`'s text (empty if it never received any).
  void Show(int channel);
  std::string GetStr(int channel) const;
  const std::vector<int>& GetChannels() const { return m_channels; }
  /// Shows or hides the text panel.
  void onClickShow();
  /// Builds a copy of the last button of the row, placed after it as the new last button and
  /// bound to `channel`.
  void AddButton(int channel);
  /// A click on `button` shows `channel`; its label shows the channel number.
  void SetBtnListener(Object& button, int channel);

  /// The shown text (empty without a label).
  std::string text() const;
  int currentChannel() const { return m_currChannel; }
  /// Whether the text panel is shown.
  bool coreShown() const;

 private:
  void Unpublish();
  void SetShownText(const std::string& text);

  int m_currChannel = 0;
  std::vector<std::string> m_listStrings;  ///< text of each channel, by channel number
  std::vector<int> m_channels;             ///< channels with a button, in order of first use
};

}  // namespace zv
