#pragma once
// The device quality manager: the first manager the game root builds. At start-up it puts the
// effect options to their start values, fixes the engine quality level and measures the screen
// to pick the render resolution. Its settings are class-wide and kept for the whole run; the
// object only holds the chosen resolution.
#include <string>
#include <type_traits>

#include "engine/math/Math.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Resources.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class QualityLevelBehaviour;

enum class FormFactor { Phone = 0, Tablet = 1 };

class QualityManager : public ManagerBase {
public:
    // Screens up to this aspect (4:3 and the like) are tablets whatever their size.
    static constexpr float kTabletAspect = 1.3793103f;
    // Wider screens are tablets from this width in inches.
    static constexpr float kTabletWidthInches = 7.0f;
    // The one level every device runs at.
    static constexpr int kQualityLevel = 2;
    // The size the older tablets render at.
    static constexpr int kTabletWidth = 1024;
    static constexpr int kTabletHeight = 768;

    static constexpr const char* kTabletSuffix = "_Tablet";
    static constexpr const char* kPhoneSuffix = "_Phone";
    static constexpr const char* kVariantPrefix = "Interface/";
    // Tablet generations whose names hold these fragments get their own interface variant.
    static constexpr const char* kSmallTabletFragment = "mini";
    static constexpr const char* kLargeTabletFragment = "pro";
    static constexpr const char* kSmallTabletSuffix = "_Small";
    static constexpr const char* kLargeTabletSuffix = "_Large";
    static constexpr const char* kStandardTabletSuffix = "_Standard";

    QualityManager() = default;

    // The first initialisation hook: reset of the effect options, the quality level, the screen.
    void OnInitialise() override { Initialise(); }
    void Initialise();

    static void ApplyQualityOnce();
    static void SetQualityLevel2();
    static int GetQualityLevel();
    static void MeasureScreen();
    // The measurement's rule: up to the tablet aspect a tablet, wider ones from 7 inches wide.
    static FormFactor FormFactorFor(float aspect, float widthInches);
    static FormFactor get_FormFactor();
    static Vector2 get_PhysicalScreenSize();
    static std::string get_FormFactorSuffix();
    // A flag nothing in the game changes; the option pages choose a label text by it.
    static bool get_ExtraFlag() { return state().extraFlag; }

    // The visual effects switch. The stored value changes no rendering itself.
    static bool get_EffectsToggle() { return state().effectsToggle; }
    static void set_EffectsToggle(bool on) { state().effectsToggle = on; }
    // Stores the switch, then re-applies the quality hooks of the child switches in the first
    // loaded zone (a missing-object error without one, after storing).
    static void SetEffectsToggle(bool on);
    static bool get_IsQualityApplied() { return state().qualityApplied; }
    static void set_IsQualityApplied(bool applied) { state().qualityApplied = applied; }
    // Option B 0, option A 1, the render-to-texture mode 0. Needs a render-texture manager and
    // a zone in the loaded scenes: without one it stops there with a missing-object error.
    static void ResetEffectOptions();

    // The resource name of T's variant for this device: prefix, class name, form factor and,
    // on a tablet when asked, a generation suffix.
    static std::string FormFactorVariantName(const std::string& typeName, bool useGenerationSuffix);
    template <class T>
    static std::string FormFactorVariantName(bool useGenerationSuffix) {
        return FormFactorVariantName(T::StaticType().name, useGenerationSuffix);
    }
    // T's variant for this device; null when there is no such resource. For a component type,
    // the T on the root of the prefab of that name (instantiate its object to use it).
    template <class T>
    static Ref<T> LoadFormFactorVariant(bool useGenerationSuffix) {
        const std::string name = FormFactorVariantName<T>(useGenerationSuffix);
        if constexpr (std::is_base_of_v<Component, T>) {
            const Ref<GameObject> prefab = engine::Resources::Load<GameObject>(name);
            return prefab ? prefab->GetComponent<T>() : Ref<T>();
        } else {
            return engine::Resources::Load<T>(name);
        }
    }
    // The interface's name for the device variant loader.
    template <class T>
    static Ref<T> DescribeSettings(bool allowDeviceVariant) {
        return LoadFormFactorVariant<T>(allowDeviceVariant);
    }

    // Measures the screen and, the first time, chooses the resolution.
    void ApplyScreen();
    void ChooseResolution();
    // Asks the engine for width x height, keeping the full-screen state and the refresh rate.
    void SetResolution(int width, int height);
    Vector2 get_Resolution() const { return resolution_; }
    void set_Resolution(const Vector2& r) { resolution_ = r; }
    bool get_IsResolutionChosen() const { return resolutionChosen_; }
    void set_IsResolutionChosen(bool chosen) { resolutionChosen_ = chosen; }
    // The component's hook for the current quality level; none for a level outside 0..2.
    void ApplyByQuality(const Ref<QualityLevelBehaviour>& component);
    // Which of two alternative setups the variant-selecting components keep.
    bool get_DeviceVariantFlag() const { return true; }

    // Back to the program's start (for tests): nothing measured, nothing applied.
    static void ResetForTests() { state() = State{}; }

private:
    struct State {
        Vector2 physicalScreenSize{0, 0};
        FormFactor formFactor = FormFactor::Phone;
        bool screenMeasured = false;
        bool extraFlag = false;
        bool effectsToggle = false;
        bool qualityApplied = false;
    };
    static State& state() {
        static State s;
        return s;
    }

    Vector2 resolution_{0, 0};
    bool resolutionChosen_ = false;
};

}  // namespace game
