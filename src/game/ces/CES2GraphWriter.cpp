/*
 * Turns the object tree around a cause-and-effect system into a JSON document, or into indented
 * text. Writer walks the tree once to give out ids, then emits the objects in that same order,
 * looking references up in the finished id table. While the system's own component is written, its
 * node lists are thinned to the values that differ from a default node. SaveText passes the
 * finished document through TextLayout, which affects key order and line breaks but not values. A
 * Writer serves a single Run, because its order and id tables are filled once and not cleared.
 */
#include "game/ces/CES2GraphWriter.h"

#include <algorithm>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "game/ces/CauseAndEffectSystem.h"

namespace game {

namespace {

// "DemoMover of 'Crate'", "object 'Crate'", "TextAsset 'Intro'".
std::string Describe(const Object& o) {
    if (const auto* c = dynamic_cast<const Component*>(&o)) return c->GetType().name + " of '" + c->gameObject()->name() + "'";
    if (dynamic_cast<const GameObject*>(&o)) return "object '" + o.name() + "'";
    return o.GetType().name + " '" + o.name() + "'";
}

// A stored node record keeps only what differs from its kind's default (the record a load
// starts from), as a hand-written graph does; the id stays for the reader.
template <class T>
void DropDefaults(Json& records) {
    // Anything but an array is left as it is, and so is an entry that is not an object, such as
    // null.
    if (!records.is_array()) return;
    const T fresh;
    const Json defaults = FieldTraits<T>::Save(fresh, SaveContext());
    for (Json& record : records) {
        if (!record.is_object()) continue;
        // The loop runs over the defaults rather than the record, so erasing from the record
        // cannot disturb the iteration. Values are compared in their saved form: a group with
        // ShowFrame false loses that key, one with ShowFrame true keeps it.
        for (auto it = defaults.begin(); it != defaults.end(); ++it) {
            if (it.key() == "Id") continue;
            const auto field = record.find(it.key());
            if (field != record.end() && *field == it.value()) record.erase(field);
        }
        // The members of a compound value are node records of their own, so they are trimmed one
        // level down against a plain value's defaults. This comes after the outer loop, which may
        // already have dropped the whole list, hence the find.
        if constexpr (std::is_same_v<T, CES2CompoundValue>)
            if (const auto members = record.find("Members"); members != record.end()) DropDefaults<CES2Value>(*members);
    }
}

void DropNodeDefaults(Json& fields) {
    DropDefaults<CES2Trigger>(fields["triggers"]);
    DropDefaults<CES2Condition>(fields["conditions"]);
    DropDefaults<CES2Effect>(fields["effects"]);
    DropDefaults<CES2SystemControl>(fields["systemControls"]);
    DropDefaults<CES2Group>(fields["groups"]);
    DropDefaults<CES2Value>(fields["values"]);
    DropDefaults<CES2CompoundValue>(fields["compoundValues"]);
}

// Indented text in the layout of the hand-written files: the keys that say what an entry is
// first, lists of plain values on one line.
class TextLayout {
public:
    static std::string Of(const Json& doc) {
        std::string out;
        Write(doc, 0, out);
        return out + "\n";
    }

private:
    // Plain values, lists of them, and small records of them ({"ref": 7}) go on one line.
    static bool IsFlat(const Json& j) {
        // An array of plain values is flat at any length, but an object with four or more keys is
        // not, even if all its values are plain. Empty arrays and objects count as flat and come
        // out as [] and {}.
        if (!j.is_structured()) return true;
        if (j.is_object() && j.size() > 3) return false;
        for (const Json& e : j)
            if (e.is_structured()) return false;
        return true;
    }
    // Keys found in kFirst come in that order, the rest follow in the container's own order. An
    // object with active, components, id and name is written as id, name, active, components.
    static std::vector<std::string> KeysInOrder(const Json& o) {
        static const char* const kFirst[] = {"type", "id", "name", "tag", "layer", "active", "static", "parent",
                                             "transform", "Id", "Name"};
        std::vector<std::string> keys;
        for (const char* k : kFirst)
            if (o.contains(k)) keys.emplace_back(k);
        for (auto it = o.begin(); it != o.end(); ++it)
            if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) keys.push_back(it.key());
        return keys;
    }
    // Appends one value without indenting its first line or ending its last; the caller has
    // already written the indent or key, and adds the comma and line break afterwards. At depth 1
    // the entries get four spaces and the closing bracket two.
    static void Write(const Json& j, int depth, std::string& out) {
        if (IsFlat(j)) {
            if (j.is_array()) {
                out += "[";
                for (size_t i = 0; i < j.size(); ++i) out += (i > 0 ? ", " : "") + j[i].dump();
                out += "]";
            } else if (j.is_object()) {
                out += "{";
                const std::vector<std::string> keys = KeysInOrder(j);
                // Keys are dumped as JSON strings too, which gives them their quotes and escapes.
                for (size_t i = 0; i < keys.size(); ++i) out += (i > 0 ? ", " : "") + Json(keys[i]).dump() + ": " + j[keys[i]].dump();
                out += "}";
            } else {
                out += j.dump();
            }
            return;
        }
        const std::string inner(static_cast<size_t>(depth + 1) * 2, ' ');
        const std::string outer(static_cast<size_t>(depth) * 2, ' ');
        if (j.is_array()) {
            out += "[\n";
            for (size_t i = 0; i < j.size(); ++i) {
                out += inner;
                Write(j[i], depth + 1, out);
                out += i + 1 < j.size() ? ",\n" : "\n";
            }
            out += outer + "]";
            return;
        }
        out += "{\n";
        const std::vector<std::string> keys = KeysInOrder(j);
        for (size_t i = 0; i < keys.size(); ++i) {
            out += inner + Json(keys[i]).dump() + ": ";
            Write(j[keys[i]], depth + 1, out);
            out += i + 1 < keys.size() ? ",\n" : "\n";
        }
        out += outer + "}";
    }
};

// Keeps only a reference to the outside writer, so that function must outlive the Writer. Save
// creates and uses the Writer within one expression.
class Writer {
public:
    explicit Writer(const CES2GraphWriter::OutsideWriter& outside) : outside_(outside) {}

