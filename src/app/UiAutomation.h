#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace zv {

class Scene;

/// What the automation driver sees of the interface and how it presses it, as a tester would.
namespace UiAutomation {

/// Each registered window by class name, and the pause menu, the consent dialog and form and
/// the video overlay by name: {"visible", "texts" (the visible labels' texts by object path),
/// "buttons" (the paths of its visible, interactable controls), "overflow" (the paths of
/// visible labels that, after wrapping and best fit, do not fit their rectangle or reach past
/// the screen)}.
nlohmann::json WindowsState(const Scene& scene);

/// Shows or hides a registered window by class name. False (with `error` set) when there is no
/// such window.
bool SetWindowVisible(const std::string& className, bool visible, std::string& error);

/// Clicks the control at an object path from the scene root ("UIProc/WndSettings/BtnOk"). False
/// (with `error` set) unless the path names a visible, interactable button or toggle.
bool Click(Scene& scene, const std::string& path, std::string& error);

}  // namespace UiAutomation
}  // namespace zv
