/*
 * Keeps a list of the living renderers and works out the world-space box each kind fills and the
 * materials it uses. Constructors and destructors maintain the list; the trail hook walks it to
 * advance the trails. Materials and meshes stay shared until a private one is asked for, when a
 * copy replaces the shared reference and a flag records it. Boxes are computed afresh on each call
 * from the mesh, points and transform, so no cached box needs refreshing when those change. Static
 * initialisers install the trail hook and the factory that builds primitives from these same
 * components.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {
// Never freed: renderers may outlive static destruction order at exit.
std::vector<Renderer*>& renderers() {
    // Made on first use, so a renderer constructed during static initialisation finds the list
    // ready. The entries are plain pointers and own nothing.
    static auto* list = new std::vector<Renderer*>();
    return *list;
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    // The box around the eight transformed corners.
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    Vector3 e;
    const Vector3 x = m.MultiplyVector({local.extents.x, 0, 0});
    const Vector3 y = m.MultiplyVector({0, local.extents.y, 0});
    const Vector3 z = m.MultiplyVector({0, 0, local.extents.z});
    e.x = Mathf::Abs(x.x) + Mathf::Abs(y.x) + Mathf::Abs(z.x);
    e.y = Mathf::Abs(x.y) + Mathf::Abs(y.y) + Mathf::Abs(z.y);
    e.z = Mathf::Abs(x.z) + Mathf::Abs(y.z) + Mathf::Abs(z.z);
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

// The box starts from the first point rather than a default box, so the origin isn't drawn in.
// Without points it has no size and sits at the fallback.
Bounds PointsBounds(const std::vector<Vector3>& ps, const Vector3& fallback) {
    if (ps.empty()) return Bounds(fallback, Vector3::zero);
    Bounds b(ps[0], Vector3::zero);
    for (const Vector3& p : ps) b.Encapsulate(p);
    return b;
}

// The argument must not be null, as it is dereferenced at once; both callers test the slot first.
Ref<Material> MakeInstance(const Ref<Material>& shared) {
    Ref<Material> copy = Object::CreateObject<Material>(*shared);
    copy->set_name(shared->name() + " (Instance)");
    return copy;
}

// Trails record their object's path on the frame clock, after animation has moved it.
const bool kTrailHook = [] {
    Runtime::AddStaticHook(FramePhase::SceneActivation, kHookTrails, [] {
        // The trails are gathered into their own list before the first tick, so a renderer added
        // or removed during a tick can't upset the walk over renderers(). Each reference is tested
        // again just before its turn.
        std::vector<Ref<TrailRenderer>> trails;
        for (Renderer* r : renderers())
            if (auto* t = dynamic_cast<TrailRenderer*>(r)) trails.emplace_back(t);
        for (auto& t : trails)
            if (TrailRenderer* p = t.get()) Runtime::Guarded(p, [p] { p->Tick_(); });
    });
    return true;
}();
}  // namespace

// ---- Renderer --------------------------------------------------------------------------

Renderer::Renderer() { renderers().push_back(this); }
// Has to mirror the constructor: an entry left behind would dangle and be followed by the next
// walk of the list.
Renderer::~Renderer() { std::erase(renderers(), this); }
const std::vector<Renderer*>& Renderer::All_() { return renderers(); }

// The instanced_ flags are not among the fields, so on a fresh renderer materials filled in here
// count as shared and are copied on first private use.
void Renderer::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("m_Enabled", enabledFlagRef());
    r.Field("materials", materials_);
    r.Field("sortingOrder", sortingOrder_);
    r.Field("sortingLayerID", sortingLayerID_);
    r.Field("shadowCastingMode", shadowCastingMode_);
    r.Field("receiveShadows", receiveShadows_);
    r.Field("useLightProbes", useLightProbes_);
    r.Field("lightmapIndex", lightmapIndex_);
}

Matrix4x4 Renderer::localToWorldMatrix() const { return transform()->localToWorldMatrix(); }

Bounds Renderer::bounds() const { return Bounds(transform()->position(), Vector3::zero); }

// The copy takes the shared material's place in the list, so sharedMaterial() returns the copy
// from then on. An empty list or an empty first slot gives a null reference.
Ref<Material> Renderer::material() {
    if (materials_.empty()) return {};
    // The flags may be shorter than the list; slots added here start out as shared.
    instanced_.resize(materials_.size(), false);
    if (!instanced_[0] && materials_[0]) {
        materials_[0] = MakeInstance(materials_[0]);
        instanced_[0] = true;
    }
    return materials_[0];
}

void Renderer::set_material(const Ref<Material>& m) {
    if (materials_.empty()) materials_.resize(1);
    materials_[0] = m;
    instanced_.resize(materials_.size(), false);
    // An assigned material counts as this renderer's own: material() hands it back as is.
    instanced_[0] = true;
}

// The returned vector is itself a copy: replacing an element of it leaves the renderer alone,
// while changing a material through it does not.
std::vector<Ref<Material>> Renderer::materials() {
    instanced_.resize(materials_.size(), false);
    for (size_t i = 0; i < materials_.size(); ++i)
        if (!instanced_[i] && materials_[i]) {
            materials_[i] = MakeInstance(materials_[i]);
            instanced_[i] = true;
        }
    return materials_;
}

// Every slot is flagged as private, so materials() hands these back uncopied; set_sharedMaterials
// differs only in clearing the flags.
void Renderer::set_materials(const std::vector<Ref<Material>>& ms) {
    materials_ = ms;
    instanced_.assign(ms.size(), true);
}

void Renderer::set_sharedMaterial(const Ref<Material>& m) {
    if (materials_.empty()) materials_.resize(1);
    materials_[0] = m;
    instanced_.resize(materials_.size(), false);
    // Clearing the flag makes the next material() call copy again, even if the slot held a private
    // material before. Other slots keep their flags.
    instanced_[0] = false;
}

void Renderer::set_sharedMaterials(const std::vector<Ref<Material>>& ms) {
    materials_ = ms;
    instanced_.assign(ms.size(), false);
}

// ---- MeshFilter ------------------------------------------------------------------------

void MeshFilter::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("mesh", sharedMesh_);
}

// The flag guards against a second copy, and set_sharedMesh clears it. Since set_mesh goes through
// that setter, a mesh assigned there is copied on the next call here, unlike a material given to
// set_material.
Ref<Mesh> MeshFilter::mesh() {
    if (sharedMesh_ && !ownsMesh_) {
        Ref<Mesh> copy = Object::CreateObject<Mesh>(*sharedMesh_);
        copy->set_name(sharedMesh_->name() + " Instance");
        sharedMesh_ = copy;
        ownsMesh_ = true;
    } else if (!sharedMesh_) {
        // As in the engine: a filter without a mesh is given a new, empty one of its own.
        sharedMesh_ = Object::CreateObject<Mesh>();
        ownsMesh_ = true;
    }
    return sharedMesh_;
}

Bounds MeshRenderer::bounds() const {
    Ref<MeshFilter> f = GetComponent<MeshFilter>();
    const Mesh* m = f ? f->sharedMesh().get() : nullptr;
    if (!m) return Renderer::bounds();
    return TransformBounds(m->bounds(), transform()->localToWorldMatrix());
}

// ---- SkinnedMeshRenderer ---------------------------------------------------------------

void SkinnedMeshRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r.Field("sharedMesh", sharedMesh_);
    r.Field("bones", bones_);
    r.Field("rootBone", rootBone_);
    r.Field("updateWhenOffscreen", updateWhenOffscreen_);
    r.Field("quality", quality_);
}

// Explicitly set local bounds win over the mesh's own, and with neither the result is a point at
// the position. The box is taken to be in the root bone's space, or the object's when there is no
// root bone.
Bounds SkinnedMeshRenderer::bounds() const {
    const Transform* root = rootBone_ ? rootBone_.get() : owner_()->transformPtr_();
    Bounds local;
    if (hasLocalBounds_) local = localBounds_;
    else if (const Mesh* m = sharedMesh_.get()) local = m->bounds();
    else return Renderer::bounds();
    return TransformBounds(local, root ? root->localToWorldMatrix() : Matrix4x4::identity);
}

// ---- LineRenderer ----------------------------------------------------------------------

void LineRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r.Field("positions", positions_);
    r.Field("startWidth", startWidth_);
    r.Field("endWidth", endWidth_);
    r.Field("startColor", startColor_);
    r.Field("endColor", endColor_);
    r.Field("useWorldSpace", useWorldSpace_);
}

void LineRenderer::SetPosition(int index, const Vector3& p) {
    // The negative test must precede the cast to size_t, which would turn -1 into a huge index.
    // Setting a position doesn't grow the list; the count has to be set first.
    if (index < 0 || index >= positionCount()) throw IndexOutOfRangeException("Index out of bounds");
    positions_[size_t(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) throw IndexOutOfRangeException("Index out of bounds");
    return positions_[size_t(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace_) return positions_;
    std::vector<Vector3> out;
    const Matrix4x4 m = transform()->localToWorldMatrix();
    for (const Vector3& p : positions_) out.push_back(m.MultiplyPoint3x4(p));
    return out;
}

Bounds LineRenderer::bounds() const {
    // The box around WorldPositions(), made without the list: cameras ask every frame.
    Bounds b(transform()->position(), Vector3::zero);
    if (!positions_.empty()) {
        const Matrix4x4 m = useWorldSpace_ ? Matrix4x4::identity : transform()->localToWorldMatrix();
        const auto world = [&](const Vector3& p) { return useWorldSpace_ ? p : m.MultiplyPoint3x4(p); };
        b = Bounds(world(positions_[0]), Vector3::zero);
        for (const Vector3& p : positions_) b.Encapsulate(world(p));
    }
    // The width is added after the transform, so the object's scale doesn't affect it.
    b.Expand(Mathf::Max(startWidth_, endWidth_));
    return b;
}

// ---- TrailRenderer ---------------------------------------------------------------------

void TrailRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r.Field("time", time_);
    r.Field("startWidth", startWidth_);
    r.Field("endWidth", endWidth_);
    r.Field("minVertexDistance", minVertexDistance_);
    r.Field("autodestruct", autodestruct_);
}

void TrailRenderer::Tick_() {
    const float now = Time::time();
    // Expiry comes before the enabled test, so a disabled trail still loses its points. With a
    // time of 5, a point recorded at 2 is kept at 7 and dropped just after.
    std::erase_if(points_, [&](const Point& p) { return now - p.time > time_; });
    if (enabled() && owner_()->activeInHierarchy()) {
        const Vector3 pos = transform()->position();
        // Distance is measured from the last recorded point, not the last frame, so slow movement
        // adds up: at 0.04 a frame with a minimum of 0.1, the third frame records a point at 0.12.
        if (points_.empty() || Vector3::Distance(points_.back().position, pos) >= minVertexDistance_)
            points_.push_back({pos, now});
        hadPoints_ = true;
    }
    // An autodestructing trail goes with its object once it has run out and stopped moving.
    if (autodestruct_ && hadPoints_ && points_.size() <= 1 && time_ > 0 &&
        (points_.empty() || now - points_.back().time > time_))
        Object::Destroy(gameObject());
}

Bounds TrailRenderer::bounds() const {
    std::vector<Vector3> ps;
    for (const Point& p : points_) ps.push_back(p.position);
    Bounds b = PointsBounds(ps, transform()->position());
    b.Expand(Mathf::Max(startWidth_, endWidth_));
    return b;
}

// ---- primitives ------------------------------------------------------------------------

namespace {
Ref<GameObject> BuildPrimitive(PrimitiveType type) {
    // Indexed by the enum's value, so the order here must match PrimitiveType.
    static const char* const kNames[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
    Ref<GameObject> go = GameObject::Create(kNames[int(type)]);
    go->AddComponent<MeshFilter>()->set_sharedMesh(Mesh::GetPrimitiveMesh(type));
    Ref<MeshRenderer> r = go->AddComponent<MeshRenderer>();
    static Ref<Material> defaultMaterial;
    // One material serves all primitives and is made at the first call. It is assigned as shared,
    // so material() on one primitive gives that one a copy and leaves the others unchanged.
    if (!defaultMaterial) {
        defaultMaterial = Object::CreateObject<Material>(Shader::Find("Diffuse"));
        defaultMaterial->set_name("Default-Diffuse");
    }
    r->set_sharedMaterial(defaultMaterial);
    // Runs last, when the mesh filter and renderer are already on the object; with no hook set,
    // this step is skipped.
    if (auto& hook = PrimitiveColliderHook()) hook(go, type);
    return go;
}

const bool kPrimitiveFactory = [] {
    GameObject::primitiveFactory = &BuildPrimitive;
    return true;
}();
}  // namespace

}  // namespace engine
