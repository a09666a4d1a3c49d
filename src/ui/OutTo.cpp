/*
 * Appends lines to one string per channel and keeps a copy of the selected channel's text for
 * display. The static calls pass through IsHaveInstanced to the registered console, where Write
 * stores the line with AddStr and refreshes the copy if that channel is the current one. AddStr
 * also grows the button row, and a click on a button comes back through Show.
 */
#include "ui/OutTo.h"

#include <algorithm>

#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Platform.h"

namespace zv {

OutTo* OutTo::_instance = nullptr;
OutTo* OutTo::m_instancedObj = nullptr;

OutTo::OutTo() { _instance = this; }

OutTo::~OutTo() { Unpublish(); }

// Channel 0 is listed here along with the template button, so its first line does not make AddStr
// add a second button for it.
void OutTo::Awake() {
  m_text.clear();
  SetBtnListener(m_buttons.back(), 0);
  m_channels.push_back(0);
}

void OutTo::OnDestroy() { Unpublish(); }

// Each pointer is cleared only while it still points here, so destroying an old console leaves a
// newer one in place.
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

void OutTo::Clear() {
  if (IsHaveInstanced()) m_instancedObj->m_text.clear();
}

void OutTo::SelectChannel(int channel) {
  if (IsHaveInstanced()) m_instancedObj->Show(channel);
}

void OutTo::SetInstancedObj(OutTo* outTo) { m_instancedObj = outTo; }

void OutTo::Write(int channel, const std::string& str) {
  AddStr(channel, str);
  if (channel == m_currChannel) m_text = GetStr(channel);
}

void OutTo::AddStr(int channel, const std::string& str) {
  if (channel < 0 || channel > kMaxChannel) {
    Log::Warn("Debug console: channel {} is outside 0..{}; line dropped", channel, kMaxChannel);
    return;
  }
  const auto index = static_cast<std::size_t>(channel);
  // A first line to channel 5 grows the list to six strings; any unused channels below it stay
  // empty and get no button.
  if (m_listStrings.size() <= index) m_listStrings.resize(index + 1);
  if (std::find(m_channels.begin(), m_channels.end(), channel) == m_channels.end()) {
    m_channels.push_back(channel);
    AddButton(channel);
  }
  m_listStrings[index] += str;
  m_listStrings[index] += '\n';
}

void OutTo::Show(int channel) {
  m_currChannel = channel;
  m_text = GetStr(channel);
}

std::string OutTo::GetStr(int channel) const {
  if (channel < 0 || static_cast<std::size_t>(channel) >= m_listStrings.size()) return {};
  return m_listStrings[static_cast<std::size_t>(channel)];
}

void OutTo::onClickShow() { m_coreShown = !m_coreShown; }

void OutTo::AddButton(int channel) {
  m_buttons.push_back(m_buttons.back());
  // The copied button still carries the label and click action of the one before it, so both are
  // set again.
  SetBtnListener(m_buttons.back(), channel);
}

void OutTo::SetBtnListener(ChannelButton& button, int channel) {
  button.label = std::to_string(channel);
  button.onClick = [this, channel] { Show(channel); };
}

}  // namespace zv
