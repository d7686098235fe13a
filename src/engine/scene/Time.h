#pragma once
// The engine's clocks. The frame drives them (Player::Step), so tests control time.
namespace engine {

class Time {
public:
    static float time() { return s().time; }
    static float deltaTime() { return s().deltaTime; }
    static float unscaledTime() { return s().unscaledTime; }
    static float unscaledDeltaTime() { return s().unscaledDeltaTime; }
    static float realtimeSinceStartup() { return s().realtime; }
    static float timeScale() { return s().timeScale; }
    static void set_timeScale(float v) { s().timeScale = v < 0.0f ? 0.0f : v; }
    static float fixedDeltaTime() { return s().fixedDeltaTime; }
    static void set_fixedDeltaTime(float v) { s().fixedDeltaTime = v > 0.0001f ? v : 0.0001f; }
    static float fixedTime() { return s().fixedTime; }
    static float fixedUnscaledTime() { return s().fixedUnscaledTime; }
    static float maximumDeltaTime() { return s().maximumDeltaTime; }
    static void set_maximumDeltaTime(float v) { s().maximumDeltaTime = v; }
    static float smoothDeltaTime() { return s().smoothDeltaTime; }
    static int frameCount() { return s().frameCount; }
    static float timeSinceLevelLoad() { return s().time - s().levelLoadTime; }
    static bool inFixedTimeStep() { return s().inFixedStep; }

    struct State {
        float time = 0, deltaTime = 0, unscaledTime = 0, unscaledDeltaTime = 0, realtime = 0;
        float timeScale = 1, fixedDeltaTime = 0.02f, fixedTime = 0, fixedUnscaledTime = 0;
        float maximumDeltaTime = 1.0f / 3.0f, smoothDeltaTime = 0, levelLoadTime = 0;
        float frameDeltaTime = 0;  // the frame's scaled delta, kept while fixed steps run
        int frameCount = 0;
        // Accumulated in double so that long runs and fixed steps stay exact.
        double timeD = 0, unscaledTimeD = 0, realtimeD = 0, fixedTimeD = 0, fixedUnscaledTimeD = 0;
        long long fixedStepCount = 0;
        bool inFixedStep = false;
    };
    // Engine use: the frame advances the clocks through this.
    static State& s() {
        static State state;
        return state;
    }
};

}  // namespace engine
