/*
 * Passes each diagnostic line, channel and text unchanged, to the debug console.
 */
#include "app/ConsoleLines.h"

#include "debug/OutTo.h"

namespace zv {

void ConsoleLines::Line(int channel, const std::string& text) { OutTo::Out(channel, text); }

}  // namespace zv
