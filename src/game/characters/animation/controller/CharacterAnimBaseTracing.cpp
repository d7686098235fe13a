// The controller's movement tracing (jump lines and movement records) and its debug panel lines.
#include <cstdio>
#include <string>

#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Material.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/level/wind/WindManager.h"
#include "game/triggers/LedgeTrigger.h"
#include "game/triggers/SwimZoneTrigger.h"

namespace game {

namespace {
constexpr const char* kPlaceholder = "(none)";

// The format must take exactly one double. A result longer than 63 characters is cut to fit the
// buffer.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
// The report's three number formats.
std::string Measure(float v) { return Format("%.3f", double(v)); }
// Takes a value already scaled to 0 to 100 and adds no sign: 49.6 becomes "50".
std::string Percent(float v) { return Format("%.0f", double(v)); }
std::string Seconds(float v) { return Format("%.2f", double(v)); }
}  // namespace

// ---- TrajectoryDebugLine -------------------------------------------------------------------

TrajectoryDebugLine::TrajectoryDebugLine(const Ref<GameObject>& owner, const Color& colour)
    : Owner(owner), Colour(colour) {
    Timer.Start();
    // All lines of one owner share its single LineRenderer, so a new line takes over the component
    // with its own material and colours. An older line still keeps its own Points for DrawGizmos.
    Renderer = owner->GetComponent<LineRenderer>();
    if (!Renderer) Renderer = owner->AddComponent<LineRenderer>();
    Renderer->set_material(Object::CreateObject<Material>(Shader::Find(kShaderName)));
    Renderer->SetColors(colour, colour);
    Renderer->SetWidth(kWidth, kWidth);
}

// The point is stored even when the renderer is gone, so the gizmo drawing still has it. A frozen
// line takes no more points.
void TrajectoryDebugLine::AddPoint(const Vector3& p) {
    if (Frozen) return;
    Points.push_back(p);
    if (!Renderer) return;
    // The count is set before the positions so that each index exists. The whole list is sent
    // again because the renderer may still hold another line's points.
    Renderer->SetVertexCount(int(Points.size()));
    for (std::size_t i = 0; i < Points.size(); ++i) Renderer->SetPosition(int(i), Points[i]);
}

void TrajectoryDebugLine::DrawGizmos() const {
    Gizmos::set_color(Colour);
    // Starting at 1 pairs each point with the one before it; with no points or a single one,
    // nothing is drawn.
    for (std::size_t i = 1; i < Points.size(); ++i) Gizmos::DrawLine(Points[i - 1], Points[i]);
}

// ---- MovementSampleRecord ------------------------------------------------------------------

MovementSampleRecord::MovementSampleRecord(CharacterAnimBase* owner, float time)
    : Owner(owner), StartTime(time), StartPosition(owner->jumpStartPosition) {}

void MovementSampleRecord::AddSample(const Vector3& p) {
    EndPosition = p;
    ++Samples;
}

void MovementSampleRecord::SetFrozen(bool on) {
    // The report has to be built before Frozen is set, because BuildReport returns the stored text
    // once the record is frozen. Freezing twice therefore keeps the first report.
    if (on) Report = BuildReport();
    Frozen = on;
}

float MovementSampleRecord::GetElapsed() const { return Time::time() - StartTime; }

// Until the record is frozen, each call computes the text anew from the samples and the
// controller's present values, so the speeds are those at the time of the report, not at take-off
// or per sample.
std::string MovementSampleRecord::BuildReport() const {
    if (Frozen) return Report;
    if (!Owner) return Report;
    CharacterAnimBase& o = *Owner;
    // The share of the longest hold, in percent: 0.15 held of 0.3 gives 50, and 0.6 is clamped to
    // 100. A maximum of zero or less gives 0 instead of a division by zero.
    const float hold = o.jumpHoldMax > 0.0f ? Mathf::Clamp01(HoldTime / o.jumpHoldMax) * 100.0f : 0.0f;
    std::string text;
    text += "height " + Measure(o.topHeight - StartPosition.y);
    // Distance counts along x only, from the jump's start to the last sample added.
    text += " distance " + Measure(std::fabs(EndPosition.x - StartPosition.x));
    text += " time " + Measure(GetElapsed());
    text += " samples " + std::to_string(Samples);
    text += " hold% " + Percent(hold);
    text += " hold " + Seconds(HoldTime);
    text += " max " + std::string(o.jumpHoldMaxReached ? "true" : "false");
    text += " vx " + Measure(o.launchSpeedX);
    text += " vy " + Measure(o.verticalSpeed);
    text += " extra " + Measure(o.GetMovementReportValue());
    text += " marked " + std::string(Marked ? "true" : "false");
    return text;
}

// ---- the controller ------------------------------------------------------------------------

void CharacterAnimBase::ReflectTracing(Reflector& r) {
    r.Field("traceEnabled", traceEnabled);
    r.Field("traceSamples", traceSamples);
    r.Field("trajectoryColor", trajectoryColor);
    r.Field("maxTrajectoryRecords", maxTrajectoryRecords);
    r.Field("trajectoryLineLifetime", trajectoryLineLifetime);
    r.Field("swimWallAvoidance", water_.swimWallAvoidance);
    r.Field("swimWallProbeScale", water_.swimWallProbeScale);
}

// Either source is enough: a console value of zero cannot switch off a trace that the field has
// switched on.
bool CharacterAnimBase::IsTraceOn() const {
    return traceEnabled || (traceLinesConsole_ && traceLinesConsole_->get_IntValue() > 0);
}

bool CharacterAnimBase::IsSampleTraceOn() const {
    if (!IsTraceOn()) return false;
    return traceSamples || (traceSamplesConsole_ && traceSamplesConsole_->get_IntValue() > 0);
}

// Each call opens a new trajectory, so it belongs at the start of a movement and not in every
// frame. The queues hold the history, while currentLine and currentRecord share ownership of the
// newest entries.
void CharacterAnimBase::UpdateTrajectoryDebug() {
    if (!IsTraceOn()) return;
    // A negative limit becomes 0, since converting it directly to an unsigned type would give a
    // huge one. With a limit of 2 and two lines stored, the push makes three and the pop drops the
    // oldest.
    const std::size_t limit = maxTrajectoryRecords < 0 ? 0 : std::size_t(maxTrajectoryRecords);
    if (IsSampleTraceOn()) {
        currentRecord = std::make_shared<MovementSampleRecord>(this, Time::time());
        traceRecords.push_back(currentRecord);
        if (traceRecords.size() > limit) traceRecords.pop_front();
    }
    currentLine = std::make_shared<TrajectoryDebugLine>(gameObject(), trajectoryColor);
    traceLines.push_back(currentLine);
    if (traceLines.size() > limit) traceLines.pop_front();
}

void CharacterAnimBase::TraceAirStep() {
    if (!IsTraceOn()) return;
    const Vector3 p = transform()->position();
    if (currentLine) currentLine->AddPoint(p);
    if (currentRecord && IsSampleTraceOn()) currentRecord->AddSample(p);
}

void CharacterAnimBase::TraceJumpHoldEnded(float heldFor) {
    if (currentRecord && IsSampleTraceOn()) currentRecord->set_HoldTime(heldFor);
}

void CharacterAnimBase::FinishTrajectory() {
    // The Frozen test lets each line finish only once, so repeated calls do not repeat the report
    // in the trace.
    if (!IsTraceOn() || !currentLine || currentLine->get_Frozen()) return;
    currentLine->set_Frozen(true);
    if (!IsSampleTraceOn() || !currentRecord) return;
    // Freezing first fixes the text, and the BuildReport call below then returns that stored
    // report.
    currentRecord->SetFrozen(true);
    // The report joins the event trace (shown in the window with its switches).
    TraceController("jump " + currentRecord->BuildReport());
}

// Sets the mark and nothing else: the record goes on taking samples. A mark set after
// SetFrozen(true) no longer shows in the stored report.
void CharacterAnimBase::FreezeMovementRecord() {
    if (currentRecord) currentRecord->set_Marked(true);
}

void CharacterAnimBase::MarkTrajectoryEvent(bool on) {
    if (currentRecord) currentRecord->set_Marked(on);
}

void CharacterAnimBase::UpdateTraceQueues() {
    // Without this return the clean-up below would run on every call, even with no trace, and
    // destroy a LineRenderer the object has for another use.
    if (traceLines.empty()) return;
    // Lines are queued in the order they are made and their timers start on construction, so the
    // front one is the oldest and the only one to test. At most one expires per call, and its
    // record leaves with it.
    if (traceLines.front()->HasExpired(trajectoryLineLifetime)) {
        traceLines.pop_front();
        if (IsSampleTraceOn() && !traceRecords.empty()) traceRecords.pop_front();
    }
    if (!traceLines.empty()) return;
    if (const Ref<LineRenderer> renderer = GetComponent<LineRenderer>()) Object::Destroy(renderer);
    currentLine = nullptr;
    if (IsSampleTraceOn()) currentRecord = nullptr;
}

// ---- the debug panel -----------------------------------------------------------------------

void CharacterAnimBase::DebugInfo(DebugWatchFields& panel) {
    BasicAnimation::DebugInfo(panel);
    panel.AddFloat("Tracked speed", GetTrackedVelocity().magnitude(), 3);
    panel.AddString("Ledge", ledges_.CurrentLedge ? ledges_.CurrentLedge->gameObject()->name() : std::string(kPlaceholder));
    // The hang point comes with the ledge hang.
    panel.AddString("Hang point", kPlaceholder);
    if (wind_.windEnabled) {
        panel.AddFloat("Wind", WindManager::get_GlobalWindScalar(), 2);
        if (inputActionEnabled) panel.AddBool("Strong wind", wind_.windStrongMode);
    }
    if (water_.swimEnabled) {
        panel.AddString("Water", water_.PrimaryWaterVolume ? water_.PrimaryWaterVolume->gameObject()->name() : std::string(kPlaceholder));
        panel.AddBool("Motor overridden", IsMotorOverridden);
        panel.AddBool("Underwater", IsUnderwater());
    }
}

}  // namespace game
