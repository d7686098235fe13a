#!/usr/bin/env python3
"""Writes the in-game options menu: assets/prefabs/OptionsMenu.prefab.json (the volumes and the
entries of the pages) and its pages, prefabs/OptionsLanguage, OptionsGraphics, OptionsDisplay,
OptionsControls, OptionsRemap and OptionsController, and the entry templates the descriptor-built pages copy
(prefabs/OptionsButtonEntry, OptionsSelectorEntry). Every page is a widget-kit menu panel that
opens as the child of the panel whose entry opened it, and goes back to it on Back, Escape or a
pad's B. Run it again after changing the layout below; the files are written whole."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "prefabs")

PANEL_WIDTH = 520
ROW_WIDTH = 440
# A row is a little lower than the list panels' cell (at most 30, a twentieth of the screen's
# height), so that rows never touch; a label's box is its line's height, so that its text sits in
# the middle of its row.
ROW_HEIGHT = 26
ROW_STEP = 32
LIST_CELL = 30
TEXT_PAD = 2
# A selector's caption runs from the row's left edge to a little before its left arrow.
CAPTION_WIDTH = 228
BACKDROP = [0.07, 0.09, 0.14, 0.96]
BUTTON = [0.23, 0.43, 0.65, 1]
TRACK = [0.16, 0.2, 0.3, 1]
FILL = [0.32, 0.56, 0.82, 1]
ROW = [0.12, 0.15, 0.23, 1]
ARROW = [0.32, 0.56, 0.82, 1]
CYAN = [0.4, 0.9, 1, 1]

# Commands of the entries (MenuCommand).
OPEN_PANEL, BACK = 7, 8


class Prefab:
    def __init__(self, what):
        self.what = what
        self.objects = []
        self.next_id = 1

    def add(self, name, parent=None, components=(), position=None, active=True):
        oid = self.next_id
        self.next_id += 1
        o = {"id": oid, "name": name}
        if parent is not None:
            o["parent"] = parent
        o["layer"] = "UI"
        if not active:
            o["active"] = False
        if position is not None:
            o["transform"] = {"position": [position[0], position[1], 0]}
        o["components"] = list(components)
        self.objects.append(o)
        return oid

    def write(self, name):
        path = os.path.join(ROOT, name + ".prefab.json")
        with open(path, "w", encoding="utf-8") as f:
            f.write("{\n")
            f.write(' "// what": ' + json.dumps(self.what, ensure_ascii=False) + ",\n")
            f.write(' "objects": [\n')
            f.write(",\n".join("  " + json.dumps(o, ensure_ascii=False) for o in self.objects))
            f.write("\n ]\n}\n")


def comp(kind, fields=None, enabled=None):
    c = {"type": kind}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def ref(oid, component=None):
    r = {"ref": oid}
    if component:
        r["component"] = component
    return r


def call(target, component, method):
    return {"target": ref(target, component), "method": method}


def label(text, size=18, colour=(1, 1, 1, 1), depth=3, width=ROW_WIDTH - 20, alignment=1, style=0):
    return [comp("UILabel", {"text": text, "fontSize": size, "color": list(colour), "depth": depth,
                             "width": width, "height": size + TEXT_PAD, "alignment": alignment,
                             "overflowMethod": 1}),
            comp("LocalizedLabel"), comp("LabelFontStyle", {"style": style})]


def panel_root(p, name, page_components, title_key, panel_class="MenuPanel", extra=None, rows=8, side=0):
    """The page's panel: its fade, backdrop, title and entry grid. Returns (root, grid, title).
    `side` widens the backdrop on the right by that much for a column beside the entries (the title
    and the entries move left by half of it, so the whole stays centred)."""
    height = 80 + rows * ROW_STEP
    root = p.add(name, components=[])
    fields = {"commitOnClose": True, "itemRoot": ref(0)}
    if extra:
        fields.update(extra)
    p.objects[-1]["components"] = [
        comp("UIPanel", {"depth": 30, "alpha": 0.0}),
        comp("TweenAlpha", {"from": 0, "to": 1, "duration": 0.15, "ignoreTimeScale": True}, enabled=False),
        comp(panel_class, fields)] + page_components(root)
    p.add("Backdrop", root, [comp("UISprite", {"color": BACKDROP, "depth": 1, "width": PANEL_WIDTH + side,
                                                "height": height})], position=(0, 0))
    top = height / 2
    title = p.add("Title", root, label(title_key, size=26, depth=3, width=PANEL_WIDTH - 40, alignment=2),
                  position=(-side // 2, top - 30))
    # The grid's widget is a row wide: the list panels anchor their rows across it.
    grid = p.add("Entries", root, [comp("UIGrid", {"arrangement": 1, "cellWidth": ROW_WIDTH,
                                                    "cellHeight": ROW_STEP}),
                                    comp("UIWidget", {"width": ROW_WIDTH, "height": 2})], position=(-side // 2, top - 68))
    f = p.objects[0]["components"][2]["fields"]
    f["itemRoot"] = ref(grid)
    return root, grid, title


def localized_labels(p, root):
    """Every localised label of the page, so that the panel relabels them at each show."""
    refs = [ref(o["id"], "LocalizedLabel") for o in p.objects
            if any(c["type"] == "LocalizedLabel" for c in o["components"])]
    p.objects[0]["components"][2]["fields"]["localizedLabels"] = refs


def highlight_frame(p, entry, fields):
    """What a button entry's highlight tints: its label (shadowed while highlighted) and a cyan
    frame round the entry, shown while it is highlighted (the entry's frame tween). Under the
    entry's own sprite (depth 3) the frame shows as its border. Returns the label's parent."""
    visual = p.add("Visual", entry, [])
    glow = p.add("Glow", visual, [comp("UIWidget", {"color": [1, 1, 1, 0], "width": ROW_WIDTH + 6, "height": ROW_HEIGHT + 6}),
                                  comp("TweenAlpha", {"from": 0, "to": 1, "duration": 0.1, "ignoreTimeScale": True},
                                       enabled=False)])
    frame = p.add("Frame", glow, [comp("UISprite", {"color": CYAN, "depth": 2, "width": ROW_WIDTH + 6,
                                                    "height": ROW_HEIGHT + 6})])
    p.objects[[o["id"] for o in p.objects].index(visual)]["components"] = [
        comp("UIButtonColor", {"tweenTarget": ref(frame), "duration": 0.1})]
    fields.update({"visualRoot": ref(visual), "frameTween": ref(glow), "available": True})
    return visual


def button(p, grid, name, text_key, command, child=None):
    fields = {"info": {"command": command, "text": text_key, "textKey": text_key}, "command": command,
              "resizeFrame": False, "keepFont": True}
    if child:
        fields["childPanelPrefab"] = {"asset": "prefabs/" + child}
    entry = p.add(name, grid, [])
    p.objects[-1]["components"] = [
        comp("UISprite", {"color": BUTTON, "depth": 3, "width": ROW_WIDTH, "height": ROW_HEIGHT}),
        comp("ThumbnailWidget", fields), comp("MenuItemSelectable"),
        comp("UIEventTrigger", {"onClick": [call(entry, "MenuItemSelectable", "Select")]})]
    visual = highlight_frame(p, entry, fields)
    text = p.add("Label", visual, label(text_key, depth=4, alignment=2))
    fields["titleLabel"] = ref(text, "UILabel")
    return entry


def slider(p, grid, name, text_key, steps=11):
    entry = p.add(name, grid, [])
    fill = p.add("Fill", entry, [comp("UISprite", {"color": FILL, "depth": 2, "width": ROW_WIDTH, "height": ROW_HEIGHT})])
    # The caption's box ends where the value's begins.
    title = p.add("Caption", entry, label(text_key, width=ROW_WIDTH - 120), position=(-50, 0))
    value = p.add("Value", entry, [comp("UILabel", {"text": "100%", "fontSize": 18, "depth": 3, "width": 80,
                                                    "height": 18 + TEXT_PAD, "alignment": 3, "overflowMethod": 1}),
                                   comp("LabelFontStyle", {"style": 0})], position=(ROW_WIDTH / 2 - 50, 0))
    for o in p.objects[-3:]:
        if o["name"] in ("Caption", "Value"):
            o["components"].append(comp("TweenColor", {"from": [1, 1, 1, 1], "to": list(CYAN), "duration": 0.1,
                                                       "ignoreTimeScale": True}, enabled=False))
    p.objects[-4]["components"] = [
        comp("UISprite", {"color": TRACK, "depth": 1, "width": ROW_WIDTH, "height": ROW_HEIGHT}),
        comp("UISlider", {"foregroundWidget": ref(fill, "UISprite"), "numberOfSteps": steps, "value": 1.0}),
        comp("MenuSliderItem", {"titleLabel": ref(title, "UILabel"), "valueLabel": ref(value, "UILabel"),
                                "slider": ref(entry, "UISlider"), "highlightColour": CYAN,
                                "info": {"command": 30, "order": 1, "text": text_key, "textKey": text_key}}),
        comp("SliderSelectOnTouch"),
        comp("UIEventTrigger", {"onPress": [call(entry, "SliderSelectOnTouch", "Press")]})]
    p.objects[-4]["components"][1]["fields"]["onChange"] = [call(entry, "MenuSliderItem", "OnValueChanged")]
    return entry


def selector_parts(p, entry, values, value_template=None):
    """A selector row's caption, value strip (one value shows) and its two touch step buttons."""
    # The caption's box ends before the left arrow.
    caption = p.add("Caption", entry, label(p.objects[-1]["components"][1]["fields"]["info"]["textKey"],
                                            width=CAPTION_WIDTH), position=(-ROW_WIDTH / 2 + 10 + CAPTION_WIDTH / 2, 0))
    strip = p.add("Values", entry, [comp("UIGrid", {"arrangement": 0, "cellWidth": 140, "cellHeight": ROW_HEIGHT})],
                  position=(ROW_WIDTH / 2 - 100, 0))
    for i, v in enumerate(values):
        key = v[1]
        p.add("Value%d" % i, strip, [comp("UILabel", {"text": key, "fontSize": 18, "depth": 3, "width": 130,
                                                      "height": 18 + TEXT_PAD, "alignment": 2, "overflowMethod": 1,
                                                      "color": [1, 1, 1, 1 if i == 0 else 0]}),
                                     comp("LocalizedLabel"), comp("LabelFontStyle", {"style": 0}),
                                     comp("ValueEntryMarker", {"number": i})])
    arrows = []
    for side, x, mode in (("Left", ROW_WIDTH / 2 - 185, 0), ("Right", ROW_WIDTH / 2 - 15, 1)):
        a = p.add(side, entry, [comp("UISprite", {"color": ARROW, "depth": 2, "width": 22, "height": 22}),
                                comp("OptionStepButton", {"Mode": mode}),
                                comp("UIEventTrigger", {"onClick": [call(0, "OptionStepButton", "Press")]})],
                  position=(x, 0))
        p.objects[-1]["components"][2]["fields"]["onClick"][0]["target"] = ref(a, "OptionStepButton")
        # The arrow's glyph, so that the button says which way it steps.
        p.add(side + " Glyph", a, [comp("UILabel", {"text": "<" if mode == 0 else ">", "fontSize": 16, "depth": 4,
                                                    "width": 20, "height": 16 + TEXT_PAD, "alignment": 2,
                                                    "overflowMethod": 1})])
        arrows.append(a)
    return caption, strip, arrows


def selector(p, grid, name, text_key, values, kind=4):
    """A selector row whose values stand in the file (the page's own list: `values` as (text, key))."""
    entry = p.add(name, grid, [
        comp("UISprite", {"color": ROW, "depth": 1, "width": ROW_WIDTH, "height": ROW_HEIGHT}),
        comp("OptionsMenu", {"info": {"command": 30, "order": 2, "text": text_key, "textKey": text_key,
                                      "optionId": kind},
                             "kind": kind, "values": [{"index": i, "text": v[0], "key": v[1],
                                                       "isOn": (v[2] if len(v) > 2 else (1 if i == 0 else 0))}
                                                      for i, v in enumerate(values)],
                             "highlightColor": CYAN}),
        comp("MenuItemSelectable"),
        comp("UIEventTrigger", {"onClick": [call(0, "MenuItemSelectable", "Select")]})])
    p.objects[-1]["components"][3]["fields"]["onClick"][0]["target"] = ref(entry, "MenuItemSelectable")
    caption, strip, arrows = selector_parts(p, entry, values)
    f = p.objects[[o["id"] for o in p.objects].index(entry)]["components"][1]["fields"]
    f["captionLabel"] = ref(caption, "UILabel")
    f["valueGrid"] = ref(strip, "UIGrid")
    f["arrows"] = [ref(a) for a in arrows]
    return entry


ON_OFF = [("on", "option_on"), ("off", "option_off")]
LEVELS = [("low", "option_low"), ("medium", "option_medium"), ("high", "option_high")]


# The pages the options menu opens, in its order: (entry, page, caption, prefab, the captions of
# the page's rows that its preview lists).
PAGES = [("E Language", "Language", "OPTIONS_LANGUAGE", "OptionsLanguage", []),
         ("F Graphics", "Graphics", "OPTIONS_GRAPHICS", "OptionsGraphics",
          ["OPTIONS_QUALITY", "OPTIONS_DETAIL", "OPTIONS_DETAIL_LEVEL", "OPTIONS_ANTI_ALIASING", "OPTIONS_FINE_DETAIL",
           "OPTIONS_VIGNETTE_BLUR", "OPTIONS_SOFT_DETAIL", "OPTIONS_WIND_PARTICLES", "OPTIONS_TEXTURE_LEVEL"]),
         ("F2 Display", "Display", "OPTIONS_DISPLAY", "OptionsDisplay", ["OPTIONS_DISPLAY_A", "OPTIONS_DISPLAY_B"]),
         ("G Controls", "Controls", "OPTIONS_CONTROLS", "OptionsControls",
          ["OPTIONS_REMAP", "OPTIONS_PLAYER1_DEVICE", "OPTIONS_PLAYER2_DEVICE", "OPTIONS_PLAYERS", "OPTIONS_VIBRATION"]),
         ("H Controller", "Controller", "OPTIONS_CONTROLLER", "OptionsController",
          ["OPTIONS_INVERT_MOVE_X", "OPTIONS_INVERT_MOVE_Y", "OPTIONS_INVERT_LOOK_X", "OPTIONS_INVERT_LOOK_Y",
           "OPTIONS_INVERT_MOUSE_Y", "OPTIONS_SENSITIVITY"])]
PREVIEW_WIDTH = 216
PREVIEW_ROW = 24
# The preview's column inside the options backdrop, right of the entries: the page stays within a
# 4:3 screen's width.
PREVIEW_SIDE = PREVIEW_WIDTH + 14


def page_previews(p, root):
    """Beside the entries, the page of the entry chosen: a child switcher over one preview a page
    (its caption and its rows' captions on a backdrop of their own), all off until a page's entry is
    highlighted."""
    pane = p.add("Page Preview", root, [comp("ChildSwitcher", {"WarnIfMissing": True})],
                 position=(PANEL_WIDTH / 2, 0))
    for _, page, caption, _, rows in PAGES:
        height = 56 + len(rows) * PREVIEW_ROW
        top = 160
        child = p.add(page, pane, [comp("UIWidget", {"width": PREVIEW_WIDTH, "height": height})], active=False)
        box = p.add(page + " Preview Backdrop", child,
                    [comp("UISprite", {"color": [0.11, 0.14, 0.21, 1], "depth": 2, "width": PREVIEW_WIDTH,
                                       "height": height})],
                    position=(0, top - height / 2))
        p.add(page + " Preview Title", box, label(caption, size=20, colour=CYAN, width=PREVIEW_WIDTH - 20, alignment=2),
              position=(0, height / 2 - 24))
        for i, key in enumerate(rows):
            p.add(page + " Preview Row %d" % i, box, label(key, size=15, width=PREVIEW_WIDTH - 30),
                  position=(0, height / 2 - 56 - i * PREVIEW_ROW))
    return pane


def tab(p, entry, pane, page):
    """The entry, highlighted, shows its page's preview (an empty page: none)."""
    for o in p.objects:
        if o["id"] == entry:
            o["components"].append(comp("OptionsPageTab", {"switcher": ref(pane, "ChildSwitcher"), "page": page}))


def options_menu():
    p = Prefab("The in-game options the pause menu's Options entry and the Options tab open (and the title's menu): "
               "the four volumes as slider entries (stepped by the left and right keys and a pad, dragged by mouse "
               "and touch; heard at once, stored when the page closes), the language, graphics, display, controls "
               "and controller pages (beside the entries a child switcher shows the page of the entry chosen), and "
               "Back. Written by scripts/make-options-menu.py.")

    def pages(root):
        return [comp("AudioOptionsPage", {"sliderItem0": 0, "sliderItem1": 1, "sliderItem2": 2, "sliderItem3": 3})]

    root, grid, _ = panel_root(p, "Options", pages, "MENU_OPTIONS", rows=10, side=PREVIEW_SIDE)
    pane = page_previews(p, root)
    for name, key in (("A Music", "OPTIONS_MUSIC"), ("B Effects", "OPTIONS_EFFECTS"), ("C Voices", "OPTIONS_VOICES"),
                      ("D Cinematics", "OPTIONS_CINEMATICS")):
        tab(p, slider(p, grid, name, key), pane, "")
    for name, page, caption, prefab, _ in PAGES:
        tab(p, button(p, grid, name, caption, OPEN_PANEL, prefab), pane, page)
    tab(p, button(p, grid, "I Back", "MENU_BACK", BACK), pane, "")
    localized_labels(p, root)
    p.write("OptionsMenu")


def display_page():
    p = Prefab("The display page of the options: two display options, each stored as soon as it changes; the page "
               "records the resolution the game runs at (it applies none). Written by scripts/make-options-menu.py.")

    def pages(root):
        return [comp("DisplayOptionsPage", {"panel": ref(root, "MenuPanel")})]

    root, grid, _ = panel_root(p, "Display", pages, "OPTIONS_DISPLAY", rows=3)
    selector(p, grid, "A Display Option A", "OPTIONS_DISPLAY_A", ON_OFF)
    selector(p, grid, "B Display Option B", "OPTIONS_DISPLAY_B", ON_OFF)
    button(p, grid, "C Back", "MENU_BACK", BACK)
    localized_labels(p, root)
    p.write("OptionsDisplay")


def graphics_page():
    p = Prefab("The graphics page of the options: the quality preset and its eight settings; low turns the "
               "anti-aliasing, the vignette's blur and the wind's particles off. Stored when the page closes. "
               "Written by scripts/make-options-menu.py.")
    names = [("A Quality", "OPTIONS_QUALITY", [("high", "option_high"), ("low", "option_low"), ("custom", "option_custom")]),
             ("B Detail", "OPTIONS_DETAIL", ON_OFF),
             ("C Detail Level", "OPTIONS_DETAIL_LEVEL", [("high", "option_high"), ("medium", "option_medium"), ("low", "option_low")]),
             ("D Anti-aliasing", "OPTIONS_ANTI_ALIASING", ON_OFF),
             ("E Fine Detail", "OPTIONS_FINE_DETAIL", ON_OFF),
             ("F Vignette Blur", "OPTIONS_VIGNETTE_BLUR", ON_OFF),
             ("G Soft Detail", "OPTIONS_SOFT_DETAIL", ON_OFF),
             ("H Wind Particles", "OPTIONS_WIND_PARTICLES", ON_OFF),
             ("I Texture Level", "OPTIONS_TEXTURE_LEVEL", LEVELS)]
    holder = {}

    def pages(root):
        holder["root"] = root
        rows = ["presetRow", "flag1Row", "level2Row", "antiAliasingRow", "flag4Row", "vignetteBlurRow", "flag6Row",
                "windParticlesRow", "level8Row"]
        fields = {"panel": ref(root, "MenuPanel")}
        fields.update({name: i for i, name in enumerate(rows)})
        return [comp("GraphicsOptionsPage", fields)]

    root, grid, _ = panel_root(p, "Graphics", pages, "OPTIONS_GRAPHICS", rows=10)
    for name, key, values in names:
        selector(p, grid, name, key, values, kind=8 if len(values) == 3 else 4)
    button(p, grid, "J Back", "MENU_BACK", BACK)
    localized_labels(p, root)
    p.write("OptionsGraphics")


def templates():
    p = Prefab("The button entry the descriptor-built option pages copy for each button descriptor. Written by "
               "scripts/make-options-menu.py.")
    fields = {"resizeFrame": False, "keepFont": True}
    entry = p.add("Button Entry", None, [comp("UISprite", {"color": BUTTON, "depth": 3, "width": ROW_WIDTH, "height": ROW_HEIGHT}),
                                         comp("ThumbnailWidget", fields),
                                         comp("MenuItemSelectable"),
                                         comp("UIEventTrigger", {"onClick": [call(1, "MenuItemSelectable", "Select")]})])
    visual = highlight_frame(p, entry, fields)
    text = p.add("Label", visual, label("", depth=4, alignment=2))
    fields["titleLabel"] = ref(text, "UILabel")
    p.write("OptionsButtonEntry")

    p = Prefab("The selector row the descriptor-built option pages copy for each option descriptor: its values "
               "come from the descriptor's kind. Written by scripts/make-options-menu.py.")
    entry = p.add("Selector Entry", None, [
        comp("UISprite", {"color": ROW, "depth": 1, "width": ROW_WIDTH, "height": ROW_HEIGHT}),
        comp("OptionsMenu", {"highlightColor": CYAN, "info": {"textKey": ""}}),
        comp("MenuItemSelectable"),
        comp("UIEventTrigger", {"onClick": [call(1, "MenuItemSelectable", "Select")]})])
    caption, strip, arrows = selector_parts(p, entry, [])
    f = p.objects[0]["components"][1]["fields"]
    del f["info"]
    f["captionLabel"] = ref(caption, "UILabel")
    f["valueGrid"] = ref(strip, "UIGrid")
    f["arrows"] = [ref(a) for a in arrows]
    f["valueEntryPrefab"] = {"asset": "prefabs/OptionsValueEntry"}
    p.write("OptionsSelectorEntry")

    p = Prefab("A value of a descriptor-built selector row: the row gives the entry its own height, and the text, a "
               "line high, stays in its middle. Written by scripts/make-options-menu.py.")
    value = p.add("Value", None, [comp("UIWidget", {"width": 130, "height": ROW_HEIGHT}), comp("ValueEntryMarker")])
    p.add("Value Text", value, [comp("UILabel", {"text": "", "fontSize": 18, "depth": 3, "width": 130, "height": 18 + TEXT_PAD,
                                                 "alignment": 2, "overflowMethod": 1}),
                                comp("LabelFontStyle", {"style": 0})])
    p.write("OptionsValueEntry")


def language_page():
    p = Prefab("The language page of the options: the languages of Data/Languages.json; choosing one relabels "
               "the menus in its words and fonts and stores it, and the page closes. Written by "
               "scripts/make-options-menu.py.")

    def pages(root):
        return [comp("LanguagePage")]

    extra = {"itemPrefab": {"asset": "prefabs/OptionsButtonEntry"},
             "extraReference4": {"asset": "prefabs/OptionsSelectorEntry"},
             "maxItemHeight": LIST_CELL,
             "configuredInfos": [
                 {"command": 30, "order": 2, "text": "OPTIONS_LANGUAGE", "textKey": "OPTIONS_LANGUAGE", "optionId": 6},
                 {"command": BACK, "order": 0, "text": "MENU_BACK", "textKey": "MENU_BACK"}]}
    root, grid, _ = panel_root(p, "Language", pages, "OPTIONS_LANGUAGE", panel_class="MenuListPanel", extra=extra, rows=2)
    p.objects[0]["components"][2]["fields"]["title"] = "OPTIONS_LANGUAGE"
    p.objects[0]["components"][2]["fields"]["titleText"] = "OPTIONS_LANGUAGE"
    localized_labels(p, root)
    p.write("OptionsLanguage")


OFF_ON = [("off", "option_off", 0), ("on", "option_on", 1)]


def controller_page():
    p = Prefab("The controller page of the options: the inversion of the sticks' four axes (a pad) or of the "
               "mouse's vertical look, and the keyboard's sensitivity, for the player whose menu it is; each "
               "switch is stored and reaches play at once. Written by scripts/make-options-menu.py.")

    def pages(root):
        return [comp("ControllerSettingsPage", {"panel": ref(root, "MenuPanel"), "switchItems": [0, 1, 2, 3, 4],
                                                "sensitivityItem": 5})]

    root, grid, _ = panel_root(p, "Controller", pages, "OPTIONS_CONTROLLER", rows=7)
    for name, key in (("A Invert Move X", "OPTIONS_INVERT_MOVE_X"), ("B Invert Move Y", "OPTIONS_INVERT_MOVE_Y"),
                      ("C Invert Look X", "OPTIONS_INVERT_LOOK_X"), ("D Invert Look Y", "OPTIONS_INVERT_LOOK_Y"),
                      ("E Invert Mouse Y", "OPTIONS_INVERT_MOUSE_Y")):
        selector(p, grid, name, key, OFF_ON, kind=4)
    slider(p, grid, "F Sensitivity", "OPTIONS_SENSITIVITY")
    button(p, grid, "G Back", "MENU_BACK", BACK)
    localized_labels(p, root)
    p.write("OptionsController")


REMAP = [("OPTIONS_KEY_UP", 1), ("OPTIONS_KEY_DOWN", 2), ("OPTIONS_KEY_LEFT", 3), ("OPTIONS_KEY_RIGHT", 4),
         ("OPTIONS_KEY_JUMP", 5), ("OPTIONS_KEY_ACTION", 6), ("OPTIONS_KEY_INTERACT", 7), ("OPTIONS_KEY_SWITCH", 8),
         ("OPTIONS_KEY_PAUSE", 9)]


def remap_page():
    p = Prefab("The key remapping page of the options (the keyboard's): one entry a action showing its key; "
               "activated, it waits for the next key, which then serves that action alone. Back keeps the keys "
               "(the user's bindings file, applied at every start); Escape also goes back. Written by "
               "scripts/make-options-menu.py.")

    def pages(root):
        return [comp("ButtonRemapPage", {"panel": ref(root, "MenuPanel")})]

    infos = [{"command": 30, "order": 2, "text": key, "textKey": key, "optionId": 12} for key, _ in REMAP]
    infos.append({"command": BACK, "order": 0, "text": "MENU_BACK", "textKey": "MENU_BACK"})
    extra = {"itemPrefab": {"asset": "prefabs/OptionsButtonEntry"},
             "extraReference4": {"asset": "prefabs/OptionsSelectorEntry"},
             "maxItemHeight": LIST_CELL, "configuredInfos": infos, "title": "OPTIONS_REMAP",
             "titleText": "OPTIONS_REMAP"}
    root, grid, _ = panel_root(p, "Remap", pages, "OPTIONS_REMAP", panel_class="MenuListPanel", extra=extra, rows=10)
    localized_labels(p, root)
    p.write("OptionsRemap")


def controls_page():
    p = Prefab("The controls page of the options: the key remapping page, the devices of players 1 and 2, one or "
               "two players (a second pad joins through it) and the pads' vibration. Written by "
               "scripts/make-options-menu.py.")

    def pages(root):
        return [comp("ControlsPage", {"panel": ref(root, "MenuPanel"), "remapItem": 0, "player1DeviceItem": 1,
                                      "player2DeviceItem": 2, "secondPlayerItem": 3, "vibrationItem": 4}),
                comp("PlayerCountOption", {"panel": ref(root, "MenuPanel"), "optionItem": 3,
                                           "connectPromptPrefab": {"asset": "prefabs/OptionsConnectPrompt"},
                                           "removeConfirmPrefab": {"asset": "prefabs/OptionsConnectPrompt"}})]

    root, grid, _ = panel_root(p, "Controls", pages, "OPTIONS_CONTROLS", rows=6, side=LEGEND_WIDTH)
    button(p, grid, "A Remap", "OPTIONS_REMAP", OPEN_PANEL, "OptionsRemap")
    button(p, grid, "B Player 1 Device", "OPTIONS_PLAYER1_DEVICE", 30)
    button(p, grid, "C Player 2 Device", "OPTIONS_PLAYER2_DEVICE", 30)
    selector(p, grid, "D Players", "OPTIONS_PLAYERS", [("1", "option_one_player", 1), ("2", "option_two_players", 0)], kind=4)
    selector(p, grid, "E Vibration", "OPTIONS_VIBRATION", ON_OFF, kind=4)
    # The touch layout: shown on the touch platforms only (elsewhere the row switches itself off
    # and the selection passes it by).
    layout = selector(p, grid, "F Touch Layout", "OPTIONS_TOUCH_LAYOUT",
                      [("Standard", "option_layout_standard"), ("Compact", "option_layout_compact"),
                       ("Pad", "option_layout_pad")], kind=20)
    p.objects[[o["id"] for o in p.objects].index(layout)]["components"].insert(0, comp("TouchPlatformOnly"))
    p.objects[0]["components"].append(comp("TouchLayoutOption", {"Menu": ref(root, "MenuPanel"),
                                                                 "Option": ref(layout, "OptionsMenu")}))
    button(p, grid, "G Back", "MENU_BACK", BACK)
    legend(p, root)
    localized_labels(p, root)
    p.write("OptionsControls")


LEGEND = [("axis11PositiveLabel", "OPTIONS_KEY_UP", "Up"), ("axis11NegativeLabel", "OPTIONS_KEY_DOWN", "Down"),
          ("axis10NegativeLabel", "OPTIONS_KEY_LEFT", "Left"), ("axis10PositiveLabel", "OPTIONS_KEY_RIGHT", "Right"),
          ("button1Label", "OPTIONS_KEY_JUMP", "Jump"), ("button2Label", "OPTIONS_KEY_ACTION", "Action"),
          ("button3Label", "OPTIONS_KEY_INTERACT", "Interact"), ("button5Label", "OPTIONS_KEY_SWITCH", "Switch"),
          ("button19Label", "OPTIONS_KEY_PAUSE", "Pause"), ("button16Label", "OPTIONS_KEY_SPECIAL", "Special")]


# The legend's column, beside the controls page's entries inside its backdrop: the whole page stays
# within a 4:3 screen's width.
LEGEND_WIDTH = 210
LEGEND_ROW = 26


def legend(p, root):
    """The keys legend beside the page's entries: the keys bound now to ten actions (hidden under a pad)."""
    height = LEGEND_ROW * len(LEGEND) + 4
    box = p.add("Legend", root, [comp("UISprite", {"color": [0.11, 0.14, 0.21, 1], "depth": 2,
                                                   "width": LEGEND_WIDTH - 14, "height": height})],
                position=(PANEL_WIDTH / 2, 0))
    fields = {"panel": ref(root, "MenuPanel"), "picture": ref(box, "UISprite")}
    for i, (field, key, name) in enumerate(LEGEND):
        y = (height - 4 - LEGEND_ROW) / 2 - i * LEGEND_ROW
        p.add(name + " Caption", box, [comp("UILabel", {"text": key, "fontSize": 16, "depth": 3, "width": 104,
                                                        "height": 24, "alignment": 1, "overflowMethod": 1}),
                                       comp("LocalizedLabel"), comp("LabelFontStyle", {"style": 0})],
              position=(-40, y))
        k = p.add(name + " Key", box, [comp("UILabel", {"text": "", "fontSize": 16, "depth": 3, "width": 88,
                                                        "height": 24, "alignment": 3, "overflowMethod": 1,
                                                        "color": list(CYAN)}),
                                       comp("LabelFontStyle", {"style": 0})], position=(46, y))
        fields[field] = ref(k, "UILabel")
    p.objects[0]["components"].append(comp("ButtonPromptLabel", fields))


def connect_prompt():
    p = Prefab("The question the player count asks (connect a second controller; or drop player 2): a small "
               "panel with its title, its text and two answers. Written by scripts/make-options-menu.py.")
    root = p.add("Prompt", components=[
        comp("UIPanel", {"depth": 40, "alpha": 0.0}),
        comp("TweenAlpha", {"from": 0, "to": 1, "duration": 0.15, "ignoreTimeScale": True}, enabled=False),
        comp("MenuPanel", {"itemRoot": ref(0)})])
    p.add("Backdrop", root, [comp("UISprite", {"color": BACKDROP, "depth": 1, "width": 460, "height": 200})])
    title = p.add("Title", root, [comp("UILabel", {"text": "", "fontSize": 22, "depth": 3, "width": 420, "height": 30,
                                                   "alignment": 2, "overflowMethod": 1})], position=(0, 70))
    body = p.add("Body", root, [comp("UILabel", {"text": "", "fontSize": 16, "depth": 3, "width": 420, "height": 60,
                                                 "alignment": 2, "overflowMethod": 1})], position=(0, 20))
    grid = p.add("Answers", root, [comp("UIGrid", {"arrangement": 0, "cellWidth": 200, "cellHeight": ROW_STEP})],
                 position=(-100, -60))
    f = p.objects[0]["components"][2]["fields"]
    f["itemRoot"] = ref(grid)
    f["titleLabel"] = ref(title, "UILabel")
    f["bodyLabel"] = ref(body, "UILabel")
    global ROW_WIDTH
    saved, ROW_WIDTH = ROW_WIDTH, 180
    button(p, grid, "A Yes", "POPUP_OK", 9)
    button(p, grid, "B No", "POPUP_CANCEL", 10)
    ROW_WIDTH = saved
    p.write("OptionsConnectPrompt")


if __name__ == "__main__":
    options_menu()
    graphics_page()
    display_page()
    templates()
    language_page()
    controller_page()
    remap_page()
    controls_page()
    connect_prompt()
