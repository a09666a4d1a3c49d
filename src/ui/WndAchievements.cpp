#include "ui/WndAchievements.h"

namespace zv {

}  // namespace zv
