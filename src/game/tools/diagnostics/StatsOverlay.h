#pragma once
// The on-screen frame-rate and memory statistics, shown while the game manager's statistics
// flag is on; it keeps a debug host object (core/DebugSingletonHelper.h) meanwhile.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "game/core/Prelude.h"
#include "game/core/ConsoleVariable.h"
#include "game/core/DebugSingletonHelper.h"

namespace game {

class StatsOverlay : public MonoBehaviour {
    ENGINE_COMPONENT(StatsOverlay, MonoBehaviour)
public:
    static constexpr const char* kFrameCountVariable = "stats_frame_count";
    static constexpr const char* kFpsWithoutFlagVariable = "stats_fps_always";
    static constexpr const char* kCommandName = "stats";
    static constexpr const char* kMinMaxKeyword = "minmax";
    static constexpr const char* kTraceEventName = "fps";
    static constexpr const char* kTraceFieldName = "fps";

    void Reflect(Reflector& r) override;

    // Where the memory reading comes from (bytes allocated); replaceable for tests.
    static std::function<double()>& memorySource();

    // The command's handler; words[0] is the command name.
    void OnCommand(const std::vector<std::string>& words);

    // The colour of a frame rate and of a memory reading in megabytes.
    static Color FpsColour(float fps);
    static Color MemoryColour(float megabytes);

    float get_Fps() const { return fps_; }
    float get_MemoryMB() const { return memoryMB_; }
    float get_MinFps() const { return minFps_; }
    float get_MaxFps() const { return maxFps_; }
    float get_MinMemory() const { return minMemory_; }
    float get_MaxMemory() const { return maxMemory_; }
    int get_Frames() const { return frames_; }
    float get_TimeLeft() const { return timeLeft_; }
    bool get_ShowMinMax() const { return showMinMax_; }
    Ref<DebugSingletonHelper> get_Host() const { return host_; }
    float interval = 0.5f;

protected:
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;

private:
    static bool OverlayFlag();
    void UpdateHost(bool flag);

    float fps_ = 0.0f;
    float memoryMB_ = 0.0f;
    float accumulated_ = 0.0f;
    int frames_ = 0;
    float timeLeft_ = 0.0f;
    float lastRealtime_ = 0.0f;
    float minFps_ = std::numeric_limits<float>::infinity();
    float maxFps_ = -std::numeric_limits<float>::infinity();
    float minMemory_ = std::numeric_limits<float>::infinity();
    float maxMemory_ = -std::numeric_limits<float>::infinity();
    Rect mainRect_{10.0f, 10.0f, 500.0f, 25.0f};
    Rect minRect_{10.0f, 35.0f, 200.0f, 25.0f};
    Rect maxRect_{10.0f, 60.0f, 200.0f, 25.0f};
    Rect frameRect_{10.0f, 85.0f, 200.0f, 25.0f};
    std::unique_ptr<ConsoleVariable> frameCountVariable_;
    std::unique_ptr<ConsoleCommand> command_;
    bool showMinMax_ = false;
    Ref<DebugSingletonHelper> host_;
    std::unique_ptr<ConsoleVariable> fpsWithoutFlagVariable_;
};

}  // namespace game
