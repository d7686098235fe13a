#pragma once
// The developer's browser of the running scene's objects (editor and desktop only): a list of
// the loaded game objects, filtered by name, and the selected object's components with their
// properties and reflected fields; float and bool fields can be edited in place. Drawn in the
// managers' GUI pass while its console variable is not 0.
//
// A float field keeps the typed text while it has the keyboard focus, so a value can be typed
// through texts that do not parse yet ("", "-", "1."); such a text leaves the field unchanged
// and shows why beside the member filter (and once on the console per edit).
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"
#include "game/core/ConsoleVariable.h"

namespace game {

class RuntimeObjectBrowser : public ManagerBase {
public:
    static constexpr const char* kEnabledVariable = "object_browser";
    static constexpr float kRowHeight = 20.0f;
    static constexpr int kMaxFloatText = 25;
    static constexpr const char* kHeaderOpen = "--- ";
    static constexpr const char* kHeaderClose = " ---";
    static constexpr const char* kMemberPrefix = "  ";
    static constexpr const char* kSeparator = " = ";

    RuntimeObjectBrowser();

    void OnDrawGui() override;

    bool get_IsShown() const { return enabledVariable_ && enabledVariable_->get_IntValue() != 0; }
    Ref<GameObject> get_Selected() const { return selected_; }
    void set_Selected(const Ref<GameObject>& go) { selected_ = go; }
    const std::string& get_NameFilter() const { return nameFilter_; }
    void set_NameFilter(const std::string& filter) { nameFilter_ = filter; }
    const std::string& get_MemberFilter() const { return memberFilter_; }
    void set_MemberFilter(const std::string& filter) { memberFilter_ = filter; }
    // Why the last edit was refused; empty after a good one.
    const std::string& get_LastError() const { return lastError_; }
    // The scroll contents' heights of the last drawing.
    float get_ListContentHeight() const { return listContentHeight_; }
    float get_DetailContentHeight() const { return detailContentHeight_; }

    // The loaded objects whose name contains the filter (ordinal).
    std::vector<Ref<GameObject>> ListedObjects() const;

    // One row of the detail view. A field row points into its component: use it in the frame
    // it was made.
    struct Row {
        enum class Kind { Header, Property, FloatField, BoolField, Field };
        Kind kind = Kind::Header;
        Ref<Component> component;
        std::string name;  // the member's name
        std::string text;  // the label
        FieldInfo field{};
        float floatValue = 0.0f;
        bool boolValue = false;
    };
    // The rows for an object: per component a header, its properties and its fields whose name
    // contains the member filter. A member that cannot be read is left out.
    std::vector<Row> DetailRows(const Ref<GameObject>& go) const;

    // Sets a float field from typed text; false (the field unchanged, lastError set) when the
    // text is not a number or the write fails.
    bool EditFloat(const Row& row, const std::string& text);
    bool EditBool(const Row& row, bool value);

private:
    void DrawList(float w, float h);
    void DrawDetail(float w, float h);
    void DrawRow(const Row& row, const Rect& rect);
    // Keeps (and prints) why an edit of the row was refused.
    void Refuse(const Row& row, const std::string& reason);
    // Writes the row's field through its reflected type; false, refused, when that fails.
    bool Write(const Row& row, const Json& value);

    std::unique_ptr<ConsoleVariable> enabledVariable_;
    Vector2 listScroll_;
    Ref<GameObject> selected_;
    Vector2 detailScroll_;
    std::string nameFilter_;
    std::string memberFilter_;

    std::string lastError_;
    // The float field being typed into (its control name) and its text.
    std::string editControl_;
    std::string editText_;
    float listContentHeight_ = 0.0f;
    float detailContentHeight_ = 0.0f;
};

}  // namespace game
