/*
 * Turns scene and prefab JSON into inactive engine objects and switches them on as a last,
 * separate step. SceneReader takes JSON events, from text or replayed from a parsed document, and
 * fills plain records; Builder then makes the objects, hierarchy, components and field values from
 * those records in fixed phases. Builder keeps a table of ids that the component phase completes
 * before the field phase resolves references against it. A build that fails destroys what it made
 * and throws, and a stack of files in progress stops a file from containing itself. Project
 * settings are applied before the records are built, because tags and layers are checked against
 * them.
 */
#include "engine/scene/SceneFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/QuitSignals.h"
#include "engine/math/LayerMask.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Layers.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"

namespace engine {

namespace {

// Keys of a file that are comments: "//..." and "_...".
bool IsComment(const std::string& key) { return detail::IsCommentKey(key); }

// Files being built, outermost first: a prefab that reaches itself through "prefab" or an
// asset reference would otherwise load forever.
thread_local std::vector<std::string> filesInProgress;

// Scope guard for one file's build. It has to be a named local that outlives the whole build,
// since nested prefab loads look at the list while it is alive.
struct FileInProgress {
    explicit FileInProgress(const std::string& file) {
        // Only the part of the list from the repeated file onwards goes into the message. With S,
        // A and B in progress and A asked for again, it reads "A -> B -> A" and leaves S out.
        if (std::find(filesInProgress.begin(), filesInProgress.end(), file) != filesInProgress.end()) {
            std::string chain;
            auto from = std::find(filesInProgress.begin(), filesInProgress.end(), file);
            for (auto it = from; it != filesInProgress.end(); ++it) chain += *it + " -> ";
            throw FormatException(file + ": the prefab contains itself: " + chain + file);
        }
        // Pushed after the check: a constructor that throws gets no destructor call, so nothing
        // may have been added by then.
        filesInProgress.push_back(file);
    }
    // Popping the last entry is right because guards are locals that end in the reverse order of
    // their creation on the same thread.
    ~FileInProgress() { filesInProgress.pop_back(); }
    FileInProgress(const FileInProgress&) = delete;
    FileInProgress& operator=(const FileInProgress&) = delete;
};

// ---- reading: one pass over the JSON events into records ------------------------------------
//
// The file's own structure (objects, transforms, components, field lists) goes straight into
// records; only the values of keys and fields become JSON values, each built once and moved
// into place. Nothing engine-side is made until the whole file has been read.

enum ObjectKey { kId, kName, kTag, kLayer, kActive, kStatic, kParent, kTransform, kComponents, kPrefab, kObjectKeys };
// Same order as ObjectKey, since KeyIndex returns a position here that is used as the enum value.
// A key added to the enum without a name leaves a null pointer in this table, which the string
// comparison can't take.
const char* const kObjectKeyNames[kObjectKeys] = {"id",     "name",      "tag",        "layer", "active",
                                                  "static", "parent",    "transform",  "components", "prefab"};
enum ComponentKey { kType, kComponentId, kEnabled, kFields, kComponentKeys };
const char* const kComponentKeyNames[kComponentKeys] = {"type", "id", "enabled", "fields"};
enum TransformKey { kPosition, kRotation, kScale, kTransformKeys };
const char* const kTransformKeyNames[kTransformKeys] = {"position", "rotation", "scale"};

// Position of a key in a name table, or -1. The match is exact, case included, so "Name" is an
// unknown key, not "name".
template <size_t N>
int KeyIndex(const std::string& key, const char* const (&names)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (key == names[i]) return int(i);
    return -1;
}

// A key's value, or discarded while the key is absent.
template <size_t N>
struct Slots {
    std::array<Json, N> values;
    // Discarded marks an absent key because null is a value a file can hold: "parent": null has to
    // be told apart from no "parent" at all.
    Slots() { values.fill(Json(Json::value_t::discarded)); }
    const Json* Get(int k) const { return values[size_t(k)].is_discarded() ? nullptr : &values[size_t(k)]; }
    Json& operator[](int k) { return values[size_t(k)]; }
};

// One entry of a "components" list. Mistakes are only noted here (isObject, unknown, a `fields` of
// the wrong kind) and reported by Builder, which knows the object to name.
struct ComponentRecord {
    bool isObject = true;
    Slots<kComponentKeys> keys;  // `fields` is kept here only when it is not an object
    bool fieldsObject = false;
    std::vector<std::pair<std::string, Json>> fields;  // in file order, comments included
    std::vector<std::string> unknown;
};
// One entry of the "objects" list. An entry that isn't an object still gets a record, so a
// record's index equals its place in the file and the numbers in messages agree with it.
struct ObjectRecord {
    bool isObject = true;
    Slots<kObjectKeys> keys;  // `transform` and `components` only when of the wrong kind
    bool transformObject = false;
    Slots<kTransformKeys> transform;
    std::vector<std::string> transformUnknown;
    bool componentsList = false;
    std::vector<ComponentRecord> components;
    std::vector<std::string> unknown;
};

// Name for messages, as exact as the record allows: "object #3", "object 'Door'", "object 'Door'
// (id 7)" or "object #3 (id 7)". It must cope with half-read and badly typed records, so it checks
// the kind of each value before using it.
std::string Describe(const ObjectRecord& r, size_t index) {
    std::string s = "object #" + std::to_string(index);
    if (!r.isObject) return s;
    if (const Json* n = r.keys.Get(kName); n && n->is_string()) s = "object '" + n->get<std::string>() + "'";
    if (const Json* i = r.keys.Get(kId); i && i->is_number_integer()) s += " (id " + std::to_string(i->get<long long>()) + ")";
    return s;
}
std::string DescribeComponent(const std::string& where, const ComponentRecord& c, size_t index) {
    if (const Json* t = c.keys.Get(kType); t && t->is_string()) return where + ", component " + t->get<std::string>();
    return where + ", component #" + std::to_string(index);
}

// nlohmann's SAX interface. Throws FormatException for bad JSON and for too deep a nesting.
class SceneReader {
public:
    // Keeps a reference to the file name, so the caller's string must outlive the reader.
    explicit SceneReader(const std::string& file) : file_(file) {}

