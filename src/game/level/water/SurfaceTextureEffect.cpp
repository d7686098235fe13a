/*
 * Queued stamps become travelling waves and then vertex heights. A WaterRippleEmitter hands its
 * collider's bounds to the SurfaceTextureEffect found on the water collider; the effect queues a
 * stamp, and its next step adds the stamp to current_ and works out the following heights from
 * current_ and previous_. ReadHeights passes the result on, to the effect's own mesh and to a
 * MeshVertexDeformer's. Awake sizes the height buffers and Start copies the rest vertices of the
 * mesh found in Awake, so both must have run before the first Update.
 */
#include "game/level/water/SurfaceTextureEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/object/Debug.h"
#include "game/core/DebugGraph.h"
#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/level/water/WaterVolume.h"

namespace game {

namespace {
// A step due within float noise of the clock is due: steps must not slip a frame.
constexpr float kStepSlack = 1e-5f;

Ref<Mesh> FilterMesh(const Ref<GameObject>& go) {
    const Ref<MeshFilter> filter = go->GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : Ref<Mesh>();
}
}  // namespace

// ---- SurfaceTextureEffect --------------------------------------------------------------------

void SurfaceTextureEffect::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("stepInterval", stepInterval);
    r.Field("damping", damping);
    r.Field("cutOff", cutOff);
    r.Field("width", width);
    r.Field("rows", rows);
}

void SurfaceTextureEffect::Awake() {
    collider_ = GetComponent<Collider>();
    renderer_ = GetComponent<Renderer>();
    mesh_ = FilterMesh(gameObject());
    disturbances_.clear();
    // The buffers are sized here, while later steps index by the width field, so width must not
    // change after this point.
    if (width < 1) width = 1;
    if (rows < 1) rows = 1;
    current_.assign(static_cast<size_t>(width), 0.0f);
    previous_.assign(static_cast<size_t>(width), 0.0f);
    // The throw comes last, when the height buffers already have their size.
    if (!mesh_) throw ArgumentException("SurfaceTextureEffect on '" + gameObject()->name() + "': no mesh");
}

void SurfaceTextureEffect::Start() {
    // Lifts are added to these rest heights and not to the last result, so they do not pile up
    // from frame to frame.
    if (mesh_) restVertices_ = mesh_->vertices();
    workingVertices_ = restVertices_;
    sampled_.assign(static_cast<size_t>(width), 0.0f);
    stepTimer_.Start();
}

void SurfaceTextureEffect::OnDestroy() {
    stepTimer_.Stop();
    disturbances_.clear();
    collider_ = nullptr;
}

void SurfaceTextureEffect::AddDisturbance(float u, float v, float size, float strength) {
    disturbances_.emplace_back(Mathf::Clamp01(u), Mathf::Clamp01(v), Mathf::Clamp(size, 0.01f, 1.0f), Mathf::Clamp01(strength));
}

void SurfaceTextureEffect::AddDisturbanceFromBounds(const Bounds& bounds, float strength) {
    if (!collider_) return;
    const Bounds s = collider_->bounds();
    const Vector3 min = s.min(), max = s.max(), size = s.size();
    // A surface without width would make the divisions below divide by zero.
    if (size.x <= 0.0f) return;
    // The centre is clamped first, so a body reaching past the edge stamps at the edge. On a
    // surface from x 0 to 10, a body 2 wide centred at 3 gives u 0.3 and size 2 / 10 * 0.5 = 0.1,
    // which covers u 0.2 to 0.4.
    const float u = (Mathf::Clamp(bounds.center.x, min.x, max.x) - min.x) / size.x;
    const float v = size.z > 0.0f ? (Mathf::Clamp(bounds.center.z, min.z, max.z) - min.z) / size.z : 0.0f;
    AddDisturbance(u, v, bounds.size().x / size.x * 0.5f, strength);
}

void SurfaceTextureEffect::ReadHeights(std::vector<float>& destination) const {
    DebugDraw::AssertWithMessage(!destination.empty(), "ReadHeights into an empty array");
    if (destination.empty() || current_.empty()) return;
    const float ratio = static_cast<float>(width) / static_cast<float>(destination.size());
    for (size_t i = 0; i < destination.size(); ++i) {
        // Takes the sample at or below the scaled position, without blending: 128 heights read
        // into 64 slots give a ratio of 2, so slot 10 gets sample 20. The min keeps the index
        // inside the buffer.
        const size_t index = std::min(static_cast<size_t>(ratio * static_cast<float>(i)), current_.size() - 1);
        destination[i] = current_[index];
    }
}

