#pragma once

#include <array>
#include <string_view>

namespace zv::AdditionalOffer {

/// The kinds of item the additional offer can present; the values are stored.
enum class ItemType { Jetpack = 0, Skin = 1, Bike = 2 };

/// The value names, indexed by value; they also name each kind's offer state in the store.
inline constexpr std::array<std::string_view, 3> kItemTypeNames{"Jetpack", "Skin", "Bike"};

/// The number of item types.
inline constexpr int kItemTypeCount = static_cast<int>(kItemTypeNames.size());

}  // namespace zv::AdditionalOffer
