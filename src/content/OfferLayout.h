#pragma once

namespace zv {

class Object;
class UIProc;

/// Builds the additional item offer under the interface's root and registers it with the window
/// manager.
void BuildOffer(UIProc& proc, Object& root);

}  // namespace zv
