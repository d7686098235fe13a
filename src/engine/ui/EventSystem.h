#pragma once
// The event system: one EventSystem (the current one) keeps the selected object and, in its
// Update, runs the input modules on its object, in component order:
// - PointerInputModule turns the engine's mouse (buttons, motion, wheel) and touches into pointer
//   events: enter/exit as the pointer moves over objects, down on press, up and click on release
//   over the pressed object, begin-drag once the pointer moved past the drag threshold, drag,
//   end-drag and drop, scroll;
// - NavigationInputModule turns the Horizontal and Vertical axes into move events (so arrows,
//   WASD and a controller's stick navigate), and the Submit and Cancel buttons into submit and
//   cancel events for the selected object, with a repeat delay and rate for held directions.
// Raycasters (GraphicRaycaster on a canvas) find what is under a screen point; the results are
// ordered topmost first (canvas sorting, then drawing depth).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/ExecuteEvents.h"

namespace engine {

class BaseInputModule;

class EventSystem final : public UIBehaviour {
    ENGINE_COMPONENT(EventSystem, UIBehaviour)
public:
    EventSystem() = default;
    void Reflect(Reflector& r) override;

    // The first enabled event system, or the one made current.
    static Ref<EventSystem> current();
    static void set_current(const Ref<EventSystem>& es);

    Ref<GameObject> currentSelectedGameObject() const { return currentSelected_.get() ? currentSelected_ : Ref<GameObject>(); }
    Ref<GameObject> firstSelectedGameObject() const { return firstSelected_; }
    void set_firstSelectedGameObject(const Ref<GameObject>& go) { firstSelected_ = go; }
    bool sendNavigationEvents() const { return sendNavigationEvents_; }
    void set_sendNavigationEvents(bool s) { sendNavigationEvents_ = s; }
    int pixelDragThreshold() const { return dragThreshold_; }
    void set_pixelDragThreshold(int t) { dragThreshold_ = t; }
    bool alreadySelecting() const { return alreadySelecting_; }
    bool isFocused() const { return true; }

    // Deselects the old object (deselect event) and selects the new one (select event).
    void SetSelectedGameObject(const Ref<GameObject>& selected);
    void SetSelectedGameObject(const Ref<GameObject>& selected, BaseEventData& pointer);

    Ref<BaseInputModule> currentInputModule() const;
    // Every raycaster's hits at the event's position, topmost first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    // Whether the pointer (mouse -1 by default, or a touch's finger id) is over a UI object.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // Runs the modules' per-frame bookkeeping.
    void UpdateModules();

    // The order RaycastAll sorts in: negative when `a` is above `b`.
    static int RaycastComparer(const RaycastResult& a, const RaycastResult& b);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    Ref<GameObject> firstSelected_;
    bool sendNavigationEvents_ = true;
    int dragThreshold_ = 10;
    Ref<GameObject> currentSelected_;
    bool alreadySelecting_ = false;
};

class BaseInputModule : public UIBehaviour {
    ENGINE_COMPONENT(BaseInputModule, UIBehaviour)
public:
    virtual void Process() = 0;
    virtual void UpdateModule() {}
    virtual bool IsPointerOverGameObject(int /*pointerId*/) const { return false; }
    Ref<EventSystem> eventSystem() const { return GetComponent<EventSystem>(); }

    static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& candidates);
    static MoveDirection DetermineMoveDirection(float x, float y, float deadZone = 0.6f);
    static Ref<GameObject> FindCommonRoot(const Ref<GameObject>& a, const Ref<GameObject>& b);
    // Exits what the pointer left and enters what it is now over, up to their common parent.
    static void HandlePointerExitAndEnter(PointerEventData& currentPointerData, const Ref<GameObject>& newEnterTarget);

protected:
    BaseInputModule() = default;
    std::vector<RaycastResult> raycastResultCache_;
};

// Mouse (pointer ids -1 left, -2 right, -3 middle) and touches (their finger ids).
class PointerInputModule : public BaseInputModule {
    ENGINE_COMPONENT(PointerInputModule, BaseInputModule)
public:
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;

    PointerInputModule() = default;
    void Process() override;
    bool IsPointerOverGameObject(int pointerId) const override;
    // The module's data for a pointer, null when it has none.
    PointerEventData* GetPointerData(int pointerId) const;

protected:
    std::shared_ptr<PointerEventData> GetOrCreate(int pointerId, bool& created);
    void RemovePointerData(int pointerId) { pointerData_.erase(pointerId); }

private:
    void OnDisable() override;
    // Handlers may switch this module off or destroy it (or the data of a pointer) at any
    // dispatch: the steps hold the data by shared pointer and stop once `self` is gone.
    static void ProcessMouseEvent(const Ref<PointerInputModule>& self, const Ref<EventSystem>& es);
    static bool ProcessTouchEvents(const Ref<PointerInputModule>& self, const Ref<EventSystem>& es);

