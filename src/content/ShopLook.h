#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Scene.h"

namespace zv {

class BuyJetPackButton;
class Object;
class UIProc;
class Window;

/// The pieces that the shop, the special skins pack and the item offer share: one palette, a
/// header with the way back, the bottom item panel, scrolling pages of item cards.
namespace shoplook {

inline constexpr glm::vec4 kHeader{0.10f, 0.13f, 0.24f, 1.0f};
inline constexpr glm::vec4 kPanel{0.13f, 0.16f, 0.27f, 1.0f};
inline constexpr glm::vec4 kPill{0.0f, 0.0f, 0.0f, 0.4f};
inline constexpr glm::vec4 kDiamondBlue{0.4f, 0.85f, 1.0f, 1.0f};
inline constexpr glm::vec4 kFrameGold{1.0f, 0.8f, 0.2f, 1.0f};
inline constexpr glm::vec4 kLockedCard{0.27f, 0.34f, 0.58f, 1.0f};
inline constexpr glm::vec4 kUnaffordableCard{0.19f, 0.21f, 0.31f, 1.0f};
inline constexpr glm::vec4 kOwnedCard{0.2f, 0.56f, 0.72f, 1.0f};
inline constexpr glm::vec4 kLockDark{0.12f, 0.14f, 0.22f, 1.0f};
inline constexpr glm::vec4 kVideoGreen{0.26f, 0.78f, 0.36f, 1.0f};

/// The header's height from the top edge, and the item panel's from the bottom edge.
inline constexpr float kHeaderHeight = 210.0f;
inline constexpr float kPanelHeight = 700.0f;
/// Item cards, three to a row.
inline constexpr int kColumns = 3;
inline constexpr glm::vec2 kCard{320.0f, 470.0f};
inline constexpr float kCardGap = 24.0f;

/// The header across the top of `window`'s object, with `title` and a back button that hides the
/// window and shows the main menu again. Returns the header.
Object& Header(Window& window, UIProc& proc, const std::string& title, float titleWidth,
               float titleSize);
/// The rounded panel along the bottom edge that holds the item pages.
Object& ItemPanel(Object& windowObject, float height = kPanelHeight);
/// A scrolling page of `count` cards under `panel`, its view `viewTop` below the panel's top and
/// `viewSize` large; `card(i, position)` builds card i at its place in the page's content.
Object& CardPage(
    Object& panel, const std::string& name, float viewTop, glm::vec2 viewSize, std::size_t count,
    const std::function<void(Object& content, std::size_t i, glm::vec2 position)>& card);
/// The label of a catalogue model on its card: its skin name in capitals.
std::string CardName(const std::optional<Template>& model);
/// One item card named `name`: a tap target holding the selection frame, the locked and owned
/// backgrounds (the owned one in `ownedColor`, captioned `ownedCaption`), the item's name, the
/// slot of its model, the price with its diamond, and the lock. Returns its button component,
/// with the frame and the owned background hidden; the caller binds its tap.
BuyJetPackButton& ItemCard(Object& content, const std::string& name, int index, glm::vec2 position,
                           const std::string& itemName, const std::string& ownedCaption,
                           glm::vec4 ownedColor);

}  // namespace shoplook
}  // namespace zv