    bool docObject = false;
    bool objectsList = false;
    std::vector<ObjectRecord> objects;

    // The event handlers return true to keep the parser going; errors leave as exceptions instead
    // of a false result. The scalar ones all end in Scalar, which decides where the value goes.
    bool null() { return Scalar(Json(nullptr)); }
    bool boolean(bool v) { return Scalar(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Scalar(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Scalar(Json(v)); }
    bool number_float(Json::number_float_t v, const std::string&) { return Scalar(Json(v)); }
    bool string(std::string& v) { return Scalar(Json(std::move(v))); }
    bool binary(Json::binary_t&) { return Scalar(Json(nullptr)); }

    // The element count that comes with the event is not used; lists and objects grow as their
    // members arrive.
    bool start_object(std::size_t) { return Start(true); }
    bool start_array(std::size_t) { return Start(false); }
    bool end_object() { return End(); }
    bool end_array() { return End(); }

    // Inside a value the key is held in pendingKey_ for Child; at a structural level it stays with
    // the frame, where Route and TooDeep read it; in skipped content it is dropped. One
    // pendingKey_ is enough for any depth, since a member's value is placed right after its key,
    // before another key can come.
    bool key(std::string& k) {
        if (frames_.back().kind == Frame::Value) pendingKey_ = std::move(k);
        else if (frames_.back().kind != Frame::Skip) frames_.back().key = std::move(k);
        return true;
    }

    // Throwing here is what lets BuildText ignore the result of sax_parse.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        throw FormatException(file_ + ": bad JSON at byte " + std::to_string(position) + ": " + e.what());
    }

private:
    // The states of the reader, one per structural level of the file. Value and Skip differ in how
    // they nest: a value has a single frame however deep it goes, with values_ tracking its
    // inside, while skipped content pushes a frame for each container.
    enum class Frame { Top, Doc, Objects, Object, Transform, Components, Component, Fields, Value, Skip };
    struct Level {
        Frame kind;
        std::string key;  // the last key seen at this level
    };

    // Where the next value goes: a frame of its own (returns null), or a JSON value to fill.
    // `container` tells whether the value starts a list or object.
    Json* Route(bool container, bool object) {
        // This reference dies when Push grows frames_, so the cases below finish with top.key
        // before they push.
        Level& top = frames_.back();
        switch (top.kind) {
            case Frame::Top:
                // A document that isn't an object is read to its end with docObject still false;
                // BuildRead then refuses it.
                if (object) {
                    docObject = true;
                    Push(Frame::Doc);
                } else if (container) {
                    Push(Frame::Skip);
                }
                return nullptr;
            case Frame::Doc:
                // Other document keys, and an "objects" that isn't a list, are passed over without
                // an error here. In the second case objectsList stays false and BuildRead reports
                // it.
                if (top.key == "objects" && container && !object) {
                    objectsList = true;
                    Push(Frame::Objects);
                } else if (container) {
                    Push(Frame::Skip);
                }
                return nullptr;
            case Frame::Objects:
                objects.emplace_back();
                if (object) Push(Frame::Object);
                else {
                    objects.back().isObject = false;
                    if (container) Push(Frame::Skip);
                }
                return nullptr;
            case Frame::Object: {
                ObjectRecord& r = objects.back();
                const int k = KeyIndex(top.key, kObjectKeyNames);
                // Only an object opens a Transform frame. "transform": 5 falls through to its slot
                // in `keys`, and SetTransform fails on finding that slot filled. Components work
                // the same way with a list.
                if (k == kTransform && object) {
                    r.transformObject = true;
                    Push(Frame::Transform);
                    return nullptr;
                }
                if (k == kComponents && container && !object) {
                    r.componentsList = true;
                    Push(Frame::Components);
                    return nullptr;
                }
                // A repeated key hands out the same slot again, so its last value wins.
                if (k >= 0) return &r.keys[k];
                // Noted, not thrown: the value is skipped, reading goes on, and CreateObject
                // reports the first unknown key.
                if (!IsComment(top.key)) r.unknown.push_back(top.key);
                return Skip(container);
            }
            case Frame::Transform: {
                ObjectRecord& r = objects.back();
                const int k = KeyIndex(top.key, kTransformKeyNames);
                if (k >= 0) return &r.transform[k];
                if (!IsComment(top.key)) r.transformUnknown.push_back(top.key);
                return Skip(container);
            }
            case Frame::Components: {
                auto& list = objects.back().components;
                list.emplace_back();
                if (object) Push(Frame::Component);
                else {
                    list.back().isObject = false;
                    if (container) Push(Frame::Skip);
                }
                return nullptr;
            }
            case Frame::Component: {
                ComponentRecord& c = objects.back().components.back();
                const int k = KeyIndex(top.key, kComponentKeyNames);
                if (k == kFields && object) {
                    c.fieldsObject = true;
                    Push(Frame::Fields);
                    return nullptr;
                }
                if (k >= 0) return &c.keys[k];
                if (!IsComment(top.key)) c.unknown.push_back(top.key);
                return Skip(container);
            }
            case Frame::Fields: {
                auto& fields = objects.back().components.back().fields;
                // Added as null and filled through the returned pointer. The vector can move its
                // elements when the next field is added, but by then this value is complete and
                // the pointer is no longer held.
                fields.emplace_back(top.key, Json());
                return &fields.back().second;
            }
            // Scalar and Start deal with these two kinds before they call Route.
            case Frame::Value:
            case Frame::Skip:
                break;
        }
        return nullptr;
    }

    // A scalar needs no frame, as no end event follows it. A container does, so that End has
    // something to pop.
    Json* Skip(bool container) {
        if (container) Push(Frame::Skip);
        return nullptr;
    }
    void Push(Frame kind) { frames_.push_back({kind, {}}); }

    // A value inside a value being built: appended to the innermost list or object.
    Json* Child() {
        // The innermost open container. Its address stays good because a parent gains no new
        // member while one of its children is still open.
        Json* parent = values_.back();
        if (parent->is_array()) {
            parent->emplace_back();
            return &parent->back();
        }
        // Creates the member, or finds it again when the key is repeated; the caller then
        // overwrites it.
        return &(*parent)[pendingKey_];
    }

    // Places a finished value. A null target means there is nothing to store: the value was
    // ignored, or Route has already marked its record as not an object.
    bool Scalar(Json v) {
        const Frame kind = frames_.back().kind;
        if (kind == Frame::Skip) return true;
        if (Json* target = kind == Frame::Value ? Child() : Route(false, false)) *target = std::move(v);
        return true;
    }

    bool Start(bool object) {
        // Counts all open containers, skipped ones too, from the document itself. A list given as
        // a component's field is at 7: document, objects, object, components, component, fields,
        // list.
        if (++depth_ > SceneFile::kMaxDepth) TooDeep();
        const Frame kind = frames_.back().kind;
        if (kind == Frame::Skip) {
            // Skipped containers are tracked as well, or their end events would pop the frames of
            // the levels around them.
            Push(Frame::Skip);
            return true;
        }
        Json* target = kind == Frame::Value ? Child() : Route(true, object);
        if (!target) return true;
        *target = object ? Json::object() : Json::array();
        values_.push_back(target);
        // One Value frame covers the whole value. For a field [[1]], the outer list pushes the
        // frame and one pointer, and the inner list adds only a second pointer.
        if (kind != Frame::Value) Push(Frame::Value);
        return true;
    }

    bool End() {
        --depth_;
        // Mirror of Start: the Value frame goes only when the outermost container of the value
        // closes. For [[1]], the first end leaves one pointer and keeps the frame; the second
        // empties values_ and drops it.
        if (frames_.back().kind == Frame::Value) {
            values_.pop_back();
            if (values_.empty()) frames_.pop_back();
        } else {
            frames_.pop_back();
        }
        return true;
    }

    // Names the file, object, component and field whose value nests too deep.
    [[noreturn]] void TooDeep() const {
        const std::string what = "nested deeper than " + std::to_string(SceneFile::kMaxDepth) + " levels of lists and objects";
        std::string where = "document";
        std::string field;
        // Walks from the document inwards, so a deeper frame replaces what an outer one set.
        // Entering an object or component clears the field, which belonged to the level above it.
        for (const Level& l : frames_) {
            switch (l.kind) {
                case Frame::Doc:
                    field = l.key;
                    break;
                case Frame::Objects:
                    where = Describe(objects.back(), objects.size() - 1);
                    field.clear();
                    break;
                case Frame::Object:
                case Frame::Component:
                case Frame::Fields:
                    field = l.key;
                    break;
                case Frame::Transform:
                    field = "transform." + l.key;
                    break;
                case Frame::Components: {
                    const auto& list = objects.back().components;
                    where = DescribeComponent(Describe(objects.back(), objects.size() - 1), list.back(), list.size() - 1);
                    field.clear();
                    break;
                }
                case Frame::Top:
                case Frame::Value:
                case Frame::Skip:
                    break;
            }
            // Past this point the frames belong to the inside of one value, and the field that
            // holds it is already known.
            if (l.kind == Frame::Value || l.kind == Frame::Skip) break;
        }
        throw FormatException(file_ + ": " + where + ": " + (field.empty() ? "" : "field '" + field + "': ") + what);
    }

    const std::string& file_;
    std::vector<Level> frames_{{Frame::Top, {}}};
    std::vector<Json*> values_;
    std::string pendingKey_;
    size_t depth_ = 0;
};

// Replays a parsed document as SAX events, without recursion.
void Replay(const Json& root, SceneReader& reader) {
    // An open container and its next unread member. This explicit stack takes the place of call
    // recursion, so the depth of a document doesn't use up the call stack.
    struct Level {
        const Json* value;
        Json::const_iterator next;
    };
    std::vector<Level> stack;
    auto emit = [&](const Json& v) {
        switch (v.type()) {
            case Json::value_t::object:
                reader.start_object(v.size());
                stack.push_back({&v, v.begin()});
                break;
            case Json::value_t::array:
                reader.start_array(v.size());
                stack.push_back({&v, v.begin()});
                break;
            case Json::value_t::boolean:
                reader.boolean(v.get<bool>());
                break;
            case Json::value_t::number_integer:
                reader.number_integer(v.get<Json::number_integer_t>());
                break;
            case Json::value_t::number_unsigned:
                reader.number_unsigned(v.get<Json::number_unsigned_t>());
                break;
            case Json::value_t::number_float:
                reader.number_float(v.get<Json::number_float_t>(), {});
                break;
            case Json::value_t::string: {
                // A copy, because the reader moves from the string it is given and the document is
                // const. Keys are copied below for the same reason.
                std::string s = v.get<std::string>();
                reader.string(s);
                break;
            }
            // Null and the kinds that JSON text can't express all arrive as null.
            default:
                reader.null();
                break;
        }
    };
    // A root that is a scalar produces its one event and leaves the stack empty, so the loop
    // doesn't run.
    emit(root);
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.value->end()) {
            if (level.value->is_object()) reader.end_object();
            else reader.end_array();
            stack.pop_back();
            continue;
        }
        // Refers into the document, not into the stack, so it stays valid when emit adds a level.
        const Json& child = *level.next;
        if (level.value->is_object()) {
            std::string k = level.next.key();
            reader.key(k);
        }
        ++level.next;  // before emit, which may grow the stack
        emit(child);
    }
}

// ---- building: engine objects from the records ----------------------------------------------

class Builder {
public:
    // Serves one build. Records and file name are held by reference and must outlive Run; pending
    // components also point into the records, so the record lists must not change meanwhile.
    Builder(std::vector<ObjectRecord>& records, const std::string& file) : records_(records), file_(file) {}

