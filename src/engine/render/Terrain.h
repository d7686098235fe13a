#pragma once
// A terrain, as far as the game uses one: a flat ground of `size` from its position along +x
// and +z with its surface at `size.y` above it, and its detail objects (tufts of grass) drawn
// along the surface at a density from 0 (none) to 1 (all); the active terrain of the loaded
// scenes.
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Component.h"

namespace engine {

class Terrain : public Behaviour {
    ENGINE_COMPONENT(Terrain, Behaviour)
public:
    // Detail tufts per unit of width at density 1, and a tuft's height.
    static constexpr float kTuftsPerUnit = 4.0f;
    static constexpr float kTuftHeight = 0.3f;

    Terrain() = default;
    void Reflect(Reflector& r) override;

    float detailObjectDensity() const { return detailObjectDensity_; }
    // Clamped to [0, 1].
    void set_detailObjectDensity(float d);
    Vector3 size() const { return size_; }
    void set_size(const Vector3& s) { size_ = s; }
    Color detailColor() const { return detailColor_; }
    void set_detailColor(const Color& c) { detailColor_ = c; }
    // Whether detail tuft i of the surface shows at the present density: the tufts that show
    // are spread over the width, not bunched at one end.
    bool ShowsTuft(int i) const;
    int TuftCount() const;

    // The first enabled terrain of an active object, or none.
    static Ref<Terrain> activeTerrain();

protected:
    void Awake() override;

private:
    float detailObjectDensity_ = 1.0f;
    Vector3 size_{10.0f, 0.0f, 1.0f};
    Color detailColor_{0.35f, 0.6f, 0.25f, 1.0f};
};

}  // namespace engine
