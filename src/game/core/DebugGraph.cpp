/*
 * Draws a bar graph of recent samples, and provides assertions and line shapes for debugging.
 * Samples go into a ring whose write index also marks the oldest entry, so Draw starts reading
 * there and the newest bar lands on the right. With auto-scale on, UpdateMax has to run after new
 * samples and before Draw, which divides by the stored maximum and does not compute it. A failed
 * assertion logs its error first and then pauses through the game manager.
 */
#include "game/core/DebugGraph.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/GUI.h"
#include "engine/object/Debug.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"

namespace game {

namespace {

Ref<Texture2D> MakeTexture(const Color& lower, const Color& upper) {
    Ref<Texture2D> texture = Object::CreateObject<Texture2D>(2, 2, TextureFormat::ARGB32, true);
    // Rows run from the bottom: row 0 is the lower row.
    texture->SetPixels({lower, lower, upper, upper});
    texture->Apply();
    return texture;
}

// The point at angle a (radians) on a circle; `offset` maps (cos, sin) to the plane.
template <class Offset>
void DrawCircleWith(int segments, const Vector3& centre, float radius, const Color& colour, Offset offset) {
    // Also keeps the division below away from zero.
    if (segments <= 0) return;
    const float step = (1.0f / static_cast<float>(segments)) * 6.2831855f;
    for (int i = 0; i < segments; ++i) {
        const float a0 = static_cast<float>(i) * step;
        // On the last pass i + 1 equals segments, a full turn, so the outline closes. With 4
        // segments the end angles are a quarter, half, three quarters and one turn.
        const float a1 = static_cast<float>(i + 1) * step;
        Debug::DrawLine(centre + offset(radius * std::cos(a0), radius * std::sin(a0)),
                        centre + offset(radius * std::cos(a1), radius * std::sin(a1)), colour);
    }
}

}  // namespace

DebugGraph::DebugGraph(int sampleCount, const Color& barColour, const Color& frameColour) {
    // At least one slot, because AddSample and Draw take indices modulo this count.
    sampleCount_ = std::max(1, sampleCount);
    samples_.assign(static_cast<size_t>(sampleCount_), 0.0f);
    barColour_ = barColour;
    frameColour_ = frameColour;
}

DebugGraph::~DebugGraph() {
    for (Ref<Texture2D>* texture : {&barTexture_, &frameTexture_, &backgroundTexture_})
        if (*texture) Object::Destroy(*texture);
}

void DebugGraph::AddSample(float value) {
    samples_[static_cast<size_t>(writeIndex_)] = value;
    // After the step the index names the oldest sample, the next to be overwritten; with 4 slots,
    // 3 wraps to 0.
    writeIndex_ = (writeIndex_ + 1) % sampleCount_;
}

void DebugGraph::UpdateMax() {
    if (!autoScale_) return;
    // Starting at 0 means that samples without a positive value give a maximum of 0, for which
    // Draw leaves out the bars.
    maxValue_ = 0.0f;
    for (float sample : samples_)
        if (sample > maxValue_) maxValue_ = sample;
}

void DebugGraph::PrepareTextures() {
    // A scene change may destroy the textures; only the bar and frame ones force a remake.
    if (barTexture_ && frameTexture_) return;
    // Survivors are destroyed before the remake, since the assignments below replace the graph's
    // references to them.
    for (Ref<Texture2D>* texture : {&barTexture_, &frameTexture_, &backgroundTexture_})
        if (*texture) Object::Destroy(*texture);
    barTexture_ = MakeTexture(barColour_, barColour_);
    frameTexture_ = MakeTexture(frameColour_, frameColour_);
    backgroundTexture_ = MakeTexture(Color(0.5f, 0.5f, 0.5f, 1.0f), Color(0.0f, 0.0f, 0.0f, 1.0f));
    // Point filtering keeps the grey lower half and the black upper half as two hard bands when
    // the 2x2 texture is stretched; blending would give a gradient.
    backgroundTexture_->set_filterMode(FilterMode::Point);
}

void DebugGraph::Draw() {
    PrepareTextures();
    const float n = static_cast<float>(sampleCount_);
    // One pixel wider than the bars on each side, so the frame's vertical lines do not cover the
    // first or last bar.
    const Rect outer(positionX_ - 1.0f, positionY_, n + 2.0f, height_);
    if (backgroundTexture_) DebugDraw::DrawTexture(outer, backgroundTexture_);
    if (frameTexture_) DebugDraw::DrawFrame(outer, frameTexture_);
    if (!barTexture_) return;
    for (int i = 0; i < sampleCount_; ++i) {
        // Reads from oldest to newest: with 4 samples and a write index of 1, the slots come in
        // the order 1, 2, 3, 0.
        const float sample = samples_[static_cast<size_t>((i + writeIndex_) % sampleCount_)];
        // Avoids a division by zero below.
        if (autoScale_ && maxValue_ == 0.0f) continue;
        // Auto-scale maps the maximum to the full height: height 50, maximum 20 and sample 10 give
        // 25. The fixed scale is pixels per unit.
        const float value = autoScale_ ? height_ * sample / maxValue_ : scale_ * sample;
        // Clamped by hand: a graph lower than 2 pixels must not give an inverted range.
        const float b = std::min(std::max(value, 0.0f), height_ - 2.0f);
        // The negated test also skips NaN, which passes through the clamp, and the negative result
        // of a graph lower than 2 pixels.
        if (!(b > 0.01f)) continue;
        // GUI y grows downwards, so a shorter bar starts lower. With height 50 and b 25 it covers
        // 24 to 49 and rests on the bottom frame line.
        DebugDraw::DrawTexture(Rect(positionX_ + static_cast<float>(i), positionY_ + (height_ - 1.0f - b), 1.0f, b),
                               barTexture_);
    }
}

// --- DebugDraw ---

void DebugDraw::PauseGame() {
    // Without a game manager the error is still logged, but nothing is paused.
    if (const Ref<GameManager> manager = GameRoot::Find<GameManager>()) manager->SetPaused(true, true);
}

void DebugDraw::Assert(bool condition) {
    if (condition) return;
    Debug::LogError(kAssertMessage);
    PauseGame();
}

void DebugDraw::AssertWithMessage(bool condition, const std::string& message) {
    if (condition) return;
    Debug::LogError(kAssertPrefix + message);
    PauseGame();
}

void DebugDraw::Fail(const std::string& message) {
    Debug::LogError(kFailPrefix + message);
    PauseGame();
}

void DebugDraw::DrawCircle(int segments, const Vector3& centre, float radius, const Color& colour) {
    DrawCircleWith(segments, centre, radius, colour, [](float c, float s) { return Vector3(c, 0.0f, s); });
}

void DebugDraw::DrawCircleB(int segments, const Vector3& centre, float radius, const Color& colour) {
    DrawCircleWith(segments, centre, radius, colour, [](float c, float s) { return Vector3(c, 0.0f, s); });
}

void DebugDraw::DrawCircleYZ(int segments, const Vector3& centre, float radius, const Color& colour) {
    DrawCircleWith(segments, centre, radius, colour, [](float c, float s) { return Vector3(0.0f, s, c); });
}

void DebugDraw::DrawCircleC(int segments, const Vector3& centre, float radius, const Color& colour) {
    DrawCircleWith(segments, centre, radius, colour, [](float c, float s) { return Vector3(c, s, 0.0f); });
}

// Three circles in perpendicular planes stand for the sphere, so the cost is three times the
// segment count in lines.
void DebugDraw::DrawWireSphere(int segments, const Vector3& centre, float radius, const Color& colour) {
    DrawCircleYZ(segments, centre, radius, colour);
    DrawCircleB(segments, centre, radius, colour);
    DrawCircleC(segments, centre, radius, colour);
}

void DebugDraw::DrawRect(const Vector3& centre, const Vector2& size, const Color& colour) {
    const float hx = size.x / 2.0f;
    const float hy = size.y / 2.0f;
    const Vector3 topLeft(centre.x - hx, centre.y + hy, centre.z);
    const Vector3 topRight(centre.x + hx, centre.y + hy, centre.z);
    const Vector3 bottomLeft(centre.x - hx, centre.y - hy, centre.z);
    const Vector3 bottomRight(centre.x + hx, centre.y - hy, centre.z);
    Debug::DrawLine(topLeft, topRight, colour);
    Debug::DrawLine(topRight, bottomRight, colour);
    Debug::DrawLine(bottomRight, bottomLeft, colour);
    Debug::DrawLine(bottomLeft, topLeft, colour);
}

void DebugDraw::DrawTexture(const Rect& rect, const Ref<Texture2D>& texture) {
    GUI::DrawTexture(rect, Ref<Object>(texture));
}

void DebugDraw::DrawFrame(const Rect& rect, const Ref<Texture2D>& texture) {
    DrawTexture(Rect(rect.x, rect.y, rect.width, 1.0f), texture);
    DrawTexture(Rect(rect.x, rect.y, 1.0f, rect.height), texture);
    // Moved in by one pixel to stay inside the rectangle, as the bottom line below is.
    DrawTexture(Rect(rect.x + rect.width - 1.0f, rect.y, 1.0f, rect.height), texture);
    DrawTexture(Rect(rect.x, rect.y + rect.height - 1.0f, rect.width, 1.0f), texture);
}

}  // namespace game
