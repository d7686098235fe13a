#pragma once
// Components and their engine messages. A component lives on one game object; the engine
// calls a message only on the types that override it.
#include <any>
#include <string>
#include <vector>

#include "engine/object/Coroutine.h"
#include "engine/object/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Collision;
class RenderTexture;

enum class SendMessageOptions { RequireReceiver = 0, DontRequireReceiver = 1 };

class Component : public Object {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }
    void Reflect(Reflector& r) override;

    Ref<GameObject> gameObject() const;
    Ref<Transform> transform() const;
    const std::string& tag() const;
    void set_tag(const std::string& t);
    bool CompareTag(const std::string& t) const;
    // A component's name is its game object's: reading and writing it go to the object.
    const std::string& name() const override;
    void set_name(const std::string& n) override;
    std::string ToString() const override;

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent() const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const;
    Ref<Component> GetComponent(const std::string& typeName) const;

    void SendMessage(const std::string& method, std::any value = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    void SendMessage(const std::string& method, SendMessageOptions options) const { SendMessage(method, {}, options); }
    void SendMessageUpwards(const std::string& method, std::any value = {},
                            SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    void BroadcastMessage(const std::string& method, std::any value = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver) const;

    // The engine's messages; override the ones a component needs.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnGUI() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnDrawGizmos() {}
    virtual void OnDrawGizmosSelected() {}
    virtual void Reset() {}
    virtual void OnLevelWasLoaded(int /*level*/) {}
    virtual void OnTriggerEnter(Ref<Collider> /*other*/) {}
    virtual void OnTriggerStay(Ref<Collider> /*other*/) {}
    virtual void OnTriggerExit(Ref<Collider> /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnAnimatorMove() {}
    virtual void OnAnimatorIK(int /*layerIndex*/) {}
    virtual void OnWillRenderObject() {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnPreRender() {}
    virtual void OnPostRender() {}
    virtual void OnRenderImage(Ref<RenderTexture> /*source*/, Ref<RenderTexture> /*destination*/) {}
    virtual void OnPreCull() {}
    virtual void OnJointBreak(float /*breakForce*/) {}
    virtual void OnParticleCollision(Ref<GameObject> /*other*/) {}
    virtual void OnRenderObject() {}
    // Runs on the main thread, inside the mixer's Render (once per frame), with interleaved samples.
    virtual void OnAudioFilterRead(float* /*data*/, int /*length*/, int /*channels*/) {}

    // Engine bookkeeping.
    GameObject* owner_() const { return gameObject_; }
    bool awoken_() const { return awoken; }
    bool started_() const { return started; }
    bool enabledState_() const { return enabledState; }

protected:
    Component() = default;
    // Components that can be switched off (behaviours, colliders, renderers) use this.
    bool enabledFlag() const { return enabledFlag_; }
    void SetEnabledFlag(bool e);
    // The serialised form of the flag ("m_Enabled"): reflection writes it through SetEnabledFlag.
    SwitchField& enabledFlagRef() { return enabledField_; }

private:
    friend class GameObject;
    friend class Runtime;
    friend class ObjectLists;
    GameObject* gameObject_ = nullptr;
    bool enabledFlag_ = true;
    SwitchField enabledField_{&enabledFlag_, this,
                              [](Object* o, bool on) { static_cast<Component*>(o)->SetEnabledFlag(on); }};
    bool awoken = false;
    bool started = false;
    bool enabledState = false;  // OnEnable delivered and not yet OnDisable
    bool startQueued = false;
    bool destroyDelivered = false;  // OnDestroy delivered (or never due)
    int listIndex[5] = {-1, -1, -1, -1, -1};  // positions in the frame's per-message lists
    uint64_t attachStamp_ = 0;  // when it joined its object: its place among the object's components
};

class Behaviour : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }
    void Reflect(Reflector& r) override;

    bool enabled() const { return enabledFlag(); }
    void set_enabled(bool e) { SetEnabledFlag(e); }
    bool isActiveAndEnabled() const;

protected:
    Behaviour() = default;
};

// A handle to a running coroutine, for StopCoroutine and for waiting on it.
struct CoroutineHandle {
    uint64_t id = 0;
    bool IsSet() const { return id != 0; }
};

class MonoBehaviour : public Behaviour {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }
    void Reflect(Reflector& r) override;

    // Runs the coroutine until its first wait, then steps it from the frame.
    CoroutineHandle StartCoroutine(Coroutine routine);
    // Starts a method registered in Reflect that returns a Coroutine.
    CoroutineHandle StartCoroutine(const std::string& methodName);
    void StopCoroutine(CoroutineHandle handle);
    void StopCoroutine(const std::string& methodName);
    void StopAllCoroutines();

    // Calls a method registered in Reflect after `time` seconds (scaled).
    void Invoke(const std::string& methodName, float time);
    void InvokeRepeating(const std::string& methodName, float time, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(const std::string& methodName);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& methodName) const;

    static void print(const std::string& message);

protected:
    MonoBehaviour() = default;
};

}  // namespace engine

#include "engine/object/TypeInfoImpl.h"
