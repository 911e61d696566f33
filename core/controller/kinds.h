#pragma once

// The controller's kinds as the plan stores them: which board, how it is
// fed, and a group's effect. Their tables are in board.h.

namespace controller {

enum class Board { Uno, Nano, Mega2560, Last = Mega2560 };
enum class BoardFeed { Usb, Vin, StepDown, FiveVoltPin, Last = FiveVoltPin };
enum class Effect { None, Fire, FireTwo, Stars, Comet, Events, Last = Events };

}  // namespace controller