void SurfaceTextureEffect::StepSimulation() {
    const float last = static_cast<float>(width - 1);
    for (const RippleDisturbance& d : disturbances_) {
        const float u = d.get_Position().x;
        // Both ends are included, so even the smallest stamp raises at least one sample. With
        // width 128, u 0.5 and size 0.1 the range is 50 (from 50.8) to 76 (from 76.2). Overlapping
        // stamps add up.
        const int first = static_cast<int>(Mathf::Clamp01(u - d.get_Size()) * last);
        const int end = static_cast<int>(Mathf::Clamp01(u + d.get_Size()) * last);
        for (int i = first; i <= end; ++i) current_[static_cast<size_t>(i)] += d.get_Strength() * kStampScale;
    }
    disturbances_.clear();
    const size_t n = current_.size();
    for (size_t j = 0; j < n; ++j) {
        const float c = current_[j];
        // Past either end the sample stands in for its missing neighbour, so a wave is thrown back
        // from the edge.
        const float l = j == 0 ? c : current_[j - 1];
        const float r = j + 1 == n ? c : current_[j + 1];
        // This is the discrete wave equation 2c - previous + k(l - 2c + r) with k = 2/3, where the
        // terms fold into 2/3 of the sum; k must stay at or below 1 for the waves to remain
        // stable. A lone 0.375 on flat water becomes about 0.249 on itself and on both neighbours.
        const float next = (1.0f - damping) * ((c + l + r) * 0.6666667f - previous_[j]);
        // Writing over previous_ in place works because slot j is read just above and not needed
        // again, while the neighbours come from current_. Anything at or below cutOff, troughs
        // included, becomes 0, which lets the water come to rest.
        previous_[j] = next > cutOff ? next : 0.0f;
    }
    // The new heights become current_, and the ones they were computed from become previous_ for
    // the next step.
    std::swap(current_, previous_);
    ++stepCount_;
}

void SurfaceTextureEffect::Update() {
    if (!renderer_ || !renderer_->isVisible()) {
        // Unseen: no backlog of steps or stamps to catch up on later.
        stepTimer_.Start();
        disturbances_.clear();
        return;
    }
    int steps = 0;
    // Time left over after the last whole step carries into the next frame: a frame of 0.05 s runs
    // three steps of 1/60 s. An interval of 0 or less turns the simulation off; without that test
    // the loop would not end.
    while (stepInterval > 0.0f && stepTimer_.get_Elapsed() + kStepSlack >= stepInterval) {
        stepTimer_.Delay(stepInterval);
        StepSimulation();
        ++steps;
    }
    // The mesh is written once after the last step, however many steps the frame ran.
    if (steps > 0) ApplyToMesh();
}

void SurfaceTextureEffect::ApplyToMesh() {
    if (!mesh_ || sampled_.empty()) return;
    ReadHeights(sampled_);
    const float s = GetStrength();
    for (int i = 0; i < rows; ++i) {
        // Row 0 gets the full lift and the last row 1 / rows of it. At row 64 of 128 a height of
        // 0.25 lifts its vertex by 0.5 * 0.5 * 0.25 = 0.0625.
        const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(rows);
        for (int j = 0; j < width; ++j) {
            const size_t index = static_cast<size_t>(i) * static_cast<size_t>(width) + static_cast<size_t>(j);
            // A mesh with fewer than rows x width vertices is lifted as far as it reaches.
            if (index >= workingVertices_.size()) break;
            workingVertices_[index].y = restVertices_[index].y + s * fade * sampled_[static_cast<size_t>(j)];
        }
    }
    mesh_->set_vertices(workingVertices_);
}

// ---- MeshVertexDeformer ----------------------------------------------------------------------

void MeshVertexDeformer::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("source", source);
    r.Field("renderer", renderer);
    r.Field("vertexCount", vertexCount);
}

void MeshVertexDeformer::Awake() {
    if (!source) throw ArgumentException("MeshVertexDeformer on '" + gameObject()->name() + "': no source");
    if (!renderer) throw ArgumentException("MeshVertexDeformer on '" + gameObject()->name() + "': no renderer");
}

