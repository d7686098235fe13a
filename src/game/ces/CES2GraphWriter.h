#pragma once
// Writes a cause-and-effect system back as scene-file text (docs/CONTENT.md), so that a graph
// changed by the editing operations can be stored and loads back into the same graph.
//
// What is written is the system's object with everything under it: its components (the
// system among them), the hidden component holder and every node component object, each
// object with its name, tag, layer, active flag, parent and local pose, each component with
// its reflected fields. References to objects and components of that hierarchy are written
// as {"ref": id}, ids numbered in the order written; the system's node records refer to their
// components that way, and leave out the fields that hold their kind's default, as
// hand-written graphs do. A reference to anything else (another scene object, an asset) is
// written by the caller's `outside` writer; without one it is an error, never an id that a
// file cannot name.
#include <functional>
#include <string>

#include "engine/object/Reflection.h"
#include "game/core/Prelude.h"

namespace game {

class CauseAndEffectSystem;

class CES2GraphWriter {
public:
    // How a reference that leads out of the system's hierarchy is written ({"ref": id} of the
    // caller's file, {"asset": path}, or null).
    using OutsideWriter = std::function<Json(const Object*)>;

    // The document {"objects": [...]}, the system's object first and without a parent.
    // Throws InvalidOperationException naming the object, the component and what the
    // reference leads to when a reference leads outside and `outside` is empty.
    static Json Save(CauseAndEffectSystem& system, const OutsideWriter& outside = {});
    // The same as indented text, ready to be a .scene.json file.
    static std::string SaveText(CauseAndEffectSystem& system, const OutsideWriter& outside = {});
};

}  // namespace game
