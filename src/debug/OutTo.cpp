/*
 * Keeps a text log per numbered channel and shows one of them in a label, with a row of buttons to
 * switch between them. The static calls pass through one gate, IsHaveInstanced, and then act on
 * the registered console. A write is stored by AddStr, which also creates the channel's button on
 * first use, and reaches the label only if its channel is the one shown.
 */
#include "debug/OutTo.h"

#include <algorithm>

#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Platform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace zv {

OutTo* OutTo::_instance = nullptr;
OutTo* OutTo::m_instancedObj = nullptr;

OutTo::OutTo() { _instance = this; }

OutTo::~OutTo() { Unpublish(); }

void OutTo::Awake() {
  SetShownText({});
  if (!m_buttons || m_buttons->childCount() == 0) {
    Log::Warn("Debug console: no button row with a template button; channel buttons are not shown");
  } else {
    // The row's last child serves as channel 0's own button, so the first copy made from it
    // belongs to the next channel used.
    SetBtnListener(*m_buttons->children().back(), 0);
  }
  // Recorded even when there is no button row, so that AddStr doesn't try to make a second button
  // for channel 0.
  m_channels.push_back(0);
}

void OutTo::OnDestroy() { Unpublish(); }

// Runs from both OnDestroy and the destructor. Comparing with this keeps a console that goes away
// from clearing pointers that now name another one.
void OutTo::Unpublish() {
  if (_instance == this) _instance = nullptr;
  if (m_instancedObj == this) m_instancedObj = nullptr;
}

bool OutTo::IsHaveInstanced() {
  const Device* device = Platform::Services().device;
  return _instance && m_instancedObj && device && device->developmentBuild;
}

void OutTo::Out(const std::string& str) { Out(0, str); }

void OutTo::Out(int channel, const std::string& str) {
  if (IsHaveInstanced()) m_instancedObj->Write(channel, str);
}

// Only the label is emptied: the next write to the shown channel brings its whole stored text
// back.
void OutTo::Clear() {
  if (IsHaveInstanced()) m_instancedObj->SetShownText({});
}

void OutTo::SelectChannel(int channel) {
  if (IsHaveInstanced()) m_instancedObj->Show(channel);
}

void OutTo::SetInstancedObj(OutTo* outTo) { m_instancedObj = outTo; }

void OutTo::Write(int channel, const std::string& str) {
  AddStr(channel, str);
  if (channel == m_currChannel) SetShownText(GetStr(channel));
}

void OutTo::AddStr(int channel, const std::string& str) {
  if (channel < 0 || channel > kMaxChannel) {
    Log::Warn("Debug console: channel {} is outside 0..{}; line dropped", channel, kMaxChannel);
    return;
  }
  const auto index = static_cast<std::size_t>(channel);
  // The list may gain empty entries for unused channels: a first write to channel 5 makes six
  // entries but adds only 5 to m_channels, which is why the two are kept apart.
  if (m_listStrings.size() <= index) m_listStrings.resize(index + 1);
  if (std::find(m_channels.begin(), m_channels.end(), channel) == m_channels.end()) {
    // Recorded before the button is attempted, so a failed attempt isn't repeated with each line.
    m_channels.push_back(channel);
    AddButton(channel);
  }
  m_listStrings[index] += str;
  m_listStrings[index] += '\n';
}

void OutTo::Show(int channel) {
  m_currChannel = channel;
  SetShownText(GetStr(channel));
}

std::string OutTo::GetStr(int channel) const {
  if (channel < 0 || static_cast<std::size_t>(channel) >= m_listStrings.size()) return {};
  return m_listStrings[static_cast<std::size_t>(channel)];
}

std::string OutTo::text() const { return m_text ? m_text->text : std::string(); }

void OutTo::SetShownText(const std::string& text) {
  if (m_text) m_text->text = text;
}

bool OutTo::coreShown() const { return m_core && m_core->activeSelf(); }

void OutTo::onClickShow() {
  if (m_core) m_core->SetActive(!m_core->activeSelf());
}

void OutTo::AddButton(int channel) {
  if (!m_buttons || m_buttons->childCount() == 0) return;
  if (!m_buttonRecipe.build) {
    Log::Warn("Debug console: no recipe for channel buttons; channel {} gets no button", channel);
    return;
  }
  Object& row = *m_buttons;
  // Taken before Instantiate, because the copy becomes the row's last child.
  const Object& last = *row.children().back();
  Object& copy = scene().Instantiate(m_buttonRecipe, &row);
  const RectTransform* from = last.GetComponent<RectTransform>();
  if (auto* to = copy.GetComponent<RectTransform>(); from && to) {
    to->anchorMin = from->anchorMin;
    to->anchorMax = from->anchorMax;
    to->pivot = from->pivot;
    to->sizeDelta = from->sizeDelta;
    // With a button 80 wide at x = 0, the copy lands at 80 + 12 = 92 and the one after it at 184.
    to->SetAnchoredPosition(from->anchoredPosition() +
                            glm::vec2(from->size().x + kButtonSpacing, 0.0f));
  }
  SetBtnListener(copy, channel);
}

void OutTo::SetBtnListener(Object& button, int channel) {
  if (Text* label = button.GetComponentInChildren<Text>(true))
    label->text = std::to_string(channel);
  Button* click = button.GetComponent<Button>();
  if (!click) {
    Log::Warn("Debug console: channel button '{}' has no Button; channel {} cannot be chosen",
              button.name(), channel);
    return;
  }
  // Clears earlier bindings so that a click shows just this channel.
  click->onClick.RemoveAllListeners();
  const Ref<OutTo> self(this);
  click->onClick.AddListener([self, channel] {
    if (OutTo* console = self.get()) console->Show(channel);
  });
}

}  // namespace zv
