#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace zv {

/// The line breaks of a build made without the Unicode line-breaking library: after a run of
/// spaces, and between ideographs and kana (never before closing punctuation nor after opening),
/// as byte offsets where a new line may begin.
std::vector<std::size_t> SimpleLineBreaks(std::string_view paragraph);

}  // namespace zv