    // All or nothing: whatever phase fails, the objects made so far are destroyed before the
    // exception goes on to the caller.
    BuiltContent Run() {
        try {
            Build();
        } catch (...) {
            built_.Discard();
            throw;
        }
        return std::move(built_);
    }

private:
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw FormatException(file_ + ": " + where + ": " + what);
    }

    void Build() {
        const size_t n = records_.size();
        // The descriptions are made first because all later phases, FindParents included, put them
        // in their messages.
        entries_.resize(n);
        built_.objects.reserve(n);
        for (size_t i = 0; i < n; ++i) entries_[i].where = Describe(records_[i], i);
        // The hierarchy is checked before anything is made, so a file refused for it costs
        // nothing to undo.
        const std::vector<size_t> topDown = FindParents();
        // 1. Every object, inactive.
        for (size_t i = 0; i < n; ++i) {
            CheckStop(i);
            CreateObject(records_[i], i);
        }
        // 2. Hierarchy, then local poses (local to the parent). Attached from the top down
        // (siblings in file order), so that no object has children yet when it is attached and
        // nothing below it is walked again.
        for (size_t k = 0; k < n; ++k) {
            CheckStop(k);
            SetParent(topDown[k]);
        }
        for (size_t i = 0; i < n; ++i) SetTransform(records_[i], i);
        // 3. Components, so that references can name any of them.
        for (size_t i = 0; i < n; ++i) {
            CheckStop(i);
            AddComponents(records_[i], i);
        }
        // 4. Fields and references.
        for (size_t k = 0; k < pendingComponents_.size(); ++k) {
            CheckStop(k);
            LoadFields(pendingComponents_[k]);
        }
        // Roots of this file in file order, taken once the attach step has set hasParent.
        for (size_t i = 0; i < n; ++i)
            if (!entries_[i].hasParent) built_.roots.push_back(built_.objects[i].object);
    }