void MeshVertexDeformer::Start() {
    mesh_ = FilterMesh(gameObject());
    if (!mesh_) throw ArgumentException("MeshVertexDeformer on '" + gameObject()->name() + "': no mesh");
    restVertices_ = mesh_->vertices();
    workingVertices_ = restVertices_;
    // At least one slot, because ReadHeights asserts on an empty array; a vertexCount of 0 still
    // moves nothing, as Update takes the smallest count.
    heights_.assign(static_cast<size_t>(std::max(vertexCount, 1)), 0.0f);
}

void MeshVertexDeformer::Update() {
    if (!renderer || !renderer->isVisible() || !source || !mesh_) return;
    source->ReadHeights(heights_);
    const float s = source->GetStrength();
    const size_t n = std::min({heights_.size(), restVertices_.size(), static_cast<size_t>(std::max(vertexCount, 0))});
    // The first n vertices are treated as one line along the wave, with no fading across rows.
    for (size_t i = 0; i < n; ++i) workingVertices_[i].y = restVertices_[i].y + s * heights_[i];
    mesh_->set_vertices(workingVertices_);
}

void MeshVertexDeformer::OnDestroy() {
    mesh_ = nullptr;
    source = nullptr;
    renderer = nullptr;
}

// ---- WaterRippleEmitter ----------------------------------------------------------------------

void WaterRippleEmitter::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("enterStrength", enterStrength);
    r.Field("contactStrength", contactStrength);
    r.Field("exitStrength", exitStrength);
    r.Field("contactInterval", contactInterval);
    r.Field("intervalSpread", intervalSpread);
}

void WaterRippleEmitter::Awake() {
    water_ = GetComponent<WaterVolume>();
    collider_ = GetComponent<Collider>();
    timer_ = GameTimer();
    nextDelay_ = 0.0f;
    if (water_) {
        water_->Entered += WaterVolumeHandler::Bind(this, &WaterRippleEmitter::OnEntered);
        water_->Exited += WaterVolumeHandler::Bind(this, &WaterRippleEmitter::OnExited);
    }
}

void WaterRippleEmitter::OnDestroy() {
    if (water_) {
        // Bind makes a new handler here, so removal relies on handlers for the same object and
        // method comparing equal.
        water_->Entered -= WaterVolumeHandler::Bind(this, &WaterRippleEmitter::OnEntered);
        water_->Exited -= WaterVolumeHandler::Bind(this, &WaterRippleEmitter::OnExited);
    }
    water_ = nullptr;
    collider_ = nullptr;
}

void WaterRippleEmitter::StampOne(const Ref<Collider>& own, const Ref<Collider>& water, float strength) {
    DebugDraw::AssertWithMessage(static_cast<bool>(own), "a ripple needs the emitter's collider");
    DebugDraw::AssertWithMessage(static_cast<bool>(water), "a ripple needs a water collider");
    if (!own || !water) return;
    // The surface is looked up on the water collider's own object; water without one is passed
    // over.
    if (const Ref<SurfaceTextureEffect> surface = water->GetComponent<SurfaceTextureEffect>())
        surface->AddDisturbanceFromBounds(own->bounds(), strength);
}

void WaterRippleEmitter::StampAll(const Ref<Collider>& own, const std::vector<Ref<Collider>>& waters, float strength) {
    for (const Ref<Collider>& water : waters) StampOne(own, water, strength);
}

void WaterRippleEmitter::Splash(float strength) {
    if (!water_) return;
    StampAll(collider_, water_->GetOccupants(), strength);
}

void WaterRippleEmitter::OnEntered(WaterVolume* /*sender*/, WaterVolumeEventArgs* args) {
    if (args != nullptr) StampOne(collider_, args->Collider, enterStrength);
}

void WaterRippleEmitter::OnExited(WaterVolume* /*sender*/, WaterVolumeEventArgs* args) {
    if (args != nullptr) StampOne(collider_, args->Collider, exitStrength);
}

void WaterRippleEmitter::Update() {
    if (contactInterval <= 0.0f || !water_) return;
    // A timer that is not running lets the first contact stamp through without a wait.
    if (timer_.IsRunning() && !timer_.HasElapsed(nextDelay_)) return;
    StampAll(collider_, water_->GetOccupants(), contactStrength);
    // The spread is drawn anew after each round: an interval of 0.5 with a spread of 0.1 waits
    // between 0.4 and 0.6. The timer restarts even when nothing was in contact.
    nextDelay_ = contactInterval + Random::Range(-intervalSpread, intervalSpread);
    timer_.Start();
}

}  // namespace game
