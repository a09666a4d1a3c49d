#pragma once

namespace zv {

/// Parses the command line, builds the platform services and the scene, and runs the loop.
/// Returns the process exit code.
int RunApp(int argc, char** argv);

}  // namespace zv