    // What the builder knows about an entry besides its record. `parent` is set by FindParents
    // from the file, `hasParent` only when the object has really been attached.
    struct EntryState {
        std::string where;
        bool hasParent = false;
        size_t parent = kNoParent;  // the entry this one sits under
    };
    static constexpr size_t kNoParent = SIZE_MAX;

    // A quit asked for by a signal (SIGTERM, Ctrl+C) ends a long build; what was built goes.
    void CheckStop(size_t i) const {
        // Looks at the signal once per 256 items, starting with item 0, so a phase that calls this
        // checks at least once if it has any items. With 600 objects that is at 0, 256 and 512.
        if (i % 256 == 0 && QuitSignals::Received() != 0)
            throw FormatException(file_ + ": loading stopped: the program was asked to quit");
    }
    // A component whose fields wait for the last phase, when the ids of all objects and components
    // in the file are known.
    struct PendingComponent {
        Component* component;
        ComponentRecord* record;
        size_t object;
        size_t index;
    };

    // Makes the object for one entry, from a prefab or from nothing, and sets all that needs no
    // other entry. The parent, pose and components follow in later phases.
    void CreateObject(const ObjectRecord& e, size_t i) {
        const std::string& where = entries_[i].where;
        if (!e.isObject) Fail(where, "expected a JSON object");
        if (!e.unknown.empty()) Fail(where, "unknown key '" + e.unknown.front() + "'");

        std::string name = "GameObject";
        if (const Json* n = e.keys.Get(kName)) {
            if (!n->is_string()) Fail(where, "field 'name': expected a string");
            name = n->get<std::string>();
        }
        GameObject* go = nullptr;
        // The state the object is to have after Activate, not its state now. It begins as true,
        // and the prefab branch hands it to CloneHierarchy by pointer.
        bool active = true;
        if (const Json* p = e.keys.Get(kPrefab)) {
            if (!p->is_string()) Fail(where, "field 'prefab': expected an asset path");
            Ref<Object> asset;
            try {
                asset = Assets::Load(p->get<std::string>(), &GameObject::StaticType());
            } catch (const Exception& ex) {
                // Thrown again with this entry in front, so an error inside a nested prefab also
                // shows which object asked for it.
                Fail(where, "field 'prefab': " + std::string(ex.what()));
            }
            auto tmpl = asset.As<GameObject>();
            if (!tmpl) Fail(where, "field 'prefab': no prefab '" + p->get<std::string>() + "'");
            CloneContext ctx;
            go = detail::CloneHierarchy(tmpl.get(), ctx, &active);
            // The file's own name wins; without one the object takes the name of the prefab, not
            // the "GameObject" default.
            if (!e.keys.Get(kName)) name = tmpl->name();
            go->set_name(name);
        } else {
            Ref<GameObject> made = GameObject::Create(name);
            go = made.get();
            go->SetActive(false);
        }
        // Recorded before the remaining keys are checked: if one of them is refused, Discard can
        // only destroy objects that are in this list.
        built_.objects.push_back({Ref<GameObject>(go), active});

        // An "active" in the file overrides the state that came with a prefab.
        if (const Json* v = e.keys.Get(kActive)) {
            if (!v->is_boolean()) Fail(where, "field 'active': expected true or false");
            built_.objects.back().active = v->get<bool>();
        }
        if (const Json* v = e.keys.Get(kStatic)) {
            if (!v->is_boolean()) Fail(where, "field 'static': expected true or false");
            go->set_isStatic(v->get<bool>());
        }
        if (const Json* v = e.keys.Get(kTag)) {
            if (!v->is_string()) Fail(where, "field 'tag': expected a string");
            if (!Tags::IsDefined(v->get<std::string>()))
                Fail(where, "field 'tag': tag '" + v->get<std::string>() + "' is not defined (add it to ProjectSettings.json)");
            go->set_tag(v->get<std::string>());
        }
        if (const Json* v = e.keys.Get(kLayer)) {
            // Stays -1 for a value that is neither an integer nor a string, so wrong kinds end in
            // the same range check as bad numbers.
            int layer = -1;
            if (v->is_number_integer()) layer = int(v->get<long long>());
            else if (v->is_string()) layer = Layers::Index(v->get<std::string>());
            if (layer < 0 || layer >= Layers::kCount) Fail(where, "field 'layer': no layer " + detail::Excerpt(*v));
            go->set_layer(layer);
        }
        if (const Json* v = e.keys.Get(kId)) {
            if (!v->is_number_integer()) Fail(where, "field 'id': expected an integer");
            RegisterId(v->get<long long>(), go, where);
        }
    }

