// Adopting an existing chain of scene bones as the rope's links: the bone number lists, finding
// the chain by name between its two end bones, and switching the bones between their own
// hierarchy and the rope's.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/physics/Rigidbody.h"
#include "game/level/ropes/ProceduralRope.h"

namespace game {

namespace {
constexpr const char* kListHead = "Entry ";
constexpr const char* kListMiddle = ": ";
constexpr const char* kListClose = ".";

// The casts to unsigned char are needed because isspace is undefined for negative char values.
// Text made only of spaces ends with a equal to b and gives an empty string.
std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// The whole trimmed text must be one number with an optional sign: " +12 " gives 12, while "12a",
// "-" and empty text fail. On failure out keeps its old value.
bool ParseInt(const std::string& text, int& out) {
    const std::string t = Trim(text);
    if (t.empty()) return false;
    size_t i = 0;
    bool negative = false;
    if (t[0] == '-' || t[0] == '+') {
        negative = t[0] == '-';
        i = 1;
    }
    if (i >= t.size()) return false;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
        v = v * 10 + (t[i] - '0');
        // Checking after each digit stops long input before v can overflow, and keeps the result
        // within int. 1000000000 itself still passes.
        if (v > 1000000000LL) return false;
    }
    out = int(negative ? -v : v);
    return true;
}

// Empty parts are kept: "1,,3" gives "1", "" and "3", and empty text gives one empty part. A
// trailing comma in a bone list is therefore reported as an entry that is not a number.
std::vector<std::string> Split(const std::string& s, char c) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(c, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

bool Contains(const std::vector<int>& list, int n) { return std::find(list.begin(), list.end(), n) != list.end(); }

// Splits a name into its prefix and trailing digits; false without trailing digits.
bool SplitNumbered(const std::string& name, std::string& prefix, int& number, int& digits) {
    // "Bone_007" splits into prefix "Bone_", number 7 and 3 digits. The digit count is returned
    // because the number alone loses the leading zeros needed to rebuild the name.
    size_t i = name.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1]))) --i;
    digits = int(name.size() - i);
    // Nine digits reach at most 999999999, which fits an int, so stoi below cannot throw for
    // range.
    if (digits == 0 || digits > 9) return false;
    prefix = name.substr(0, i);
    number = std::stoi(name.substr(i));
    return true;
}

// The width is a minimum: Padded(7, 3) gives "007", and Padded(120, 2) gives "120" uncut.
std::string Padded(int n, int digits) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*d", digits, n);
    return buffer;
}

bool IsChainBone(const std::vector<RopeBone>& chain, const Transform* t) {
    for (const RopeBone& b : chain)
        if (b.bone && b.bone->transformPtr_() == t) return true;
    return false;
}
}  // namespace

