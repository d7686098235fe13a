#pragma once
// Scene components that adapt to the quality level: at start the quality manager calls the
// hook for the current level. The child switch shows only the children named for that level.
#include <string>

#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class QualityLevelBehaviour : public MonoBehaviour {
    ENGINE_COMPONENT(QualityLevelBehaviour, MonoBehaviour)
public:
    QualityLevelBehaviour() = default;

    virtual void OnLowQuality() {}
    virtual void OnMediumQuality() {}
    virtual void OnHighQuality() {}

protected:
    // A missing quality manager is a missing-object error; the scene stays as authored.
    void Start() override;
};

class QualityLevelChildSwitch : public QualityLevelBehaviour {
    ENGINE_COMPONENT(QualityLevelChildSwitch, QualityLevelBehaviour)
public:
    static constexpr const char* kLowFragment = "_Low";
    static constexpr const char* kMediumFragment = "_Medium";
    static constexpr const char* kHighFragment = "_High";

    QualityLevelChildSwitch() = default;

    void OnLowQuality() override { ActivateChildrenByName(kLowFragment); }
    void OnMediumQuality() override { ActivateChildrenByName(kMediumFragment); }
    void OnHighQuality() override { ActivateChildrenByName(kHighFragment); }
    // Direct children whose name holds the text (case-sensitive) are shown, the others hidden.
    void ActivateChildrenByName(const std::string& text);

    // Whether a switch on one of the component's parents (not on its own object) decides it.
    static bool HasComponentElsewhere(const Ref<Component>& component);
};

}  // namespace game