    // Objects and components share one set of ids, so a component can't reuse the id of an object.
    // For an entry made from a prefab, the id stands for the root of the clone.
    void RegisterId(long long id, Object* o, const std::string& where) {
        if (!ids_.emplace(id, o).second) Fail(where, "field 'id': id " + std::to_string(id) + " is used twice");
    }

    GameObject* ObjectAt(size_t i) const { return built_.objects[i].object.get(); }

    // Every entry's parent entry, and the hierarchy checked whole: no loop, no deeper than the
    // limit. Each entry is walked up once (a walk stops at an entry already placed), so a file
    // of any shape costs time in proportion to its size. Gives the entries by level, in file
    // order within a level.
    std::vector<size_t> FindParents() {
        const size_t n = records_.size();
        // Objects by id (a repeated id is refused when the objects are made).
        std::unordered_map<long long, size_t> entryOf;
        entryOf.reserve(n);
        // Only the ids of objects are gathered, so a "parent" that names a component's id is
        // refused as unknown.
        for (size_t i = 0; i < n; ++i)
            if (const Json* id = records_[i].keys.Get(kId); id && id->is_number_integer())
                entryOf.emplace(id->get<long long>(), i);
        for (size_t i = 0; i < n; ++i) {
            const Json* p = records_[i].keys.Get(kParent);
            // No "parent" and "parent": null both mean a root.
            if (!p || p->is_null()) continue;
            const std::string& where = entries_[i].where;
            if (!p->is_number_integer()) Fail(where, "field 'parent': expected an object id");
            const auto it = entryOf.find(p->get<long long>());
            if (it == entryOf.end()) Fail(where, "field 'parent': no object with id " + p->dump() + " in this file");
            entries_[i].parent = it->second;
        }
        // Markers kept in `depth` beside real depths, which stay far below them. An entry that is
        // kOnWalk belongs to the walk in progress, since a finished walk has given all its entries
        // a depth.
        constexpr size_t kUnplaced = SIZE_MAX, kOnWalk = SIZE_MAX - 1;
        std::vector<size_t> depth(n, kUnplaced);
        std::vector<size_t> walk;
        for (size_t i = 0; i < n; ++i) {
            size_t at = i;
            // Climbs until it passes a root or meets an entry already seen. If 0 sits under 1 and
            // 1 under the root 2, the walk from 0 collects 0, 1, 2; the later walks from 1 and 2
            // stop at once.
            while (at != kNoParent && depth[at] == kUnplaced) {
                depth[at] = kOnWalk;
                walk.push_back(at);
                at = entries_[at].parent;
            }
            // Meeting an entry of the same walk again means its chain of parents leads back to
            // itself.
            if (at != kNoParent && depth[at] == kOnWalk)
                Fail(entries_[at].where, "field 'parent': the parent chain loops back to this object");
            size_t d = at == kNoParent ? 0 : depth[at] + 1;
            // Goes back from the topmost entry to the starting one, with one more level at each
            // step. In the walk 0, 1, 2 above, entry 2 gets depth 0, entry 1 gets 1 and entry 0
            // gets 2.
            for (size_t k = walk.size(); k-- > 0; ++d) {
                if (d >= SceneFile::kMaxHierarchyDepth)
                    Fail(entries_[walk[k]].where, "field 'parent': objects nest deeper than " +
                                                      std::to_string(SceneFile::kMaxHierarchyDepth) + " levels");
                depth[walk[k]] = d;
            }
            walk.clear();
        }
        // Counting sort by depth. Depths 1, 0, 1, 0 give start positions 0 for level 0 and 2 for
        // level 1, and the order 1, 3, 0, 2. Counts are stored one place up, so the running sum
        // gives where a level begins; the extra element makes room for the deepest level.
        std::vector<size_t> start(SceneFile::kMaxHierarchyDepth + 1, 0);
        for (size_t i = 0; i < n; ++i) ++start[depth[i] + 1];
        for (size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
        std::vector<size_t> order(n);
        for (size_t i = 0; i < n; ++i) order[start[depth[i]]++] = i;
        return order;
    }

    void SetParent(size_t i) {
        // The parent has been attached already, as the entries come by level.
        const size_t parent = entries_[i].parent;
        if (parent == kNoParent) return;
        ObjectAt(i)->transformPtr_()->AttachBuilt_(ObjectAt(parent)->transformPtr_());
        entries_[i].hasParent = true;
    }

    // Applies the pose members that the file gives. One that is left out is not set, so a prefab
    // clone keeps the value it came with.
    void SetTransform(const ObjectRecord& e, size_t i) {
        const std::string& where = entries_[i].where;
        // A filled slot here means that "transform" was something other than an object.
        if (e.keys.Get(kTransform)) Fail(where, "field 'transform': expected an object");
        if (!e.transformObject) return;
        if (!e.transformUnknown.empty())
            Fail(where, "field 'transform." + e.transformUnknown.front() + "': unknown (use position, rotation, scale)");
        Transform* tr = ObjectAt(i)->transformPtr_();
        LoadContext ctx;
        ctx.strict = true;
        for (int k = 0; k < kTransformKeys; ++k) {
            const Json* v = e.transform.Get(k);
            if (!v) continue;
            const std::string key = kTransformKeyNames[k];
            try {
                if (k == kPosition) {
                    Vector3 p;
                    FieldTraits<Vector3>::Load(p, *v, ctx);
                    tr->set_localPosition(p);
                } else if (k == kRotation) {
                    Quaternion q;
                    FieldTraits<Quaternion>::Load(q, *v, ctx);
                    tr->set_localRotation(q);
                } else {
                    Vector3 s;
                    // A plain number scales all axes alike: 2 stands for Vector3::one * 2.
                    if (v->is_number()) s = Vector3::one * v->get<float>();
                    else FieldTraits<Vector3>::Load(s, *v, ctx);
                    tr->set_localScale(s);
                }
            } catch (const detail::FieldError& ex) {
                // ex.path() names the part within the value, so the message points below
                // transform.position and not just at it.
                Fail(where, "field 'transform." + key + "." + ex.path() + "': " + ex.reason());
            } catch (const ArgumentException& ex) {
                Fail(where, "field 'transform." + key + "': " + ex.what());
            }
        }
    }

    // Adds the components in file order and registers their ids, but leaves their field values to
    // LoadFields, since a field may refer to a component that comes later in the file.
    void AddComponents(ObjectRecord& e, size_t i) {
        const std::string& where = entries_[i].where;
        if (e.keys.Get(kComponents)) Fail(where, "field 'components': expected a list");
        GameObject* go = ObjectAt(i);
        for (size_t k = 0; k < e.components.size(); ++k) {
            ComponentRecord& c = e.components[k];
            if (!c.isObject) Fail(where + ", component #" + std::to_string(k), "expected a JSON object");
            const Json* type = c.keys.Get(kType);
            if (!type || !type->is_string())
                Fail(where + ", component #" + std::to_string(k), "field 'type': expected a component type name");
            const std::string& typeName = type->get_ref<const std::string&>();
            // Built on demand, because most uses are in branches that fail.
            auto cwhere = [&] { return where + ", component " + typeName; };
            if (!c.unknown.empty()) Fail(cwhere(), "unknown key '" + c.unknown.front() + "' (fields go under \"fields\")");
            const TypeInfo* info = TypeRegistry::Find(typeName);
            if (!info) Fail(cwhere(), "field 'type': unknown component type '" + typeName + "'");
            if (!info->isComponent) Fail(cwhere(), "field 'type': '" + typeName + "' is not a component type");
            // Checked before the factory, so a Transform in the list gets the hint about
            // "transform" and not a message about the type.
            if (info->IsA(Transform::StaticType()))
                Fail(cwhere(), "field 'type': the Transform is written as the object's \"transform\"");
            if (!info->factory) Fail(cwhere(), "field 'type': '" + typeName + "' is abstract");
            Ref<Component> comp = go->AddComponent(*info);
            if (!comp) Fail(cwhere(), "could not add the component");
            if (const Json* id = c.keys.Get(kComponentId)) {
                if (!id->is_number_integer()) Fail(cwhere(), "field 'id': expected an integer");
                RegisterId(id->get<long long>(), comp.get(), cwhere());
            }
            if (const Json* en = c.keys.Get(kEnabled)) {
                if (!en->is_boolean()) Fail(cwhere(), "field 'enabled': expected true or false");
                // Any "enabled" on a component that isn't a Behaviour is refused, true as well as
                // false.
                if (auto* b = dynamic_cast<Behaviour*>(comp.get())) b->set_enabled(en->get<bool>());
                else Fail(cwhere(), "field 'enabled': '" + typeName + "' can't be switched off");
            }
            if (c.keys.Get(kFields)) Fail(cwhere(), "field 'fields': expected an object of field values");
            // Components without a "fields" object have nothing to load and are not queued.
            if (c.fieldsObject) pendingComponents_.push_back({comp.get(), &c, i, k});
        }
    }

    // The members of a component's "fields" by its Reflect declaration: strict (a member that
    // names no field is an error), values loaded in declaration order, the last of repeated
    // members winning, as in a parsed object.
    void LoadFields(const PendingComponent& pc) {
        Component* c = pc.component;
        const auto& members = pc.record->fields;
        LoadContext ctx;
        ctx.where = file_ + ": " + entries_[pc.object].where + ", component " + c->GetType().name;
        ctx.strict = true;  // a misspelt field, however deep, is an error rather than a default
        // Called back from within a field's Load whenever a value is a reference; `wanted` is the
        // type the field can hold.
        ctx.resolve = [this](const Json& j, const TypeInfo* wanted) { return Resolve(j, wanted); };
        const std::vector<FieldInfo> fields = Reflection::Fields(*c);
        try {
            // All names are checked before the first value is loaded, so a misspelt field is
            // reported ahead of any bad value.
            for (const auto& member : members) {
                const std::string& key = member.first;
                if (detail::IsCommentKey(key)) continue;
                if (std::none_of(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == key; }))
                    throw detail::FieldError(key, c->GetType().name + " has no such field", ctx.where);
            }
            for (const auto& f : fields) {
                // Searching from the back finds the last of repeated members: with "hp" given as 1
                // and then 5, the field is loaded once, with 5.
                auto it = std::find_if(members.rbegin(), members.rend(), [&](const auto& m) { return m.first == f.name; });
                // A field that the file doesn't mention is left as it is.
                if (it == members.rend()) continue;
                detail::LoadStep(f.name, ctx, [&] { f.type->Load(f.ptr, it->second, ctx); });
            }
        } catch (const ArgumentException& ex) {
            // The reflection layer names the field and ctx.where already.
            throw FormatException(ex.what());
        }
    }

