#!/usr/bin/env python3
"""Lists the component types and the interface managers' reference fields that no scene or prefab
uses, and fails on one that docs/CONTENT.md does not list with its reason.

A type counts as used when a file under assets/ places it (`{"type": "Name"}` in a components
list), when a cause-and-effect graph places it by its number (`"EffectType": 42` and the other
families, read from the node classes' own id lines), or when a type derived from it is used. A
manager's reference field counts as used when any placement of the manager sets it.

The listed ones live in docs/CONTENT.md under "## What no scene places", one line each:
    - `Name`: reason            (a type)
    - `Manager.field`: reason   (a field)
A line above "### Not placed yet" must give one of the reasons it is left out (only the level
editor, only on another platform, a developer tool with its own entry point, created or set from
code); a line below it names where a player would meet what no content places yet.

The check fails on an unused one not listed, on a listed one that is used (a stale line), on a
line naming nothing there is, on a line listed twice and on a left-out line without a known kind
of reason. For an unlisted type the game's code creates it prints a line to paste.

  scripts/check-content-use.py [--root DIR] [--self-test]
"""

import argparse
import json
import os
import re
import sys

SECTION = "## What no scene places"
NOT_PLACED = "### Not placed yet"
# The reasons a type or field may be left out, as each left-out line's reason begins.
REASON_KINDS = ("only the level editor", "only on ", "a developer tool", "created from code",
                "set from code by ")
FAMILY_KEYS = {"TRIGGER": "TriggerType", "CONDITION": "ConditionType", "EFFECT": "EffectType",
               "VALUE": "ValueType"}
# The folders whose components are the interface's, where the managers live.
INTERFACE_FOLDERS = ("src/game/ui/", "src/game/frontend/")
# The prefab that places the game's services, the interface manager among them.
SERVICES_PREFAB = "assets/prefabs/GameServices.prefab.json"

COMPONENT_RE = re.compile(r"\bENGINE_COMPONENT\(\s*(\w+)\s*,\s*([^)]*?)\s*\)")
NODE_RE = re.compile(r"\bCES2_(TRIGGER|CONDITION|EFFECT|VALUE)_MEMBERS\(\s*(\d+)\s*,")
# The game's ways of creating a component from code: AddComponent<T> and the helpers that add a
# T when there is none; AddComponent by name (a string or a named constant) or by T::StaticType().
TEMPLATE_CREATE_RE = re.compile(
    r"\b(?:AddComponent|GetOrAddComponent|EnsureComponentEnabled|Begin|AddChild|TweenOn)\s*<\s*"
    r"(?:template\s+)?([\w:]+)\s*>\s*\(")
NAMED_CREATE_RE = re.compile(r"\bAddComponent\(\s*(?:\"(\w+)\"|([\w:]+)::StaticType\(\)|(\w+)\s*\))")
STRING_CONSTANT_RE = re.compile(r"\b(k\w+)\s*=\s*\"(\w+)\"")
# A singleton's instance is created on first use when none is placed.
SINGLETON_BASE_RE = re.compile(r"using\s+(\w+)\s*=\s*(?:\w+::)*(?:Persistent)?Singleton<\s*(\w+)\s*>")
INSTANCE_RE = re.compile(r"(?:(?:Persistent)?Singleton<\s*(?:\w+::)*(\w+)\s*>|\b(\w+))::get_Instance\(\)")
REFLECT_RE = re.compile(r"\bvoid\s+(?:(\w+)::)?Reflect\(\s*(?:\w+::)?Reflector\s*&\s*(\w+)\s*\)[^{;]*\{")
CLASS_RE = re.compile(r"\b(?:class|struct)\s+(\w+)\b[^;{]*\{")
FIELD_RE = re.compile(r"\.Field\(\s*\"([^\"]+)\"\s*,\s*([\w.\->]+)\s*[,)]")
SUPER_RE = re.compile(r"\bSuper::Reflect\(")
# A member declaration: a type, then one or more names, each with an optional initialiser.
_INIT = r"(?:\s*(?:=[^;,{}]*|\{[^;{}]*\}))?"
DECLARATION_RE = re.compile(r"(?m)^[ \t]*((?:const\s+)?[\w:]+(?:\s*<[^;(){}]*>)?)\s+(\w+" + _INIT
                            + r"(?:\s*,\s*\w+" + _INIT + r")*)\s*;")