    std::map<int, std::shared_ptr<PointerEventData>> pointerData_;
};

class NavigationInputModule : public BaseInputModule {
    ENGINE_COMPONENT(NavigationInputModule, BaseInputModule)
public:
    NavigationInputModule() = default;
    void Reflect(Reflector& r) override;

    void Process() override;

    const std::string& horizontalAxis() const { return horizontalAxis_; }
    void set_horizontalAxis(const std::string& a) { horizontalAxis_ = a; }
    const std::string& verticalAxis() const { return verticalAxis_; }
    void set_verticalAxis(const std::string& a) { verticalAxis_ = a; }
    const std::string& submitButton() const { return submitButton_; }
    void set_submitButton(const std::string& b) { submitButton_ = b; }
    const std::string& cancelButton() const { return cancelButton_; }
    void set_cancelButton(const std::string& b) { cancelButton_ = b; }
    float inputActionsPerSecond() const { return inputActionsPerSecond_; }
    void set_inputActionsPerSecond(float v) { inputActionsPerSecond_ = v; }
    float repeatDelay() const { return repeatDelay_; }
    void set_repeatDelay(float v) { repeatDelay_ = v; }
    // With nothing (alive and active) selected, a move or submit first selects the event
    // system's first selected object, so that a pad or the keyboard can always get back in.
    bool selectFirstWhenEmpty() const { return selectFirstWhenEmpty_; }
    void set_selectFirstWhenEmpty(bool s) { selectFirstWhenEmpty_ = s; }

private:
    Vector2 GetRawMoveVector() const;
    bool SendUpdateEventToSelectedObject();
    bool SendMoveEventToSelectedObject();
    bool SendSubmitEventToSelectedObject();
    bool Reselect();
    float Axis(const std::string& name) const;
    bool ButtonDown(const std::string& name) const;

    std::string horizontalAxis_ = "Horizontal";
    std::string verticalAxis_ = "Vertical";
    std::string submitButton_ = "Submit";
    std::string cancelButton_ = "Cancel";
    float inputActionsPerSecond_ = 10.0f;
    float repeatDelay_ = 0.5f;
    bool selectFirstWhenEmpty_ = true;

    float prevActionTime_ = -1.0e9f;
    Vector2 lastMoveVector_;
    int consecutiveMoveCount_ = 0;
};

class BaseRaycaster : public UIBehaviour {
    ENGINE_COMPONENT(BaseRaycaster, UIBehaviour)
public:
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;
    virtual Ref<Camera> eventCamera() const = 0;
    virtual int sortOrderPriority() const;
    virtual int renderOrderPriority() const;
    // The raycaster of the root canvas (depths compare only within one root).
    virtual Ref<BaseRaycaster> rootRaycaster() const { return Ref<BaseRaycaster>(const_cast<BaseRaycaster*>(this)); }
    static std::vector<Ref<BaseRaycaster>> GetRaycasters();

protected:
    BaseRaycaster() = default;
    void OnEnable() override;
    void OnDisable() override;
};

// Hits the graphics of the canvas on its object whose rectangle holds the point, that are
// raycast targets and that every filter above lets through (canvas groups blocking raycasts,
// masks), topmost first.
class GraphicRaycaster final : public BaseRaycaster {
    ENGINE_COMPONENT(GraphicRaycaster, BaseRaycaster)
public:
    enum class BlockingObjects : int { None = 0, TwoD = 1, ThreeD = 2, All = 3 };

    GraphicRaycaster() = default;
    void Reflect(Reflector& r) override;

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
    Ref<Camera> eventCamera() const override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;
    Ref<BaseRaycaster> rootRaycaster() const override;

    bool ignoreReversedGraphics() const { return ignoreReversedGraphics_; }
    void set_ignoreReversedGraphics(bool i) { ignoreReversedGraphics_ = i; }
    BlockingObjects blockingObjects() const { return blockingObjects_; }
    void set_blockingObjects(BlockingObjects b) { blockingObjects_ = b; }

private:
    bool ignoreReversedGraphics_ = true;
    BlockingObjects blockingObjects_ = BlockingObjects::None;
};

}  // namespace engine