// Reads text such as "3, 1-2, 2" into the sorted list 1, 2, 3. Empty text is valid and means no
// bones. After a failure out may hold the entries read so far, so use it only when the result is
// true.
bool ProceduralRope::ParseIndexList(const std::string& text, std::vector<int>& out, std::string& message) {
    out.clear();
    message.clear();
    if (text.empty()) return true;
    const std::vector<std::string> entries = Split(text, ',');
    for (size_t e = 0; e < entries.size(); ++e) {
        const std::string where = kListHead + std::to_string(e + 1) + kListMiddle;
        // The dash is always a range sign here, so "-3" becomes an empty range start and is
        // refused. Numbers that get past this point are zero or more, and the subtraction in the
        // length test cannot overflow.
        const std::vector<std::string> parts = Split(entries[e], '-');
        if (parts.size() == 1) {
            int v = 0;
            if (!ParseInt(parts[0], v)) {
                message = where + "\"" + Trim(parts[0]) + "\" is not a number" + kListClose;
                return false;
            }
            out.push_back(v);
        } else if (parts.size() == 2) {
            int from = 0, to = 0;
            if (!ParseInt(parts[0], from)) {
                message = where + "the range start \"" + Trim(parts[0]) + "\" is not a number" + kListClose;
                return false;
            }
            if (!ParseInt(parts[1], to)) {
                message = where + "the range end \"" + Trim(parts[1]) + "\" is not a number" + kListClose;
                return false;
            }
            if (to < from) {
                message = where + "the range " + std::to_string(from) + " to " + std::to_string(to) + " runs backwards" + kListClose;
                return false;
            }
            // Bounds how much one entry can add to the list. The difference is tested, so 0-100000
            // still passes with its 100001 numbers.
            if (to - from > 100000) {
                message = where + "the range " + std::to_string(from) + " to " + std::to_string(to) + " is too long" + kListClose;
                return false;
            }
            for (int v = from; v <= to; ++v) out.push_back(v);
        } else {
            message = where + "\"" + Trim(entries[e]) + "\" is not a number or a range" + kListClose;
            return false;
        }
    }
    // unique removes only neighbouring duplicates, so the list has to be sorted first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

// Neither end bone may be null; ImportBoneChain checks that before calling. Success does more than
// fill out: the bones have then already been moved to their new parents.
bool ProceduralRope::ResolveBoneChain(const Ref<GameObject>& first, const Ref<GameObject>& last,
                                      const std::vector<int>& staticList, const std::vector<int>& noColliderList,
                                      std::vector<RopeBone>& out, std::string& message) {
    std::string firstPrefix, lastPrefix;
    int a = 0, b = 0, da = 0, db = 0;
    if (!SplitNumbered(first->name(), firstPrefix, a, da)) {
        message = "the first bone's name \"" + first->name() + "\" does not end in a number";
        return false;
    }
    if (!SplitNumbered(last->name(), lastPrefix, b, db)) {
        message = "the last bone's name \"" + last->name() + "\" does not end in a number";
        return false;
    }
    if (firstPrefix != lastPrefix) {
        message = "the bone names start differently (\"" + firstPrefix + "\" and \"" + lastPrefix + "\")";
        return false;
    }
    if (!first->transform()->parent() || !last->transform()->parent()) {
        message = "both end bones need a parent";
        return false;
    }
    // The chain may be numbered from either end, so the bone higher in the hierarchy decides where
    // the search begins. If neither is above the other, the last bone's parent is used.
    const Ref<GameObject> upper = last->transform()->IsChildOf(first->transform()) ? first : last;
    const Ref<GameObject> root = upper->transform()->parent()->gameObject();
    std::string first_message;
    if (BuildBoneChain(root, firstPrefix, a, b, da, db, staticList, noColliderList, out, first_message)) return true;
    const std::string retry = "not found under " + root->name() + " (" + first_message + "), nor from the top: ";
    std::string second;
    // The wider search can follow directly because a failed attempt moves no bone and leaves out
    // empty. The message of the first attempt is kept, so the user sees why both failed.
    if (BuildBoneChain(root->transform()->root()->gameObject(), firstPrefix, a, b, da, db, staticList, noColliderList,
                       out, second))
        return true;
    message = retry + second;
    return false;
}

bool ProceduralRope::BuildBoneChain(const Ref<GameObject>& root, const std::string& prefix, int a, int b, int da,
                                    int db, const std::vector<int>& staticList,
                                    const std::vector<int>& noColliderList, std::vector<RopeBone>& out,
                                    std::string& message) {
    out.clear();
    std::vector<std::pair<std::string, Ref<GameObject>>> names;
    if (!CollectNames(root, root, names, message)) return false;
    auto find = [&](const std::string& n) -> Ref<GameObject> {
        for (const auto& [name, o] : names)
            if (name == n) return o;
        return {};
    };
    // Numbers run downwards when the last bone has the smaller one. With a equal to b the loop
    // adds one bone and ends.
    const int step = b < a ? -1 : 1;
    int n = a, digits = da;
    bool found = db >= da;
    while (found) {
        const Ref<GameObject> o = find(prefix + Padded(n, digits));
        if (!o) {
            // Tries wider zero padding before giving up on a number. From Bone8 to Bone010 the
            // widths go from 1 to 3, so number 9 is looked for as "Bone9", "Bone09" and "Bone009".
            // The width starts again at da for the next bone.
            if (digits < db) {
                ++digits;
                continue;
            }
            found = false;
            break;
        }
        RopeBone bone;
        bone.bone = o;
        bone.priorParent = o->transform()->parent();
        bone.hasCollider = !Contains(noColliderList, n);
        bone.isStatic = Contains(staticList, n);
        bone.priorLayer = o->layer();
        out.push_back(bone);
        n += step;
        if ((step > 0 && n > b) || (step < 0 && n < b)) break;
        digits = da;
    }
    if (!found) {
        message = "bone number " + std::to_string(n) + " was not found under " + root->name();
        out.clear();
        return false;
    }
    // Finds the nearest ancestor outside the chain for each bone. This needs its own pass over the
    // untouched hierarchy, because the next loop changes parents. With Hips > Bone1 > Bone2, both
    // bones get Hips.
    for (RopeBone& bone : out) {
        Ref<Transform> ancestor = bone.bone->transform()->parent();
        while (ancestor && IsChainBone(out, ancestor.get())) ancestor = ancestor->parent();
        bone.builtParent = ancestor ? ancestor : root->transform();
    }
    for (RopeBone& bone : out) {
        const Ref<Transform> t = bone.bone->transform();
        // Read before the SetParent below, which keeps the world pose and may change the local
        // scale to do so.
        bone.priorLocalScale = t->localScale();
        // The bone's pose relative to the ancestor that holds it, measured with a stand-in.
        const Ref<GameObject> probe = GameObject::Create("BonePose");
        probe->transform()->SetPositionAndRotation(t->position(), t->rotation());
        probe->transform()->SetParent(bone.builtParent, true);
        bone.builtLocalPosition = probe->transform()->localPosition();
        bone.builtLocalRotation = probe->transform()->localRotation();
        Object::DestroyImmediate(probe);
        // Static bones stay with the ancestor found above and follow it, while the others become
        // direct children of the rope. ApplyBoneParents must make the same choice.
        t->SetParent(bone.isStatic ? bone.builtParent : transform(), true);
    }
    return true;
}

// Children are visited before their parent, and root itself is included. A repeated name stops the
// search even if it is not a bone of the chain, because lookup by name would be ambiguous. The
// root argument serves only the message.
bool ProceduralRope::CollectNames(const Ref<GameObject>& root, const Ref<GameObject>& o,
                                  std::vector<std::pair<std::string, Ref<GameObject>>>& map, std::string& message) {
    const Ref<Transform> t = o->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (!CollectNames(root, t->GetChild(i)->gameObject(), map, message)) return false;
    for (const auto& entry : map)
        if (entry.first == o->name()) {
            message = "the name \"" + o->name() + "\" is used twice under " + root->name();
            return false;
        }
    map.emplace_back(o->name(), o);
    return true;
}

bool ProceduralRope::ImportBoneChain() {
    if (!firstBone) return Fail("The first bone is missing.");
    if (!lastBone) return Fail("The last bone is missing.");
    std::vector<int> staticList, noCollider;
    std::string message;
    if (!ParseIndexList(staticBones, staticList, message)) return Fail("Static bones: " + message);
    if (!ParseIndexList(bonesWithoutCollider, noCollider, message)) return Fail("Bones without collider: " + message);
    std::vector<RopeBone> chain;
    if (!ResolveBoneChain(firstBone, lastBone, staticList, noCollider, chain, message)) return Fail("Bone chain: " + message);
    // Reached only after every check has passed, so a failed import leaves the previous bones list
    // as it was.
    bones = std::move(chain);
    return true;
}

// Puts the bones back under the parents they had before the import, keeping their world poses.
// Bones that no longer exist are skipped.
void ProceduralRope::RestoreBoneParents() {
    for (const RopeBone& b : bones)
        if (b.bone) b.bone->transform()->SetParent(b.priorParent, true);
}

void ProceduralRope::ApplyBoneParents() {
    for (const RopeBone& b : bones)
        if (b.bone) b.bone->transform()->SetParent(b.isStatic ? b.builtParent : transform(), true);
}

}  // namespace game