DOC_LINE_RE = re.compile(r"^\s*[-*]\s+`([\w.]+)`\s*:\s*(.*)$")


def short_name(cpp_name):
    """`kits::widgets::UIWidget` and `ZoneCurveBlender<Color>` name UIWidget and ZoneCurveBlender."""
    return cpp_name.split("<", 1)[0].strip().split("::")[-1]


def source_files(root, folders, suffixes=(".h", ".hpp", ".cpp", ".inl")):
    for folder in folders:
        base = os.path.join(root, folder)
        for directory, subdirs, files in os.walk(base):
            subdirs.sort()
            for name in sorted(files):
                if name.endswith(suffixes):
                    path = os.path.join(directory, name)
                    with open(path, encoding="utf-8", errors="replace") as f:
                        yield os.path.relpath(path, root).replace(os.sep, "/"), f.read()


def strip_comments(text):
    """The JSON text with // and /* */ comments outside strings blanked."""
    out, i, n, in_string = [], 0, len(text), False
    while i < n:
        c = text[i]
        if in_string:
            out.append(c)
            if c == "\\" and i + 1 < n:
                out.append(text[i + 1])
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
            out.append(c)
        elif text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
            continue
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
            out.append(" ")
            continue
        else:
            out.append(c)
        i += 1
    return "".join(out)


