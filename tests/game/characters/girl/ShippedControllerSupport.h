#pragma once
// Animator controllers for the girl variant's and the non-player humanoids' tests: a shipped one
// by name, and one of `layers` layers with one plain state each (registration needs only the
// layers).
#include <string>

#include "../animation/controller/CharacterTestSupport.h"
#include "engine/io/Files.h"
#include "engine/io/SourceTree.h"

namespace shippedtest {

inline std::string Shipped(const std::string& name) {
    return engine::File::ReadAllText(std::string(TANDEM_SOURCE_DIR) + "/assets/controllers/" + name + ".controller.json");
}

inline std::string LayeredController(int layers) {
    std::string json = "{" + chartest::kTestParameters + R"( "layers": [)";
    for (int i = 0; i < layers; ++i) {
        if (i > 0) json += ",";
        json += R"({"name": "L)" + std::to_string(i) + R"(", "defaultState": "Plain", "states": [{"name": "Plain", "loop": true}]})";
    }
    return json + "]}";
}

}  // namespace shippedtest
