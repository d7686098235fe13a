/*
 * Storage for the port's static hooks, which all start out empty.
 */
#include "game/core/ConsolePort.h"

namespace game {

ConsolePort::KeyQuery ConsolePort::keyDownQuery;
ConsolePort::KeyQuery ConsolePort::keyHeldQuery;
std::function<void(int)> ConsolePort::inputEnabledHandler;

}  // namespace game
