/*
 * Implements the drawable UI elements and the masks that limit where they can be hit. Property
 * setters ignore unchanged values and otherwise mark vertices or layout dirty, while
 * FillDrawCommand copies an image's state into a draw command. Colour fades take a separate path:
 * CrossFadeColor stores a tween and lists the graphic in a shared list, and a registered canvas
 * update step advances the listed graphics and writes the result to their CanvasRenderer.
 * Graphic::Raycast climbs the hierarchy and asks the filters it meets, among them Mask and
 * RectMask2D, whether a screen point may hit.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/UiTypes.h"

namespace engine {

namespace {
// Graphics with a running tween. The list is a function-local static, so it is constructed on
// first use, whatever the order in which static initialisers run.
std::vector<Ref<Graphic>>& Fading() {
    static std::vector<Ref<Graphic>> list;
    return list;
}

// The initialiser runs for its side effects: it registers the fade step and the reset hook during
// static initialisation, and the bool only gives it something to initialise.
const bool graphicHooks = [] {
    CanvasUpdateRegistry::AddStep(10, [] {
        const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
        std::vector<Ref<Graphic>> list;
        // Swapping the list out lets a fade started during the loop append to the fresh list
        // without invalidating the iteration; graphics still fading are added back one by one.
        list.swap(Fading());
        for (auto& g : list)
            if (Graphic* gr = g.get()) {
                Runtime::Guarded(gr, [&] { gr->StepTween_(scaled, unscaled); });
                // The reference is tested again because the step may have destroyed the graphic,
                // which would leave gr dangling.
                if (g && gr->isFading_()) Fading().push_back(g);
            }
    });
    // Drops the references at a reset, so fades do not carry over it.
    Runtime::AddStaticHook(FramePhase::Reset, [] { Fading().clear(); });
    return true;
}();
}  // namespace

// ---- Graphic ----------------------------------------------------------------------------

void Graphic::Reflect(Reflector& r) {
    UIBehaviour::Reflect(r);
    r.Field("m_Color", color_);
    r.Field("m_RaycastTarget", raycastTarget_);
}

// Calling canvasRenderer() here adds the component if the object lacks one, before any fade needs
// it.
void Graphic::Awake() {
    rectTransform();
    canvasRenderer();
}

void Graphic::OnEnable() { SetAllDirty(); }

void Graphic::OnDisable() {
    // Marks the layout directly, because SetLayoutDirty returns early for a graphic that is not
    // active.
    if (Ref<RectTransform> rt = GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(rt);
    depth_ = -1;
}

// Changes only the graphic's own colour; the renderer colour that fades animate is separate and
// stays as it is.
void Graphic::set_color(const Color& c) {
    if (c.r == color_.r && c.g == color_.g && c.b == color_.b && c.a == color_.a) return;
    color_ = c;
    SetVerticesDirty();
}

// Creates the component on demand, so even this const getter can change the object.
Ref<CanvasRenderer> Graphic::canvasRenderer() const {
    if (Ref<CanvasRenderer> cr = GetComponent<CanvasRenderer>()) return cr;
    return gameObject()->AddComponent<CanvasRenderer>();
}

// Searches from the graphic's own object upwards and returns the nearest canvas that is active and
// enabled, passing over disabled ones; the result is empty when there is none.
Ref<Canvas> Graphic::canvas() const {
    for (Transform* t = owner_()->transformPtr_(); t; t = t->parentPtr_())
        for (Component* c : t->owner_()->components_())
            if (auto* cv = dynamic_cast<Canvas*>(c))
                if (cv->isActiveAndEnabled()) return Ref<Canvas>(cv);
    return {};
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
}

void Graphic::SetLayoutDirty() {
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::SetVerticesDirty() {}

// True when no filter from this object upwards rejects the point. It does not test the graphic's
// own rectangle, so the caller has to do that.
bool Graphic::Raycast(const Vector2& sp, const Ref<Camera>& eventCamera) const {
    using namespace ui_detail;
    if (!isActiveAndEnabled()) return false;
    bool ignoreParentGroups = false;
    for (Transform* t = owner_()->transformPtr_(); t; t = t->parentPtr_()) {
        bool stop = false;
        for (Component* c : t->owner_()->components_()) {
            const uint32_t caps = ClassOf(c).caps;
            // A canvas with its own sorting ends the climb, but only after the rest of its
            // object's components have been asked, so filters beside the canvas still count and
            // those above it do not.
            if ((caps & kCanvas) && static_cast<Canvas*>(c)->enabled() && static_cast<Canvas*>(c)->overrideSorting()) stop = true;
            ICanvasRaycastFilter* filter = AsRaycastFilter(c);
            if (!filter) continue;
            // Comes before the group test, so a disabled CanvasGroup neither blocks the point nor
            // switches off the groups above it.
            if ((caps & kBehaviour) && !static_cast<Behaviour*>(c)->enabled()) continue;
            if (caps & kCanvasGroup) {
                // Groups above one that ignores its parents have no say.
                if (ignoreParentGroups) continue;
                // The flag affects later groups only; this group is still asked below. Masks
                // higher up also keep their say, since only groups are skipped.
                if (static_cast<CanvasGroup*>(c)->ignoreParentGroups()) ignoreParentGroups = true;
            }
            // Filters only read (group flags, mask rectangles), so the list cannot change under us.
            if (!filter->IsRaycastLocationValid(sp, eventCamera)) return false;
        }
        if (stop) break;
    }
    return true;
}

// Fades the renderer's colour, not color_. The start is the colour shown now, so a fade that
// replaces a running one continues from there without a jump.
void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    if (!useRGB && !useAlpha) return;
    Ref<CanvasRenderer> cr = canvasRenderer();
    const Color current = cr->GetColor();
    Tween t;
    t.start = current;
    t.target = target;
    t.duration = duration;
    t.ignoreTimeScale = ignoreTimeScale;
    t.rgb = useRGB;
    t.alpha = useAlpha;
    // Already at the target: this also cancels a running fade, which would otherwise carry the
    // colour away again.
    if (current.r == target.r && current.g == target.g && current.b == target.b && current.a == target.a) {
        tween_.active = false;
        return;
    }
    // Jumps straight to the end. Handling durations of zero or less here also keeps StepTween_
    // from dividing by zero.
    if (duration <= 0.0f || !isActiveAndEnabled()) {
        tween_.active = false;
        Apply(t, 1.0f);
        return;
    }
    const bool wasActive = tween_.active;
    t.active = true;
    tween_ = t;
    // A graphic whose tween was active is already listed, and a second entry would advance it
    // twice per frame.
    if (!wasActive) Fading().emplace_back(this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // The white is never applied, because useRGB is false and Apply then keeps the renderer's red,
    // green and blue.
    CrossFadeColor(Color(1.0f, 1.0f, 1.0f, alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::Apply(const Tween& t, float fraction) const {
    Ref<CanvasRenderer> cr = canvasRenderer();
    const Color now = Color::Lerp(t.start, t.target, fraction);
    // Starts from the renderer's present colour so that channels outside the fade keep their
    // values.
    Color c = cr->GetColor();
    if (t.rgb) {
        c.r = now.r;
        c.g = now.g;
        c.b = now.b;
    }
    if (t.alpha) c.a = now.a;
    cr->SetColor(c);
}

void Graphic::StepTween_(float scaledDelta, float unscaledDelta) {
    if (!tween_.active) return;
    // A graphic disabled in mid-fade takes its final colour at once instead of staying half faded.
    if (!isActiveAndEnabled()) {
        tween_.active = false;
        Apply(tween_, 1.0f);
        return;
    }
    tween_.elapsed += tween_.ignoreTimeScale ? unscaledDelta : scaledDelta;
    // With a duration of 0.5, an elapsed time of 0.2 gives 0.4; the clamp makes an overshooting
    // last frame land exactly on the target.
    const float f = Mathf::Clamp01(tween_.elapsed / tween_.duration);
    Apply(tween_, f);
    if (f >= 1.0f) tween_.active = false;
}

Rect Graphic::GetPixelAdjustedRect() const { return rectTransform()->rect(); }

// ---- Image ------------------------------------------------------------------------------

void Image::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("m_Sprite", sprite_);
    r.Field("m_Type", type_);
    r.Field("m_PreserveAspect", preserveAspect_);
    r.Field("m_FillCenter", fillCenter_);
    r.Field("m_FillMethod", fillMethod_);
    r.Field("m_FillAmount", fillAmount_);
    r.Field("m_FillClockwise", fillClockwise_);
    r.Field("m_FillOrigin", fillOrigin_);
    r.Field("m_PixelsPerUnitMultiplier", pixelsPerUnitMultiplier_);
}

void Image::set_sprite(const Ref<Sprite>& s) {
    if (s == sprite_) return;
    sprite_ = s;
    SetAllDirty();
}

void Image::set_overrideSprite(const Ref<Sprite>& s) {
    // Both tests must agree before the call is ignored, so a reference that differs only in IsSet
    // is still stored.
    if (s == overrideSprite_ && s.IsSet() == overrideSprite_.IsSet()) return;
    overrideSprite_ = s;
    SetAllDirty();
}

void Image::set_type(Type t) {
    if (t == type_) return;
    type_ = t;
    SetVerticesDirty();
}
void Image::set_preserveAspect(bool p) {
    if (p == preserveAspect_) return;
    preserveAspect_ = p;
    SetVerticesDirty();
}
void Image::set_fillCenter(bool f) {
    if (f == fillCenter_) return;
    fillCenter_ = f;
    SetVerticesDirty();
}
void Image::set_fillMethod(FillMethod m) {
    if (m == fillMethod_) return;
    fillMethod_ = m;
    // An origin chosen for the old method is discarded, so callers must set the method before the
    // origin.
    fillOrigin_ = 0;
    SetVerticesDirty();
}
void Image::set_fillAmount(float a) {
    // Clamped before the comparison, so passing 1.5 to a full image changes nothing.
    const float v = Mathf::Clamp01(a);
    if (v == fillAmount_) return;
    fillAmount_ = v;
    SetVerticesDirty();
}
void Image::set_fillClockwise(bool c) {
    if (c == fillClockwise_) return;
    fillClockwise_ = c;
    SetVerticesDirty();
}
void Image::set_fillOrigin(int o) {
    if (o == fillOrigin_) return;
    fillOrigin_ = o;
    SetVerticesDirty();
}

// Sprite pixels per canvas unit: a sprite at 200 on a canvas with reference 100 and multiplier 1
// gives 2, so 64 pixels cover 32 units. Both values fall back to 100 without a sprite or canvas.
float Image::pixelsPerUnit() const {
    float spritePpu = 100.0f;
    if (const Sprite* s = activeSprite().get()) spritePpu = s->pixelsPerUnit();
    float referencePpu = 100.0f;
    if (Ref<Canvas> c = canvas()) referencePpu = c->referencePixelsPerUnit();
    return spritePpu / referencePpu * pixelsPerUnitMultiplier_;
}

bool Image::hasBorder() const {
    const Sprite* s = activeSprite().get();
    return s && (s->border().x != 0 || s->border().y != 0 || s->border().z != 0 || s->border().w != 0);
}

float Image::preferredWidth() const {
    const Sprite* s = activeSprite().get();
    if (!s) return 0.0f;
    // Sliced and tiled images need room only for their left and right borders: 12 + 12 pixels at 2
    // pixels per unit ask for 12 units.
    if (type_ == Type::Sliced || type_ == Type::Tiled) return (s->border().x + s->border().z) / pixelsPerUnit();
    return s->rect().width / pixelsPerUnit();
}

float Image::preferredHeight() const {
    const Sprite* s = activeSprite().get();
    if (!s) return 0.0f;
    if (type_ == Type::Sliced || type_ == Type::Tiled) return (s->border().y + s->border().w) / pixelsPerUnit();
    return s->rect().height / pixelsPerUnit();
}

void Image::SetNativeSize() {
    const Sprite* s = activeSprite().get();
    if (!s) return;
    Ref<RectTransform> rt = rectTransform();
    // With the anchors together, sizeDelta is the full size and no longer an offset from the
    // parent's size.
    rt->set_anchorMax(rt->anchorMin());
    rt->set_sizeDelta(s->rect().size() / pixelsPerUnit());
    SetAllDirty();
}

Ref<Texture> Image::mainTexture() const {
    if (const Sprite* s = activeSprite().get()) return s->texture();
    return {};
}

bool Image::FillDrawCommand(CanvasDrawCommand& cmd) const {
    cmd.kind = CanvasDrawCommand::Kind::Image;
    cmd.sprite = activeSprite();
    cmd.texture = mainTexture();
    if (const Sprite* s = cmd.sprite.get()) {
        if (const Texture* tex = s->texture().get(); tex && tex->width() > 0 && tex->height() > 0) {
            const float w = float(tex->width()), h = float(tex->height());
            // Texture pixels become fractions: a sprite at x 64, 32 wide, in a 256-wide texture
            // gives x 0.25 and width 0.125.
            cmd.uvRect = Rect(s->rect().x / w, s->rect().y / h, s->rect().width / w, s->rect().height / h);
        }
        if (type_ == Type::Sliced || type_ == Type::Tiled) {
            // Converts sprite pixels to the command's scale. With scale 2 and 1 pixel per unit, an
            // 8-pixel border becomes 16, while uvBorder stays a fraction of the texture.
            const float k = cmd.scale / pixelsPerUnit();
            const Vector4& b = s->border();
            cmd.border = b * k;
            if (const Texture* tex = s->texture().get(); tex && tex->width() > 0 && tex->height() > 0) {
                const float w = float(tex->width()), h = float(tex->height());
                cmd.uvBorder = Vector4(b.x / w, b.y / h, b.z / w, b.w / h);
            }
            if (type_ == Type::Tiled)
                cmd.tileSize = Vector2(std::max(0.0f, s->rect().width - b.x - b.z), std::max(0.0f, s->rect().height - b.y - b.w)) * k;
        }
    }
    cmd.imageType = type_;
    cmd.fillMethod = fillMethod_;
    // fillAmount_ keeps its value under other types but counts only for Filled.
    cmd.fillAmount = type_ == Type::Filled ? fillAmount_ : 1.0f;
    cmd.fillOrigin = fillOrigin_;
    cmd.fillClockwise = fillClockwise_;
    cmd.fillCenter = fillCenter_;
    // A filled image with nothing to show draws nothing.
    return !(type_ == Type::Filled && fillAmount_ <= 0.0f);
}

// ---- RawImage ---------------------------------------------------------------------------

void RawImage::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("m_Texture", texture_);
    r.Field("m_UVRect", uvRect_);
}

void RawImage::set_texture(const Ref<Texture>& t) {
    if (t == texture_ && t.IsSet() == texture_.IsSet()) return;
    texture_ = t;
    SetAllDirty();
}

void RawImage::set_uvRect(const Rect& r) {
    if (r == uvRect_) return;
    uvRect_ = r;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    const Texture* t = texture_.get();
    if (!t) return;
    Ref<RectTransform> rt = rectTransform();
    rt->set_anchorMax(rt->anchorMin());
    // Sized by the part of the texture shown: a 256-wide texture with a uvRect width of 0.5 gives
    // 128, and a width of 2 gives 512. Pixels per unit play no part.
    rt->set_sizeDelta(Vector2(float(t->width()) * uvRect_.width, float(t->height()) * uvRect_.height));
}

bool RawImage::FillDrawCommand(CanvasDrawCommand& cmd) const {
    cmd.kind = CanvasDrawCommand::Kind::RawImage;
    cmd.texture = texture_;
    cmd.uvRect = uvRect_;
    // Unlike Image, this accepts the command in every case, even without a texture.
    return true;
}

// ---- Mask, RectMask2D -------------------------------------------------------------------

void Mask::Reflect(Reflector& r) {
    UIBehaviour::Reflect(r);
    r.Field("m_ShowMaskGraphic", showMaskGraphic_);
}

bool Mask::IsRaycastLocationValid(const Vector2& sp, const Ref<Camera>& eventCamera) {
    // A mask that is off restricts nothing, so the point passes.
    if (!isActiveAndEnabled()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), sp, eventCamera);
}

void RectMask2D::Reflect(Reflector& r) {
    UIBehaviour::Reflect(r);
    r.Field("m_Padding", padding_);
}

Rect RectMask2D::clipRect() const {
    const Rect r = rectTransform()->rect();
    // Padding is left, bottom, right, top, and positive values shrink the area: x from 0 to 100
    // with left 10 and right 20 leaves 10 to 80.
    return Rect::MinMaxRect(r.xMin() + padding_.x, r.yMin() + padding_.y, r.xMax() - padding_.z, r.yMax() - padding_.w);
}

bool RectMask2D::IsRaycastLocationValid(const Vector2& sp, const Ref<Camera>& eventCamera) {
    if (!isActiveAndEnabled()) return true;
    Vector2 local;
    // The test runs in the rectangle's local space, where clipRect is defined; a point that cannot
    // be converted counts as outside.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), sp, eventCamera, local)) return false;
    const Rect c = clipRect();
    // Points exactly on an edge are inside.
    return local.x >= c.xMin() && local.x <= c.xMax() && local.y >= c.yMin() && local.y <= c.yMax();
}

}  // namespace engine