    Json Run(GameObject* root) {
        // Ids first, so that a reference may name an object written after it.
        Number(root);
        Json objects = Json::array();
        for (GameObject* go : order_) objects.push_back(WriteObject(go, go == root));
        Json doc = Json::object();
        doc["objects"] = std::move(objects);
        return doc;
    }

private:
    // An object is numbered first, then its components, then its children, depth first. A root
    // with two components besides its Transform takes 1, 2 and 3, and its first child takes 4.
    // Transforms get no number because the pose is stored in the object's own entry.
    void Number(GameObject* go) {
        order_.push_back(go);
        ids_[go] = nextId_++;
        for (Component* c : go->components_())
            if (!dynamic_cast<Transform*>(c)) ids_[c] = nextId_++;
        for (Transform* child : go->transformPtr_()->children_()) Number(child->gameObject().get());
    }

    Json WriteObject(GameObject* go, bool isRoot) {
        Json o = Json::object();
        o["id"] = ids_.at(go);
        o["name"] = go->name();
        // Tag, layer and static are written only when they differ from the values tested here; the
        // active flag is written in both states.
        if (go->tag() != "Untagged") o["tag"] = go->tag();
        if (go->layer() != 0) o["layer"] = go->layer();
        o["active"] = go->activeSelf();
        if (go->isStatic()) o["static"] = true;
        // The root may have a parent in its scene, but that parent was never numbered and the
        // lookup with at() would throw. Below the root, each parent is in the table.
        if (!isRoot) o["parent"] = ids_.at(go->transformPtr_()->parentPtr_()->gameObject().get());
        if (Json pose = WritePose(*go->transformPtr_()); !pose.empty()) o["transform"] = std::move(pose);
        Json components = Json::array();
        for (Component* c : go->components_()) {
            if (dynamic_cast<Transform*>(c)) continue;
            Json entry = Json::object();
            entry["type"] = c->GetType().name;
            entry["id"] = ids_.at(c);
            entry["fields"] = WriteFields(*go, *c);
            // Only the system component holds the node lists, so other components keep their full
            // set of fields.
            if (dynamic_cast<CauseAndEffectSystem*>(c)) DropNodeDefaults(entry["fields"]);
            components.push_back(std::move(entry));
        }
        if (!components.empty()) o["components"] = std::move(components);
        return o;
    }

    // Only what differs from the default pose, compared exactly (the vectors' own equality
    // is approximate and would drop a small offset).
    static Json WritePose(const Transform& t) {
        // An empty context is enough, since vectors and quaternions hold no references. A position
        // of (0, 0.000001, 0) is still written, while an untouched pose gives an empty object,
        // which the caller leaves out.
        const SaveContext none;
        const Vector3 p = t.localPosition(), s = t.localScale();
        const Quaternion q = t.localRotation();
        Json pose = Json::object();
        if (p.x != 0.0f || p.y != 0.0f || p.z != 0.0f) pose["position"] = FieldTraits<Vector3>::Save(p, none);
        if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f || q.w != 1.0f) pose["rotation"] = FieldTraits<Quaternion>::Save(q, none);
        if (s.x != 1.0f || s.y != 1.0f || s.z != 1.0f) pose["scale"] = FieldTraits<Vector3>::Save(s, none);
        return pose;
    }

    Json WriteFields(const GameObject& go, Component& c) {
        SaveContext ctx;
        // The order of the tests matters: null is written as null, then the id table is tried, and
        // only a target missing from it reaches the outside writer or the exception. The captured
        // references stay valid because the context is used only during the Save call below.
        ctx.refToJson = [this, &go, &c](const Object* target) -> Json {
            if (!target) return nullptr;
            if (const auto it = ids_.find(target); it != ids_.end()) return Json::object({{"ref", it->second}});
            if (outside_) return outside_(target);
            throw InvalidOperationException("The graph of '" + go.name() + "' cannot be saved: a field of its " +
                                            c.GetType().name + " refers to " + Describe(*target) +
                                            ", which is not under the system's object");
        };
        return Reflection::Save(c, ctx);
    }

    const CES2GraphWriter::OutsideWriter& outside_;
    std::vector<GameObject*> order_;
    std::unordered_map<const Object*, int> ids_;
    int nextId_ = 1;
};

}  // namespace

Json CES2GraphWriter::Save(CauseAndEffectSystem& system, const OutsideWriter& outside) {
    return Writer(outside).Run(system.gameObject().get());
}

std::string CES2GraphWriter::SaveText(CauseAndEffectSystem& system, const OutsideWriter& outside) {
    // The text is laid out from a complete document, so an exception in Save leaves no partial
    // text.
    return TextLayout::Of(Save(system, outside));
}

}  // namespace game
