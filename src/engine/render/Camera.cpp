#include "engine/render/Camera.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/io/Device.h"
#include "engine/object/PooledVector.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/render/Messages.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "engine/scene/Runtime.h"

namespace engine {

namespace {
std::vector<Camera*>& cameras() {
    static auto* list = new std::vector<Camera*>();  // outlives static destruction
    return *list;
}
Ref<Camera>& currentCamera() {
    static Ref<Camera> c;
    return c;
}

// Renderers this frame's cameras saw; becoming visible or invisible is decided after all
// cameras rendered, since visibility means "seen by any camera".
void DeliverVisibilityChanges() {
    std::vector<Ref<Renderer>> changed;
    for (Renderer* r : Renderer::All_())
        if (r->seenThisFrame_ != r->isVisible()) changed.emplace_back(r);
    for (auto& ref : changed) {
        Renderer* r = ref.get();
        if (!r) continue;
        const bool seen = r->seenThisFrame_;
        r->SetVisible_(seen);
        detail::DeliverOnObject(r->owner_(), seen ? kMsgOnBecameVisible : kMsgOnBecameInvisible, [seen](Component* c) {
            if (seen) c->OnBecameVisible();
            else c->OnBecameInvisible();
        });
    }
    for (Renderer* r : Renderer::All_()) r->seenThisFrame_ = false;
}

// While the frame's pass renders the cameras: their notifications only, no pixels (headless,
// nothing draws). A camera rendered by hand (a reflection camera) draws its target texture.
bool& inFramePass() {
    static bool on = false;
    return on;
}

// How many cameras are rendering now, one inside another: above 1, a camera rendered by hand
// from a render notification.
int& renderDepth() {
    static int depth = 0;
    return depth;
}

// One texture of the size without pixels, shared by the frame's passes (a player reset takes it).
Ref<RenderTexture> FrameSource(int w, int h) {
    static std::map<std::pair<int, int>, Ref<RenderTexture>> sources;
    Ref<RenderTexture>& t = sources[{w, h}];
    if (!t) t = Object::CreateObject<RenderTexture>(w, h, 24);
    return t;
}

const bool kRenderHook = [] {
    Runtime::AddStaticHook(FramePhase::Render, kHookCameras, [] {
        PooledVector<Ref<Camera>> list;
        std::vector<Ref<Camera>>& cams = list.items();
        for (Camera* c : cameras())
            if (c->isActiveAndEnabled()) cams.emplace_back(c);
        // By depth, equal depths in list order: an insertion sort, which needs no buffer.
        for (size_t i = 1; i < cams.size(); ++i)
            for (size_t k = i; k > 0 && cams[k]->depth() < cams[k - 1]->depth(); --k) std::swap(cams[k], cams[k - 1]);
        inFramePass() = true;
        for (auto& c : cams)
            if (c && c->isActiveAndEnabled()) c->Render();
        inFramePass() = false;
        DeliverVisibilityChanges();
    });
    Runtime::AddStaticHook(FramePhase::Reset, kHookResetRender, [] { currentCamera() = Ref<Camera>(); });
    return true;
}();
}  // namespace

Camera::Camera() { cameras().push_back(this); }
Camera::~Camera() { std::erase(cameras(), this); }
const std::vector<Camera*>& Camera::All_() { return cameras(); }

void Camera::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("clearFlags", clearFlags_);
    r.Field("backgroundColor", backgroundColor_);
    r.Field("rect", rect_);
    r.Field("nearClipPlane", near_);
    r.Field("farClipPlane", far_);
    r.Field("fieldOfView", fieldOfView_);
    r.Field("orthographic", orthographic_);
    r.Field("orthographicSize", orthographicSize_);
    r.Field("depth", depth_);
    r.Field("cullingMask", cullingMask_);
    r.Field("renderingPath", renderingPath_);
    r.Field("targetTexture", targetTexture_);
    r.Field("hdr", hdr_);
    r.Field("useOcclusionCulling", useOcclusionCulling_);
}

