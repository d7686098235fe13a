#pragma once
// The shared render texture and the two effect options. The manager sits on a camera object
// whose image effects it switches; it hands the texture, made at the quality manager's
// resolution, to the marked cameras below it and to the render-to-texture effect. The options
// and the texture are class-wide, so a player's choice survives scene changes.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/render/Texture.h"
#include "game/core/Prelude.h"

namespace game {

// Option A: the depth effects.
enum class OptionALevel { Off = 0, DepthTexture = 1, DepthOfField = 2, Count = 3 };
// Option B: the vignette, or the alternative object in its place.
enum class OptionBLevel { AlternativeObject = 0, Vignette = 1, Plain = 2, Count = 3 };

class RenderTextureManager : public MonoBehaviour {
    ENGINE_COMPONENT(RenderTextureManager, MonoBehaviour)
public:
    RenderTextureManager() = default;
    void Reflect(Reflector& r) override;

    static int get_OptionA() { return state().optionA; }
    static int get_OptionB() { return state().optionB; }
    static void set_OptionA(int level) { state().optionA = level; }
    static void set_OptionB(int level) { state().optionB = level; }
    static bool get_OptionsApplied() { return state().optionsApplied; }
    static void set_OptionsApplied(bool applied) { state().optionsApplied = applied; }

    // Store the level, apply it to the first manager in the loaded scenes (a missing-object
    // error without one, the level kept), then mark the options applied.
    static void SetOptionA(int level);
    static void SetOptionB(int level);
    // The next level, wrapping: 0, 1, 2, 0, ...
    static void CycleOptionA();
    static void CycleOptionB();
    // The stored level on that manager's object; a level outside 0..2 changes nothing.
    static void ApplyOptionA(const Ref<RenderTextureManager>& manager);
    static void ApplyOptionB(const Ref<RenderTextureManager>& manager);
    // The first time in the run: A by the quality level, B 0. Then B and A applied.
    static void InitialiseOptions(const Ref<RenderTextureManager>& manager);

    // The shared texture at the chosen resolution, made when missing or destroyed.
    static Ref<RenderTexture> get_SharedTexture();
    // The texture (none: the screen) to the marked cameras below the manager and to its
    // render-to-texture effect (a missing-object error without one, after the cameras).
    static void AssignTexture(const Ref<RenderTextureManager>& manager, const Ref<RenderTexture>& texture);

    // Back to the program's start (for tests).
    static void ResetForTests() { state() = State{}; }

    Ref<GameObject> alternativeObject;

protected:
    void Start() override;
    void OnEnable() override;
    void OnLevelWasLoaded(int level) override;
    // The release: the cameras back to the screen, the screen camera's holder destroyed.
    void OnDisable() override;

private:
    struct State {
        Ref<RenderTexture> sharedTexture;
        int optionA = 0;
        int optionB = 0;
        bool optionsApplied = false;
    };
    static State& state() {
        static State s;
        return s;
    }
    void Release();

    bool started_ = false;
};

}  // namespace game
