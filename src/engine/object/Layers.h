#pragma once
// The project's tags and its 32 named layers. The built-in ones are always there; content
// adds its own (the project settings file) with AddTag and SetLayerName.
#include <string>
#include <vector>

namespace engine {

class Tags {
public:
    static bool IsDefined(const std::string& tag);
    static void AddTag(const std::string& tag);
    static const std::vector<std::string>& All();
    static void ResetForTests();
};

class Layers {
public:
    static constexpr int kCount = 32;
    static const std::string& Name(int layer);  // empty for an unnamed or out-of-range layer
    static int Index(const std::string& name);  // -1 when no layer has that name
    static void SetName(int layer, const std::string& name);
    static void ResetForTests();
};

}  // namespace engine