    // {"ref": id}, {"ref": id, "component": "Type"}, {"asset": "path"} or a bare id.
    Object* Resolve(const Json& j, const TypeInfo* wanted) {
        const std::string wantedName = wanted ? wanted->name : "Object";
        // An unknown member is an error, so that a misspelt "component" can't quietly yield a
        // different target.
        if (j.is_object())
            for (auto it = j.begin(); it != j.end(); ++it)
                if (!IsComment(it.key()) && it.key() != "ref" && it.key() != "component" && it.key() != "asset")
                    throw ArgumentException("a reference has no member '" + it.key() + "' (use ref, component or asset)");
        // Looked at first, so "asset" wins when a reference has a "ref" too.
        if (j.is_object() && j.contains("asset")) {
            const Json& a = j["asset"];
            if (!a.is_string()) throw ArgumentException("\"asset\" must be a path");
            Ref<Object> asset;
            try {
                asset = Assets::Load(a.get<std::string>(), wanted);
            } catch (const Exception& ex) {
                throw ArgumentException(std::string("asset '") + a.get<std::string>() + "': " + ex.what());
            }
            // A prefab stands for its root's component of the wanted type, as an object of the
            // file does for its own.
            if (!asset && wanted && wanted->isComponent) {
                // Second attempt, made only for a component type: the same path is loaded as a
                // prefab, and its root is asked for the component.
                const Ref<GameObject> root = Assets::Load(a.get<std::string>(), &GameObject::StaticType()).As<GameObject>();
                if (root) asset = root->GetComponent(*wanted);
            }
            if (!asset) throw ArgumentException("no asset '" + a.get<std::string>() + "' of type " + wantedName);
            return asset.get();
        }
        const Json* idJson = &j;
        if (j.is_object()) {
            auto r = j.find("ref");
            if (r == j.end()) throw ArgumentException("a reference is {\"ref\": id} or {\"asset\": \"path\"}, found " + detail::Excerpt(j));
            idJson = &*r;
        }
        if (!idJson->is_number_integer()) throw ArgumentException("a reference id must be an integer, found " + detail::Excerpt(*idJson));
        // Covers this file only. A prefab is built by a Builder with its own table, so ids inside
        // it can't be reached from here and may repeat numbers used here.
        auto it = ids_.find(idJson->get<long long>());
        if (it == ids_.end())
            throw ArgumentException("dangling reference: no object or component with id " + idJson->dump() + " in this file");
        Object* target = it->second;
        if (j.is_object() && j.contains("component")) {
            const Json& cn = j["component"];
            if (!cn.is_string()) throw ArgumentException("\"component\" must be a type name");
            GameObject* go = dynamic_cast<GameObject*>(target);
            // The cast needs no check, since RegisterId is only ever given game objects and
            // components.
            if (!go) go = static_cast<Component*>(target)->owner_();
            Ref<Component> c = go->GetComponent(cn.get<std::string>());
            if (!c) throw ArgumentException("object id " + idJson->dump() + " has no " + cn.get<std::string>());
            target = c.get();
        }
        // Without a wanted type any target will do; a target already of that type is returned
        // before the substitutions below are tried.
        if (!wanted || target->GetType().IsA(*wanted)) return target;
        // An object stands for its component of the wanted type, a component for its object.
        if (auto* go = dynamic_cast<GameObject*>(target)) {
            if (wanted->isComponent)
                if (Ref<Component> c = go->GetComponent(*wanted)) return c.get();
        } else if (auto* comp = dynamic_cast<Component*>(target)) {
            if (wanted == &GameObject::StaticType()) return comp->owner_();
            // Last choice for a component: another component of the wanted type on the same
            // object.
            if (Ref<Component> c = comp->owner_()->GetComponent(*wanted)) return c.get();
        }
        throw ArgumentException("id " + idJson->dump() + " is a " + target->GetType().name + ", not a " + wantedName);
    }


