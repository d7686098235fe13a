#include "game/tools/diagnostics/StatsOverlay.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/gui/GUI.h"
#include "engine/io/JSONObject.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Time.h"
#include "game/core/GameManager.h"
#include "game/core/StringUtils.h"
#include "game/tools/diagnostics/EventTraceRecorder.h"

namespace game {

namespace {

std::string Format(const char* format, float a, float b = 0.0f, float c = 0.0f) {
    char text[160];
    std::snprintf(text, sizeof text, format, static_cast<double>(a), static_cast<double>(b), static_cast<double>(c));
    return text;
}

}  // namespace

// --- StatsOverlay ---

void StatsOverlay::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("interval", interval);
    r.Field("showMinMax", showMinMax_);
}

std::function<double()>& StatsOverlay::memorySource() {
    static std::function<double()> source = [] {
        const struct mallinfo2 info = mallinfo2();
        return static_cast<double>(info.uordblks) + static_cast<double>(info.hblkhd);
    };
    return source;
}

Color StatsOverlay::FpsColour(float fps) {
    if (fps < 30.0f) return Color::red;
    if (fps < 60.0f) return Color::yellow;
    return Color::green;
}

Color StatsOverlay::MemoryColour(float megabytes) {
    if (megabytes >= 921.6f) return Color::red;
    if (megabytes >= 512.0f) return Color::yellow;
    return Color::green;
}

bool StatsOverlay::OverlayFlag() {
    if (!Singleton<GameManager>::get_HasInstance()) return false;
    const GameManager* manager = Singleton<GameManager>::get_Instance().get();
    return manager != nullptr && manager->get_StatisticsOverlayEnabled();
}

void StatsOverlay::Start() {
    timeLeft_ = interval;
    lastRealtime_ = Time::realtimeSinceStartup();
    fpsWithoutFlagVariable_ = std::make_unique<ConsoleVariable>(kFpsWithoutFlagVariable, 0, 0);
    frameCountVariable_ = std::make_unique<ConsoleVariable>(kFrameCountVariable, 0, 1);
    const Ref<StatsOverlay> self(this);
    command_ = std::make_unique<ConsoleCommand>(
        kCommandName, "stats minmax <0|1>: shows the lowest and highest frame rates",
        ConsoleCommandHandler([self](const std::string&, const std::vector<std::string>& words) {
            if (self) self->OnCommand(words);
        }),
        true);
}

void StatsOverlay::UpdateHost(bool flag) {
    if (flag && !host_) {
        host_ = DebugSingletonHelper::Create();
        if (host_) host_->set_Owner(Ref<Object>(Ref<StatsOverlay>(this)));
    } else if (!flag && host_) {
        DebugSingletonHelper::DestroyOwner(Ref<Component>(host_));
        host_.reset();
    }
}

void StatsOverlay::Update() {
    const float now = Time::realtimeSinceStartup();
    const float dt = now - lastRealtime_;
    lastRealtime_ = now;
    if (dt > 1.0f || dt <= 0.0f) return;

    const bool flag = OverlayFlag();
    // The host follows the flag on every measured frame, also when nothing else is measured,
    // so that switching the flag off always removes it.
    UpdateHost(flag);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    bool measureFps = flag;
    const bool measureMemory = flag;
    if (!flag) {
        minMemory_ = kInf;
        maxMemory_ = -kInf;
        if (!fpsWithoutFlagVariable_ || fpsWithoutFlagVariable_->get_IntValue() <= 0) {
            minFps_ = kInf;
            maxFps_ = -kInf;
            return;
        }
        measureFps = true;
    }

    timeLeft_ -= dt;
    accumulated_ += 1.0f / dt;
    frames_ += 1;
    if (timeLeft_ <= 0.0f) {
        timeLeft_ = interval;
        if (measureFps) {
            fps_ = accumulated_ / static_cast<float>(frames_);
            accumulated_ = 0.0f;
            frames_ = 0;
            minFps_ = std::min(minFps_, fps_);
            maxFps_ = std::max(maxFps_, fps_);
        }
        if (measureMemory) {
            const std::function<double()>& source = memorySource();
            memoryMB_ = source ? static_cast<float>(source() * (1.0 / 1048576.0)) : 0.0f;
            minMemory_ = std::min(minMemory_, memoryMB_);
            maxMemory_ = std::max(maxMemory_, memoryMB_);
        }
    }

    EventTraceRecorder* recorder = EventTraceRecorder::get_Instance();
    if (recorder != nullptr && recorder->get_IsActive()) {
        JSONObject data(JSONObject::OBJECT);
        data.AddField(kTraceFieldName, fps_);
        recorder->LogEvent(kTraceEventName, &data, Ref<Object>(Ref<StatsOverlay>(this)));
    }
}

void StatsOverlay::OnGUI() {
    if (!OverlayFlag()) return;
    Rect rect = mainRect_;
    GUI::set_color(FpsColour(fps_));
    GUI::Label(rect, Format("FPS %.1f (min %.1f, max %.1f)", fps_, minFps_, maxFps_));
    rect.y += 20.0f;
    if (showMinMax_) {
        GUI::set_color(FpsColour(minFps_));
        GUI::Label(minRect_, Format("min FPS %.1f", minFps_));
        GUI::set_color(FpsColour(maxFps_));
        GUI::Label(maxRect_, Format("max FPS %.1f", maxFps_));
    }
    GUI::set_color(Color::white);
    if (frameCountVariable_ && frameCountVariable_->get_IntValue() > 0)
        GUI::Label(frameRect_, "frame " + std::to_string(Time::frameCount()));
    GUI::set_color(MemoryColour(memoryMB_));
    GUI::Label(rect, Format("Memory %.1f MB (min %.1f, max %.1f)", memoryMB_, minMemory_, maxMemory_));
    rect.y += 28.0f;
}

void StatsOverlay::OnDestroy() {
    if (host_) DebugSingletonHelper::DestroyOwner(Ref<Component>(host_));
    host_.reset();
}

void StatsOverlay::OnCommand(const std::vector<std::string>& words) {
    if (words.size() <= 1) {
        ConsoleCommand::Print("stats: the statistics overlay");
        ConsoleCommand::Print("stats minmax 1: shows the lowest and highest frame rates");
        ConsoleCommand::Print("stats minmax 0: hides them");
        return;
    }
    if (words.size() == 3 && words[1] == kMinMaxKeyword) {
        const int value = std::clamp(StringUtils::ParseIntOrDefault(words[2], 0), 0, 1);
        showMinMax_ = value == 1;
    }
}

}  // namespace game
