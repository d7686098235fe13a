#pragma once
// Small components that suit a scene to the device at start: QualityLevelDeactivator hides its
// object and QualityLevelMeshLimit caps the shell builder's copies (before it builds), both by
// the quality level's hook; SwitchReactionSelector picks which of the two character-switch
// reactions the watcher on its object uses and then goes; VariantComponentRemover removes one of
// two kinds of effect components below it (those taking part in their zone) and stays.
#include <functional>

#include "engine/object/Component.h"
#include "game/core/Prelude.h"
#include "game/fx/quality/QualityLevelBehaviour.h"

namespace kits::glow {
class OutlineGlowRenderer;
}

namespace game {

class CameraNearPlaneEffect;

class QualityLevelDeactivator : public QualityLevelBehaviour {
    ENGINE_COMPONENT(QualityLevelDeactivator, QualityLevelBehaviour)
public:
    QualityLevelDeactivator() = default;

    void OnLowQuality() override { Deactivate(); }
    void OnMediumQuality() override { Deactivate(); }
    void OnHighQuality() override { Deactivate(); }

private:
    void Deactivate();
};

class QualityLevelMeshLimit : public QualityLevelBehaviour {
    ENGINE_COMPONENT(QualityLevelMeshLimit, QualityLevelBehaviour)
public:
    QualityLevelMeshLimit() = default;
    void Reflect(Reflector& r) override;

    void OnLowQuality() override { Limit(lowLimit); }
    void OnMediumQuality() override { Limit(mediumLimit); }
    void OnHighQuality() override { Limit(highLimit); }

    int highLimit = 5;
    int mediumLimit = 2;
    int lowLimit = 1;

private:
    // A missing builder on the object is a missing-object error.
    void Limit(int limit);
};

class SwitchReactionSelector : public MonoBehaviour {
    ENGINE_COMPONENT(SwitchReactionSelector, MonoBehaviour)
public:
    SwitchReactionSelector() = default;

    // The broadcast reaction becomes the watcher's; the glow reaction goes.
    void UseMessageReaction();
    // The glow reaction becomes the watcher's; the broadcast reaction goes.
    void UseCurveReaction();

protected:
    void Start() override;
};

class VariantComponentRemover : public MonoBehaviour {
    ENGINE_COMPONENT(VariantComponentRemover, MonoBehaviour)
public:
    VariantComponentRemover() = default;

    void RemoveOutlineGlowRenderers();
    void RemoveNearPlaneEffects();

protected:
    void Start() override;
};

}  // namespace game
