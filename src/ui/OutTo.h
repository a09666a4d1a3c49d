#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace zv {

/// The on-screen diagnostic console of development builds: keeps each numbered channel's text,
/// shows one channel at a time and grows a button per channel. Every static call does nothing
/// unless the console is active.
class OutTo : public Component {
 public:
  /// Channels above this are refused: a channel number sizes the text list.
  static constexpr int kMaxChannel = 1024;

  /// A channel button of the console's row (a stand-in for a toolkit button).
  struct ChannelButton {
    std::string label;
    std::function<void()> onClick;
  };

  /// The last OutTo constructed.
  static OutTo* _instance;
  /// The console registered by the window manager.
  static OutTo* m_instancedObj;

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
  /// Copies the last button of the row as a new last button bound to `channel`.
  void AddButton(int channel);
  /// A click on `button` shows `channel`; its label shows the channel number.
  void SetBtnListener(ChannelButton& button, int channel);

  const std::string& text() const { return m_text; }
  int currentChannel() const { return m_currChannel; }
  bool coreShown() const { return m_coreShown; }
  /// The row of channel buttons; the first is the template, bound to channel 0.
  const std::vector<ChannelButton>& buttons() const { return m_buttons; }

 private:
  void Unpublish();

  std::vector<ChannelButton> m_buttons{ChannelButton{}};
  bool m_coreShown = true;  ///< whether the text panel is shown
  std::string m_text;       ///< the shown channel's text
  int m_currChannel = 0;
  std::vector<std::string> m_listStrings;  ///< text of each channel, by channel number
  std::vector<int> m_channels;             ///< channels with a button, in order of first use
};

}  // namespace zv
