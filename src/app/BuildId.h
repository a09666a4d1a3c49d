#pragma once

namespace zv {

/// The identity of this build: a digest of the game's sources and assets, the same for every
/// executable built from them (the game, the tools, the tests). A replay names the build that
/// recorded it.
const char* BuildId();

}  // namespace zv
