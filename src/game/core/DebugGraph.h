#pragma once
// Two debugging aids. DebugGraph is an on-screen bar graph of the last N samples, drawn with
// the immediate-mode GUI from three tiny textures it makes itself. DebugDraw holds assertions
// that log an error and pause the game, scene-view line shapes and the graph's texture drawing.
#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "game/core/Prelude.h"

namespace game {

class DebugGraph {
public:
    // sampleCount below 1 is taken as 1.
    DebugGraph(int sampleCount, const Color& barColour, const Color& frameColour);
    ~DebugGraph();
    DebugGraph(const DebugGraph&) = delete;
    DebugGraph& operator=(const DebugGraph&) = delete;

    void AddSample(float value);
    void SetScreenPosition(float x, float y) {
        positionX_ = x;
        positionY_ = y;
    }
    void set_Scale(float scale) { scale_ = scale; }
    float get_Height() const { return height_; }
    void set_Height(float height) { height_ = height; }
    void set_AutoScale(bool on) { autoScale_ = on; }
    // With auto-scale on, the largest sample (never below 0).
    void UpdateMax();
    // GUI pass only.
    void Draw();

    const std::vector<float>& get_Samples() const { return samples_; }
    int get_WriteIndex() const { return writeIndex_; }
    int get_SampleCount() const { return sampleCount_; }
    float get_MaxValue() const { return maxValue_; }
    Ref<Texture2D> get_BarTexture() const { return barTexture_; }
    Ref<Texture2D> get_FrameTexture() const { return frameTexture_; }
    Ref<Texture2D> get_BackgroundTexture() const { return backgroundTexture_; }

private:
    void PrepareTextures();

    std::vector<float> samples_;
    int writeIndex_ = 0;
    int sampleCount_ = 1;
    Color barColour_ = Color(1, 1, 1, 1);
    Color frameColour_ = Color(0, 0, 0, 1);
    float positionX_ = 0.0f;
    float positionY_ = 0.0f;
    float scale_ = 1.0f;
    float height_ = 50.0f;
    bool autoScale_ = false;
    float maxValue_ = 0.0f;
    Ref<Texture2D> barTexture_;
    Ref<Texture2D> frameTexture_;
    Ref<Texture2D> backgroundTexture_;
};

class DebugDraw {
public:
    static constexpr const char* kAssertMessage = "Assertion failed";
    static constexpr const char* kAssertPrefix = "Assertion failed: ";
    static constexpr const char* kFailPrefix = "Failure: ";

    // A false condition logs an error and pauses the game.
    static void Assert(bool condition);
    static void AssertWithMessage(bool condition, const std::string& message);
    static void Fail(const std::string& message);

    // Circles of n segments (n <= 0 draws nothing), shown for one frame.
    static void DrawCircle(int segments, const Vector3& centre, float radius, const Color& colour);   // XZ
    static void DrawCircleB(int segments, const Vector3& centre, float radius, const Color& colour);  // XZ
    static void DrawCircleYZ(int segments, const Vector3& centre, float radius, const Color& colour);
    static void DrawCircleC(int segments, const Vector3& centre, float radius, const Color& colour);  // XY
    static void DrawWireSphere(int segments, const Vector3& centre, float radius, const Color& colour);
    // A rectangle in the XY plane at the centre's depth.
    static void DrawRect(const Vector3& centre, const Vector2& size, const Color& colour);

    // GUI pass only.
    static void DrawTexture(const Rect& rect, const Ref<Texture2D>& texture);
    // Four one-pixel lines: top, left, right, bottom.
    static void DrawFrame(const Rect& rect, const Ref<Texture2D>& texture);

    static void BeginProfileBlock(const char* /*name*/) {}  // a literal: no string is made per call
    static void EndProfileBlock() {}

private:
    static void PauseGame();
};

}  // namespace game
