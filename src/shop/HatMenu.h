#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace zv {

class Image;
class Text;

/// The main menu's hat button: cycles the rider's hat through every hat the player has, shows
/// how many hats the player has out of how many exist and the hat the next tap puts on, and wins
/// the next ordinary hat after a record. Hat numbers: n >= 0 is ordinary hat n, -k is VIP hat
/// k - 1; ordinary hats 0 to HatSkinsOpened - 1 and every VIP hat are owned.
class HatMenu : public Component {
 public:
  /// The hat button; set once when it is created.
  static HatMenu* Instance;

  /// Picture of the hat the next tap puts on.
  Ref<Image> m_imgHat;
  /// "owned / existing".
  Ref<Text> m_txtHats;
  /// Number of ordinary hats, set before the first frame.
  int m_maxHats = 0;

  HatMenu();
  ~HatMenu() override;

  void Start() override;

  /// Puts hat `hatNum` on the rider and redraws the counter and picture; nothing without a rider.
  void SetHat(int hatNum);
  /// The hat button's tap handler: selects and stores the next hat of the cycle.
  void onClickChangeHat();
  /// Wins the next ordinary hat and selects it; worn at once only while the rider is airborne.
  void UnlockNewHat();
  void UpdateText(int openedHats, int maxHats, const std::string& hatIcon);

  /// The hat after `hatNum` in the change cycle: the next ordinary hat owned, from the last one
  /// the last VIP hat, up through the VIP hats to -1, and from -1 hat 0.
  static int NextHat(int hatNum, int hatsOpened, int vipHats);

 private:
  static int VipHats();
};

}  // namespace zv
