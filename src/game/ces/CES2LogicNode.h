#pragma once
// A node with no component and no fields of its own: it only combines its inputs, stops and
// re-enables, and raises its fired event. No system keeps a list of them.
#include <string>

#include "game/ces/CES2Object.h"

namespace game {

class CES2LogicNode : public CES2Object {
public:
    CES2LogicNode() = default;
    CES2LogicNode(const std::string& name, Ref<CauseAndEffectSystem> system) : CES2Object(name, std::move(system)) {}

    CES2NodeKind GetNodeKind() const override { return CES2NodeKind::Logic; }

protected:
    CES2LogicNode(const CES2LogicNode&) = default;
    std::unique_ptr<CES2Object> CloneNode() const override {
        return std::unique_ptr<CES2Object>(new CES2LogicNode(*this));
    }
};

}  // namespace game