def strip_cpp_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def matching_brace(text, open_at):
    depth = 0
    for i in range(open_at, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return i
    return len(text)


class Sources:
    """What the C++ sources say: the component types, the graph node numbers, the creators and
    the reflected fields."""

    def __init__(self, root):
        self.types = {}        # name -> (base short name, declaring file)
        self.nodes = {}        # (family key, number) -> class name
        self.creators = {}     # name -> set of files of the game's code that create it
        self.reflect = {}      # class -> list of (field name, member expression), own fields only
        self.calls_super = set()
        self.texts = {}        # file -> text without comments
        self.declarations = None  # member name -> [(header, declared type)], built when first asked
        constants, creations, instances, singletons = {}, [], [], {}
        for path, text in source_files(root, ("src", "app")):
            text = strip_cpp_comments(text)
            self.texts[path] = text
            components = []
            for m in COMPONENT_RE.finditer(text):
                if m.group(1) == "Class":
                    continue
                self.types.setdefault(m.group(1), (short_name(m.group(2)), path))
                components.append((m.start(), m.group(1)))
            for m in NODE_RE.finditer(text):
                owner = [name for at, name in components if at < m.start()]
                if owner:
                    self.nodes[(FAMILY_KEYS[m.group(1)], int(m.group(2)))] = owner[-1]
            for m in STRING_CONSTANT_RE.finditer(text):
                constants[m.group(1)] = m.group(2)
            for m in TEMPLATE_CREATE_RE.finditer(text):
                creations.append((short_name(m.group(1)), path))
            for m in NAMED_CREATE_RE.finditer(text):
                if m.group(1) or m.group(2):
                    creations.append((short_name(m.group(1) or m.group(2)), path))
                else:
                    creations.append(("const:" + m.group(3), path))
            for m in SINGLETON_BASE_RE.finditer(text):
                singletons[m.group(1)] = m.group(2)
            for m in INSTANCE_RE.finditer(text):
                instances.append((m.group(1) or m.group(2), path))
            self._read_reflect(text)
        for name, path in creations:
            if name.startswith("const:"):
                name = constants.get(name[6:], "")
            if name in self.types:
                self.creators.setdefault(name, set()).add(path)
        singleton_types = {n for n, (base, _) in self.types.items() if singletons.get(base) == n}
        for name, path in instances:
            if name in singleton_types:
                self.creators.setdefault(name, set()).add(path)

    def _read_reflect(self, text):
        classes = [(m.start(), matching_brace(text, m.end() - 1), m.group(1)) for m in CLASS_RE.finditer(text)]
        for m in REFLECT_RE.finditer(text):
            owner = m.group(1)
            if not owner:
                inside = [(start, name) for start, end, name in classes if start < m.start() < end]
                if not inside:
                    continue
                owner = max(inside)[1]
            body = text[m.end():matching_brace(text, m.end() - 1)]
            fields = self.reflect.setdefault(owner, [])
            fields.extend((f.group(1), f.group(2)) for f in FIELD_RE.finditer(body))
            if SUPER_RE.search(body):
                self.calls_super.add(owner)

    def bases(self, name):
        """The type's base component types, nearest first."""
        chain, seen = [], {name}
        while name in self.types:
            name = self.types[name][0]
            if name in seen or name not in self.types:
                break
            seen.add(name)
            chain.append(name)
        return chain

    def fields_of(self, name):
        """The reflected fields of the type and of the bases its Reflect reaches."""
        if name not in self.reflect:
            # Without a Reflect of its own a type has its base's fields.
            base = self.bases(name)[:1]
            return self.fields_of(base[0]) if base else []
        fields = list(self.reflect[name])
        if name in self.calls_super:
            for base in self.bases(name)[:1]:
                fields = self.fields_of(base) + fields
        return fields

    def member_type(self, owner, member):
        """The declared type of a reflected member, from the headers of the owner's folder first,
        then from any header; "" when not found."""
        if self.declarations is None:
            self.declarations = {}
            for path, text in self.texts.items():
                if path.endswith((".h", ".hpp")):
                    for m in DECLARATION_RE.finditer(text):
                        for name in re.findall(r"(?:^|,)\s*(\w+)", m.group(2)):
                            self.declarations.setdefault(name, []).append((path, m.group(1)))
        home = os.path.dirname(self.types.get(owner, ("", ""))[1])
        found = self.declarations.get(re.split(r"\.|->", member)[-1], [])
        found = sorted(found, key=lambda d: (os.path.dirname(d[0]) != home, d[0]))
        return found[0][1] if found else ""


def load_content(root):
    """Every JSON file under assets/, read with its comments; a file that does not read is an
    error."""
    files, errors = {}, []
    base = os.path.join(root, "assets")
    for directory, subdirs, names in os.walk(base):
        subdirs.sort()
        for name in sorted(names):
            if not name.endswith(".json"):
                continue
            path = os.path.join(directory, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            try:
                with open(path, encoding="utf-8") as f:
                    files[rel] = json.loads(strip_comments(f.read()))
            except (ValueError, UnicodeDecodeError, RecursionError) as e:
                errors.append(f"{rel}: cannot read it as JSON: {e}")
    return files, errors


def is_comment_key(key):
    return key.startswith("//") or key.startswith("_")


def walk_content(value, visit):
    """Calls visit(node, in_components) for every object of a content file, outside comments;
    iterative, so that a deeply nested file cannot exhaust the stack."""
    stack = [(value, False)]
    while stack:
        value, in_components = stack.pop()
        if isinstance(value, dict):
            visit(value, in_components)
            stack.extend((item, key == "components") for key, item in value.items() if not is_comment_key(key))
        elif isinstance(value, list):
            stack.extend((item, in_components) for item in value)


def is_set(value):
    return value not in (None, "", [], {})


def is_reference_type(type_text):
    return "Ref<" in type_text


class Result:
    def __init__(self):
        self.unused = {}        # name -> declaring file (types and fields)
        self.errors = []        # (kind, name, message)
        self.suggestions = {}   # name -> line to paste
        self.listed = {}        # name -> (reason, not placed yet)
        self.used_nodes = set()


def read_doc(path, result):
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError as e:
        result.errors.append(("doc", path, f"cannot read {path}: {e}"))
        return
    inside, not_placed = False, False
    for number, line in enumerate(lines, 1):
        if line.startswith("## "):
            inside, not_placed = line.strip() == SECTION, False
            continue
        if not inside:
            continue
        if line.startswith("### "):
            not_placed = line.strip() == NOT_PLACED
            continue
        m = DOC_LINE_RE.match(line)
        if not m:
            continue
        name, reason = m.group(1), m.group(2).strip()
        if name in result.listed:
            result.errors.append(("twice", name, f"docs/CONTENT.md:{number}: `{name}` is listed twice"))
            continue
        result.listed[name] = (reason, not_placed)
        if not reason:
            result.errors.append(("reason", name, f"docs/CONTENT.md:{number}: `{name}` has no reason"))
        elif not not_placed and not reason.lower().startswith(REASON_KINDS):
            result.errors.append((
                "reason", name,
                f"docs/CONTENT.md:{number}: `{name}`: the reason is none of the kinds (only the level "
                f"editor / only on <platform> / a developer tool ... / created (or set) from code by ...); "
                f"a behaviour no content places yet goes under \"{NOT_PLACED}\""))


def check(root):
    result = Result()
    sources = Sources(root)
    if not sources.types:
        result.errors.append(("sources", "", f"no component types (ENGINE_COMPONENT) under {root}/src"))
    content, errors = load_content(root)
    result.errors.extend(("content", "", e) for e in errors)

    placed, placements = set(), {}   # placements: type -> list of fields dicts

    def visit(node, in_components):
        type_name = node.get("type")
        if in_components and isinstance(type_name, str):
            placed.add(type_name)
            fields = node.get("fields")
            placements.setdefault(type_name, []).append(fields if isinstance(fields, dict) else {})
        for key in FAMILY_KEYS.values():
            number = node.get(key)
            if isinstance(number, int) and not isinstance(number, bool):
                cls = sources.nodes.get((key, number))
                if cls:
                    placed.add(cls)
                    result.used_nodes.add(cls)

    for path in sorted(content):
        walk_content(content[path], visit)

    used = set()
    for name in placed:
        if name in sources.types:
            used.add(name)
            used.update(sources.bases(name))
    # A base of a type the code creates is in the game through the derived one.
    created = {name: (files, "") for name, files in sources.creators.items()}
    for name, files in sorted(sources.creators.items()):
        for base in sources.bases(name):
            created.setdefault(base, (files, name))

    for name, (_, path) in sources.types.items():
        if name not in used:
            result.unused[name] = path
            if name in created:
                files, derived = created[name]
                via = f" (as `{derived}`)" if derived else ""
                result.suggestions[name] = f"- `{name}`: created from code{via} by {', '.join(sorted(files))}"

    # The interface managers: the interface's components the services prefab places (each of
    # their reference fields), and the others that hold a prefab (their prefab fields).
    services = set()
    walk_content(content.get(SERVICES_PREFAB, {}),
                 lambda node, inside: services.add(node.get("type")) if inside else None)
    for name, (_, path) in sorted(sources.types.items()):
        if not path.startswith(INTERFACE_FOLDERS) or name not in placements:
            continue
        fields = sources.fields_of(name)
        if name not in services:
            fields = [(f, member) for f, member in fields if "prefab" in f.lower()]
        by_member = {}
        for field, member in fields:
            by_member.setdefault(member, []).append(field)
        for member, names in by_member.items():
            if not is_reference_type(sources.member_type(name, member)):
                continue
            if any(is_set(p.get(f)) for p in placements[name] for f in names):
                continue
            for field in names:
                result.unused[f"{name}.{field}"] = path

    read_doc(os.path.join(root, "docs", "CONTENT.md"), result)
    field_names = {f"{n}.{f}" for n in sources.types for f, _ in sources.fields_of(n)}
    for name in sorted(result.unused):
        if name not in result.listed:
            message = (f"`{name}` ({result.unused[name]}) is used by no scene or prefab and is not "
                       f"listed in docs/CONTENT.md under \"{SECTION}\" with its reason")
            result.errors.append(("unlisted", name, message))
    for name in sorted(result.listed):
        if name in result.unused:
            continue
        if name in sources.types or name in field_names:
            what = "a scene or prefab uses it" if name in sources.types else "a placement sets it"
            result.errors.append(("stale", name, f"docs/CONTENT.md lists `{name}`, but {what}: drop the line"))
        else:
            result.errors.append(("unknown", name, f"docs/CONTENT.md lists `{name}`, which is no component "
                                                   f"type or interface manager field"))
    return result


def report(result, out=sys.stdout):
    groups = {}
    for name, path in result.unused.items():
        groups.setdefault(os.path.dirname(path), []).append(name)
    print(f"Used by no scene or prefab ({len(result.unused)}), by folder:", file=out)
    for folder in sorted(groups):
        print(f"{folder}/", file=out)
        for name in sorted(groups[folder]):
            reason, not_placed = result.listed.get(name, ("NOT LISTED", False))
            print(f"  {name}: {'not placed yet: ' if not_placed else ''}{reason}", file=out)
    for _, name, message in result.errors:
        print(f"error: {message}", file=out)
        if name in result.suggestions:
            print(f"  suggested line: {result.suggestions[name]}", file=out)
    waiting = sum(1 for n, (_, np) in result.listed.items() if np and n in result.unused)
    print(f"{waiting} behaviours not placed yet", file=out)


def self_test(script_dir):
    """Runs the check on the small fixture tree, whose content and docs hold one case each."""
    root = os.path.join(script_dir, "..", "tests", "fixtures", "content-use")
    result = check(root)
    errors = {(kind, name) for kind, name, _ in result.errors}
    expect_unused = {"Unlisted", "Listed", "Waiting", "FromCode", "CodeBase", "NoReasonKind", "OtherEffect",
                     "Menu.dialogPrefab", "Menu.confirmPrefab", "Menu.questionPrefab", "SubMenu.confirmPrefab",
                     "SubMenu.questionPrefab"}
    expect_errors = {("unlisted", "Unlisted"), ("unlisted", "FromCode"), ("stale", "Placed"),
                     ("reason", "NoReasonKind"), ("unknown", "Gone"), ("unlisted", "Menu.confirmPrefab"),
                     ("unlisted", "Menu.questionPrefab"), ("unlisted", "SubMenu.confirmPrefab"),
                     ("unlisted", "SubMenu.questionPrefab")}
    failures = []
    for name in ("Placed", "AbstractBase", "MiddleBase", "NumberedEffect", "Menu"):
        if name in result.unused:
            failures.append(f"{name} should count as used")
    if set(result.unused) != expect_unused:
        failures.append(f"unused: {sorted(result.unused)}, expected {sorted(expect_unused)}")
    if errors != expect_errors:
        failures.append(f"errors: {sorted(errors)}, expected {sorted(expect_errors)}")
    if "NumberedEffect" not in result.used_nodes or "OtherEffect" in result.used_nodes:
        failures.append(f"nodes placed by number: {sorted(result.used_nodes)}")
    for name, says in (("FromCode", "created from code by src/Spawner.h"),
                       ("CodeBase", "created from code (as `FromCode`) by src/Spawner.h")):
        if says not in result.suggestions.get(name, ""):
            failures.append(f"suggestion for {name}: {result.suggestions.get(name)!r}")
    for failure in failures:
        print(f"self-test: {failure}")
    if failures:
        report(result)
        return 1
    print("self-test: passed")
    return 0


def main():
    script_dir = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.join(script_dir, ".."), help="the project's folder")
    parser.add_argument("--self-test", action="store_true", help="check the check on its fixture")
    args = parser.parse_args()
    if args.self_test:
        return self_test(script_dir)
    result = check(os.path.abspath(args.root))
    report(result)
    return 1 if result.errors else 0


if __name__ == "__main__":
    sys.exit(main())
