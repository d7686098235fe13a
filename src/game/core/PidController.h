#pragma once
// A proportional-integral-derivative controller for one float quantity.
#include "game/core/Prelude.h"

namespace game {

// Gains and running state; nothing depends on T, which only tells the kinds of controller apart.
template <class T>
class PidControllerBase {
public:
    PidControllerBase() : PidControllerBase(1.0f, 0.0f, 0.0f, 0.0f) {}
    PidControllerBase(float outputScale, float kp, float ki, float kd) {
        set_OutputScale(outputScale);
        set_Kp(kp);
        set_Ki(ki);
        set_Kd(kd);
    }
    virtual ~PidControllerBase() = default;

    float get_OutputScale() const { return outputScale_; }
    void set_OutputScale(float v) { outputScale_ = v; }
    float get_Kp() const { return kp_; }
    void set_Kp(float v) { kp_ = v; }
    float get_Ki() const { return ki_; }
    void set_Ki(float v) { ki_ = v; }
    float get_Kd() const { return kd_; }
    void set_Kd(float v) { kd_ = v; }
    float get_Integral() const { return integral_; }
    void set_Integral(float v) { integral_ = v; }
    float get_LastError() const { return lastError_; }
    void set_LastError(float v) { lastError_ = v; }

private:
    float outputScale_ = 1.0f;
    float kp_ = 0.0f;
    float ki_ = 0.0f;
    float kd_ = 0.0f;
    float integral_ = 0.0f;
    float lastError_ = 0.0f;
};

class PidController : public PidControllerBase<float> {
public:
    PidController() : PidController(1.0f, 0.0f, 0.0f, 0.0f) {}
    PidController(float outputScale, float kp, float ki, float kd) : PidControllerBase(outputScale, kp, ki, kd) {
        set_Integral(0.0f);
        set_LastError(0.0f);
    }

    // The value to apply next: current plus the scaled correction (not the correction alone).
    // dt must be positive; dt = 0 makes the derivative term non-finite.
    float Step(float current, float target, float dt);
};

}  // namespace game
