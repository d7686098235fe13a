#pragma once
// Four-legged characters for the fox tests: the controller tests' body with the fox's (or the
// four-legged) controller, an animator declaring every parameter the fox's code names, and an
// input source whose interact press and offered actions answer as the player's do.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../animation/controller/CharacterTestSupport.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/fox/FoxStates.h"

namespace foxtest {

using namespace chartest;

// The stub source plus the interact button and the player's slot query.
class FoxInput : public animtest::StubInput {
public:
    explicit FoxInput(Ref<CharacterAnimBase> owner) : owner_(std::move(owner)) {}
    bool interactPressed = false, interactReleased = false, button2Pressed = false;
    bool WasInteractPressed() override { return std::exchange(interactPressed, false); }
    bool WasInteractReleased(bool) override { return std::exchange(interactReleased, false); }
    bool WasButton2Pressed() override { return std::exchange(button2Pressed, false); }
    bool IsTopAction(int n) override { return owner_ && owner_->IsTopOfferedAction(n); }

private:
    Ref<CharacterAnimBase> owner_;
};

// The fox's parameters added to the controller tests' list, and `layers` layers: the first with
// the given states (a plain default state first), the others with one plain state each.
inline std::string FoxControllerJson(int layers = 3, const std::string& baseStates = R"({"name": "Locomotion", "loop": true})") {
    std::string extra;
    for (const FoxNames::Parameter& p : FoxNames::Parameters())
        extra += std::string(R"({"name": ")") + p.name + R"(", "type": ")" + p.type + R"("}, )";
    for (const char* name : FoxNames::CurveEvents()) extra += std::string(R"({"name": ")") + name + R"(", "type": "Float"}, )";
    for (const char* name : CharacterAnimBase::kExtendedMotionCurveEvents)
        extra += std::string(R"({"name": ")") + name + R"(", "type": "Float"}, )";
    for (const char* name : AnimalAnimController::AnimalCurveEventNames())
        extra += std::string(R"({"name": ")") + name + R"(", "type": "Float"}, )";
    std::string json = WithLedgeWaterParameters("{" + kTestParameters);
    json.insert(json.find("\"parameters\": [") + 15, extra);
    json += R"("layers": [{"name": "Base Layer", "defaultState": "Locomotion", "states": [)" + baseStates + "]}";
    for (int i = 1; i < layers; ++i)
        json += R"(, {"name": "Layer)" + std::to_string(i) + R"(", "defaultState": "Plain", "states": [{"name": "Plain", "loop": true}]})";
    return json + "]}";
}

class FoxTest : public ControllerTest {
protected:
    // A four-legged character of class C standing at x, facing +x, driven by a FoxInput (unless
    // noInput: then it keeps the source the game's hand-over gave it). `settings` sets the
    // controller's fields before it starts.
    template <class C = FoxAnimController>
    Ref<C> MakeAnimal(float x = 0.0f, int layers = 3, bool noInput = false,
                      const std::function<void(const Ref<GameObject>&)>& configure = nullptr,
                      const std::function<void(C&)>& settings = nullptr) {
        Ref<GameObject> go = MakeBody(Vector3(x, kRadius * 0.1f, 0), true, "Fox", FoxControllerJson(layers));
        if (configure) configure(go);
        Ref<C> c = go->AddComponent<C>();
        if (settings) settings(*c);
        c->SetFacing(0);
        go->SetActive(true);
        // Its start hands a placed fox to player 2 (the game's hand-over); the stub comes after.
        Step();
        if (!noInput) {
            auto input = std::make_unique<FoxInput>(Ref<CharacterAnimBase>(c));
            in = input.get();
            c->SetInputProvider(std::move(input));
        }
        Step(2);
        return c;
    }
    // A contact record as the motor reports it.
    static MotorCollisionInfo Contact(int kind, Vector3 point, Vector3 normal) {
        MotorCollisionInfo c;
        c.Kind = kind;
        c.Point = point;
        c.Normal = normal;
        return c;
    }
    FoxInput* in = nullptr;
};

}  // namespace foxtest