    std::vector<ObjectRecord>& records_;
    const std::string& file_;
    BuiltContent built_;
    std::vector<EntryState> entries_;
    std::vector<PendingComponent> pendingComponents_;
    // Filled by CreateObject and AddComponents, read by Resolve. Complete only after the component
    // phase.
    std::unordered_map<long long, Object*> ids_;
};

// Shared end of Build and BuildText, to be called once the reader has seen the whole document.
// Settings come first, because CreateObject refuses tags and layer names that aren't defined yet.
BuiltContent BuildRead(SceneReader& reader, const std::string& file) {
    ProjectSettings::EnsureApplied();
    if (!reader.docObject) throw FormatException(file + ": document: expected a JSON object with an \"objects\" list");
    if (!reader.objectsList) throw FormatException(file + ": document: expected an \"objects\" list");
    return Builder(reader.objects, file).Run();
}

}  // namespace

// Gives the objects the active state kept for them during the build. Children are set while their
// roots are still waiting, so the flags below a root are final when it is switched on. Entries
// whose pointer is null are skipped.
void BuiltContent::Activate() {
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* go = objects[i].object.get();
        if (go && go->transformPtr_()->parentPtr_()) go->SetActive(objects[i].active);
    }
    // Roots last: each root's activation wakes its whole finished subtree.
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* go = objects[i].object.get();
        if (go && !go->transformPtr_()->parentPtr_()) go->SetActive(objects[i].active);
    }
}

// Works at any stage of a build. Before the attach phase no object has been given a parent and
// they are all destroyed one by one; after it, attached objects are left to go with their root.
// Both lists end up empty, so a second call does nothing.
void BuiltContent::Discard() {
    for (auto& e : objects)
        if (e.object && !e.object->transformPtr_()->parentPtr_()) Object::DestroyImmediate(e.object);
    objects.clear();
    roots.clear();
}

Json SceneFile::Parse(const std::string& text, const std::string& file) {
    try {
        return Json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        // parse_error derives from Json::exception, so this handler has to come first or the byte
        // position would be lost.
        throw FormatException(file + ": bad JSON at byte " + std::to_string(e.byte) + ": " + e.what());
    } catch (const Json::exception& e) {
        // A number too large for a double, among others: the parser gives no byte for these.
        throw FormatException(file + ": bad JSON: " + e.what());
    }
}