Ref<Camera> Camera::main() {
    for (Camera* c : cameras())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return Ref<Camera>(c);
    return {};
}

Ref<Camera> Camera::current() { return currentCamera(); }

std::vector<Ref<Camera>> Camera::allCameras() {
    std::vector<Ref<Camera>> out;
    for (Camera* c : cameras())
        if (c->isActiveAndEnabled()) out.emplace_back(c);
    return out;
}

void Camera::set_rect(const Rect& r) {
    const float x0 = Mathf::Clamp01(r.x), y0 = Mathf::Clamp01(r.y);
    const float x1 = Mathf::Clamp01(r.x + r.width), y1 = Mathf::Clamp01(r.y + r.height);
    rect_ = Rect::MinMaxRect(x0, y0, Mathf::Max(x0, x1), Mathf::Max(y0, y1));
}

Rect Camera::pixelRect() const {
    float w = float(Screen::width()), h = float(Screen::height());
    if (const RenderTexture* t = targetTexture_.get()) {
        w = float(t->width());
        h = float(t->height());
    }
    return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

void Camera::set_pixelRect(const Rect& r) {
    float w = float(Screen::width()), h = float(Screen::height());
    if (const RenderTexture* t = targetTexture_.get()) {
        w = float(t->width());
        h = float(t->height());
    }
    if (w > 0 && h > 0) set_rect({r.x / w, r.y / h, r.width / w, r.height / h});
}

float Camera::aspect() const {
    if (aspect_ > 0.0f) return aspect_;
    const Rect p = pixelRect();
    return p.height > 0.0f ? p.width / p.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    if (customView_) return worldToCamera_;
    const Transform* t = owner_()->transformPtr_();
    // The camera's pose without its scale, with z flipped into the GL convention.
    return Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (customProjection_) return projection_;
    const float a = aspect();
    if (orthographic_)
        return Matrix4x4::Ortho(-orthographicSize_ * a, orthographicSize_ * a, -orthographicSize_, orthographicSize_,
                                near_, far_);
    return Matrix4x4::Perspective(fieldOfView_, a, near_, far_);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
    const Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(p);
    const Vector4 clip = projectionMatrix() * Vector4(v.x, v.y, v.z, 1.0f);
    const float w = clip.w != 0.0f ? clip.w : 1.0f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -v.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    const Rect r = pixelRect();
    return {r.width != 0 ? (s.x - r.x) / r.width : 0.0f, r.height != 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    // Unproject the near and far ends of the clip-space line through the point, then walk
    // that line (straight in camera space) to the wanted distance.
    const Matrix4x4 inv = projectionMatrix().inverse();
    const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    auto unproject = [&](float z) {
        const Vector4 h = inv * Vector4(nx, ny, z, 1.0f);
        return Vector3(h.x, h.y, h.z) / (h.w != 0.0f ? h.w : 1.0f);
    };
    const Vector3 a = unproject(-1.0f), b = unproject(1.0f);
    const float dz = b.z - a.z;
    const float t = dz != 0.0f ? (-v.z - a.z) / dz : 0.0f;
    return cameraToWorldMatrix().MultiplyPoint3x4(a + (b - a) * t);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    const Vector3 o = ViewportToWorldPoint({v.x, v.y, near_});
    const Vector3 f = ViewportToWorldPoint({v.x, v.y, near_ + 1.0f});
    return Ray(o, f - o);
}

Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

void Camera::Render() {
    struct Depth {
        Depth() { ++renderDepth(); }
        ~Depth() { --renderDepth(); }
    } depth;
    const bool byHand = !inFramePass() || renderDepth() > 1;
    Ref<Camera> self(this);
    Ref<Camera> previous = currentCamera();
    currentCamera() = self;
    // Every notification may destroy this camera or its object: check before going on.
    const auto gone = [&] {
        if (self) return false;
        currentCamera() = previous;
        return true;
    };
    const GameObject* go = owner_();
    detail::DeliverOnObject(go, kMsgOnPreCull, [](Component* c) { c->OnPreCull(); });
    if (gone()) return;

    const auto planes = GeometryUtility::CalculateFrustumPlanes(projectionMatrix() * worldToCameraMatrix());
    visible_.clear();
    for (Renderer* r : Renderer::All_()) {
        const GameObject* rgo = r->owner_();
        if (!r->enabled() || !rgo || !rgo->activeInHierarchy() || r->IsDestroyPending()) continue;
        if (!(cullingMask_ & (1 << rgo->layer()))) continue;
        if (!GeometryUtility::TestPlanesAABB(planes, r->bounds())) continue;
        r->seenThisFrame_ = true;
        visible_.emplace_back(r);
    }
    PooledVector<Ref<Renderer>> seen;
    seen.items().assign(visible_.begin(), visible_.end());
    for (auto& r : seen) {
        if (r) detail::DeliverOnObject(r->owner_(), kMsgOnWillRenderObject, [](Component* c) { c->OnWillRenderObject(); });
        if (gone()) return;
    }
    detail::DeliverOnObject(go, kMsgOnPreRender, [](Component* c) { c->OnPreRender(); });
    if (gone()) return;
    Runtime::Get().DeliverToAll(kMsgOnRenderObject, [](Component* c) { c->OnRenderObject(); });
    if (gone()) return;
    detail::DeliverOnObject(go, kMsgOnPostRender, [](Component* c) { c->OnPostRender(); });
    if (gone()) return;

    // Image effects chain: each reads the previous one's output; the last writes the target.
    // Where the side view draws this camera's picture it runs the effects on that picture, so
    // the chain here would run them a second time for nothing: a camera that draws its target
    // below, and the frame's own cameras while the picture is made every frame (the window).
    const bool drawsTarget = targetTexture_ && (!inFramePass() || (byHand && SideView::liveTextures()));
    const bool pictureRunsEffects = drawsTarget || (!byHand && SideView::pictureEachFrame());
    std::vector<Ref<Component>> effects;
    if (!pictureRunsEffects)
        for (Component* c : go->components_())
            if (c->enabledState_() && (c->GetType().messageMask & kMsgOnRenderImage)) effects.emplace_back(c);
    if (!effects.empty()) {
        const int w = Mathf::Max(pixelWidth(), 1), h = Mathf::Max(pixelHeight(), 1);
        Ref<RenderTexture> source;
        if (inFramePass() && !targetTexture_) {
            // The frame's pass of a camera that draws to the screen makes no picture (the side
            // view draws its own when asked): the chain runs on a texture without pixels, so its
            // blits are recorded and cost nothing.
            source = FrameSource(w, h);
        } else {
            source = RenderTexture::GetTemporary(w, h, 24);
            source->Fill(backgroundColor_);
        }
        // The chain runs to its end even when an effect destroys the camera, so that every
        // temporary goes back to the pool.
        const Ref<RenderTexture> target = targetTexture_;
        for (size_t i = 0; i < effects.size(); ++i) {
            const bool last = i + 1 == effects.size();
            Ref<RenderTexture> dest = last ? target : RenderTexture::GetTemporary(w, h, 0);
            if (Component* c = effects[i].get(); c && c->enabledState_())
                Runtime::Guarded(c, [&] { c->OnRenderImage(source, dest); });
            RenderTexture::ReleaseTemporary(source);
            source = dest;
        }
    }
    if (gone()) return;
    // The frame's own cameras with targets draw when a picture is made; cameras rendered by hand
    // inside the frame's pass draw when the picture is live.
    if (drawsTarget) {
        SideView::RenderToTexture(self);
        if (gone()) return;
    }
    ++renderCount_;
    currentCamera() = previous;
}

}  // namespace engine
