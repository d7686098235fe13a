/*
 * Steps a controller whose integral and last error carry over between calls.
 */
#include "game/core/PidController.h"

namespace game {

float PidController::Step(float current, float target, float dt) {
    const float error = target - current;
    const float integral = error * dt + get_Integral();
    set_Integral(integral);
    // The first step from 0 to 10 with dt 0.1 gives 100, as the last error starts at 0.
    const float derivative = (error - get_LastError()) / dt;
    set_LastError(error);
    return get_OutputScale() * ((error * get_Kp() + get_Ki() * integral) + derivative * get_Kd()) + current;
}

}  // namespace game