// `path` is what gets opened, `displayName` is what messages show. A failed read comes out as
// FormatException, the same type that bad JSON gives.
Json SceneFile::ReadFile(const std::string& path, const std::string& displayName) {
    std::string text;
    try {
        text = File::ReadAllText(path);
    } catch (const Exception& e) {
        throw FormatException(displayName + ": can't read the file: " + e.what());
    }
    return Parse(text, displayName);
}

// Builds from a document already parsed. It is replayed through the same reader as text, so both
// ways obey the same rules. A key repeated in the original text has been merged by the parser
// before this point.
BuiltContent SceneFile::Build(const Json& doc, const std::string& file) {
    FileInProgress building(file);
    SceneReader reader(file);
    Replay(doc, reader);
    return BuildRead(reader, file);
}

BuiltContent SceneFile::BuildText(const std::string& text, const std::string& file) {
    // Declared first and so destroyed last: the file counts as in progress until its objects, with
    // any prefabs they load, are complete.
    FileInProgress building(file);
    SceneReader reader(file);
    // Feeds the reader directly, without a document for the whole file in between. The result can
    // be ignored, because the reader reports errors by throwing.
    Json::sax_parse(text, &reader, Json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
    return BuildRead(reader, file);
}

// Build and activation in one step, for callers that have nothing to do to the objects in between.
BuiltContent SceneFile::Load(const std::string& text, const std::string& file) {
    BuiltContent built = BuildText(text, file);
    built.Activate();
    return built;
}

// ---- project settings ------------------------------------------------------------------

namespace {
std::string appliedFor;  // assets folder whose settings are applied; cleared when the player resets
// The constant exists for its initialiser, which registers the hook during static initialisation.
// After a reset the next EnsureApplied reads the settings again, even for the same folder.
const bool settingsResetHook = [] {
    Runtime::AddStaticHook(FramePhase::Reset, kHookResetAssets, [] { appliedFor.clear(); });
    return true;
}();
}  // namespace

// Runs before each build, so the usual case has to be cheap: one comparison with the folder
// handled last.
void ProjectSettings::EnsureApplied() {
    const std::string dir = Application::dataPath();
    if (appliedFor == dir) return;
    // Set before the file is read, so a missing or broken settings file is dealt with once and not
    // again for each prefab.
    appliedFor = dir;
    const std::string path = Path::Combine(dir, "ProjectSettings.json");
    if (!File::Exists(path)) return;
    try {
        Apply(SceneFile::ReadFile(path, "ProjectSettings.json"), "ProjectSettings.json");
    } catch (const Exception& e) {
        // Bad settings are logged and not thrown, so the scene that triggered the read can still
        // go on to build.
        Debug::LogError(e.what());
    }
}

// Takes the sections in a fixed order: layers get their names before layerCollisions looks layers
// up by name. Absent sections change nothing, and an error in a later section leaves the earlier
// ones applied.
void ProjectSettings::Apply(const Json& s, const std::string& file) {
    if (!s.is_object()) throw FormatException(file + ": expected a JSON object");
    if (auto tags = s.find("tags"); tags != s.end()) {
        if (!tags->is_array()) throw FormatException(file + ": field 'tags': expected a list of names");
        for (const auto& t : *tags) {
            if (!t.is_string()) throw FormatException(file + ": field 'tags': " + t.dump() + " is not a name");
            Tags::AddTag(t.get<std::string>());
        }
    }
    if (auto layers = s.find("layers"); layers != s.end()) {
        if (!layers->is_object()) throw FormatException(file + ": field 'layers': expected {\"8\": \"Name\", ...}");
        for (auto it = layers->begin(); it != layers->end(); ++it) {
            // A key that isn't a number makes stoi throw and leaves -1 here, so it fails the range
            // check like any index below 8.
            int index = -1;
            try {
                index = std::stoi(it.key());
            } catch (...) {
            }
            if (index < 8 || index >= Layers::kCount || !it->is_string())
                throw FormatException(file + ": field 'layers." + it.key() + "': user layers are 8 to 31 with a name");
            Layers::SetName(index, it->get<std::string>());
        }
    }
    if (auto rows = s.find("layerCollisions"); rows != s.end()) {
        const std::string field = file + ": field 'layerCollisions'";
        if (!rows->is_object()) throw FormatException(field + ": expected {\"Layer\": [\"Other layer\", ...]}");
        // A value that isn't a string becomes -1 and is refused together with unknown names;
        // `where` adds the row to the message.
        auto layerOf = [&](const Json& name, const std::string& where) {
            const int layer = name.is_string() ? LayerMask::NameToLayer(name.get<std::string>()) : -1;
            if (layer < 0) throw FormatException(field + where + ": " + name.dump() + " is not a layer's name");
            return layer;
        };
        // Every row is read before the matrix changes, so a broken one changes nothing.
        std::vector<std::pair<int, std::uint32_t>> reach;
        for (auto it = rows->begin(); it != rows->end(); ++it) {
            const int layer = layerOf(Json(it.key()), "");
            if (!it->is_array()) throw FormatException(field + "." + it.key() + ": expected a list of layer names");
            // One bit per layer that this row collides with: a row listing layers 8 and 10 gives
            // 256 + 1024 = 1280.
            std::uint32_t mask = 0;
            for (const Json& other : *it) mask |= 1u << layerOf(other, "." + it.key());
            reach.emplace_back(layer, mask);
        }
        // A row states the full reach of its layer: layers it lists collide, all others are
        // ignored. An empty list gives mask 0 and so ignores every layer. A layer without a row
        // gets no pass of its own.
        for (const auto& [layer, mask] : reach)
            for (int other = 0; other < Layers::kCount; ++other)
                Physics::IgnoreLayerCollision(layer, other, (mask & (1u << other)) == 0);
    }
}

}  // namespace engine
