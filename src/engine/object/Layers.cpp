/*
 * Keeps the tag list and the layer name table in function-local statics, filled with the built-in
 * defaults on first use, and answers name lookups against them. LayerMask's name conversions at
 * the end read the same table.
 */
#include "engine/object/Layers.h"

#include <algorithm>
#include <array>

#include "engine/math/LayerMask.h"

namespace engine {

namespace {
std::vector<std::string> DefaultTags() {
    return {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
}
std::vector<std::string>& tags() {
    static std::vector<std::string> t = DefaultTags();
    return t;
}
std::array<std::string, Layers::kCount> DefaultLayers() {
    std::array<std::string, Layers::kCount> l;
    l[0] = "Default";
    l[1] = "TransparentFX";
    l[2] = "Ignore Raycast";
    l[4] = "Water";
    l[5] = "UI";
    return l;
}
std::array<std::string, Layers::kCount>& layers() {
    static std::array<std::string, Layers::kCount> l = DefaultLayers();
    return l;
}
}  // namespace

bool Tags::IsDefined(const std::string& tag) { return std::find(tags().begin(), tags().end(), tag) != tags().end(); }
void Tags::AddTag(const std::string& tag) {
    // An empty or already defined tag is ignored, so adding one twice leaves a single entry.
    if (!tag.empty() && !IsDefined(tag)) tags().push_back(tag);
}
const std::vector<std::string>& Tags::All() { return tags(); }
void Tags::ResetForTests() { tags() = DefaultTags(); }

const std::string& Layers::Name(int layer) {
    // Static because the result is returned by reference and must outlive the call.
    static const std::string empty;
    return layer >= 0 && layer < kCount ? layers()[size_t(layer)] : empty;
}
int Layers::Index(const std::string& name) {
    // Unnamed layers hold an empty string, so without this test an empty name would match the
    // first of them, layer 3 by default.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (layers()[size_t(i)] == name) return i;
    return -1;
}
void Layers::SetName(int layer, const std::string& name) {
    if (layer >= 0 && layer < kCount) layers()[size_t(layer)] = name;
}
void Layers::ResetForTests() { layers() = DefaultLayers(); }

int LayerMask::NameToLayer(const std::string& name) { return Layers::Index(name); }
std::string LayerMask::LayerToName(int layer) { return Layers::Name(layer); }

}  // namespace engine
