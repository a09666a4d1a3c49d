#include "ui/OutTo.h"

namespace zv {

void OutTo::Out(const std::string& str) { Out(0, str); }
void OutTo::Out(int, const std::string&) {}

}  // namespace zv
