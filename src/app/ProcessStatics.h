#pragma once

namespace zv {

/// Resets the game's process-wide state (the services' statics, the sound mute, the quality
/// settings) as the application that used it goes, so that the next one in the same process (the
/// balance tool's next sitting, a test's relaunch) starts as a fresh process would.
void ResetProcessStatics();

}  // namespace zv
