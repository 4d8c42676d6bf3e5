#!/usr/bin/env python3
"""Writes data/ui/EvacuationScreen.json, the evacuation sorting screen.

The document card and the symptom summary are copied from the inspection page's layout, so
both screens draw a survivor the same way; run this again after changing InspectionPage.json.
Layout in canvas units against 1920 x 1080: a bar along the top (the resident's name and the
paging), the document and the summary down the left edge, the trucks and the finish button
down the right edge, the middle left open for the sorting camera's view of the resident.
"""
import copy
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "data", "ui", "InspectionPage.json")
OUT = os.path.join(ROOT, "data", "ui", "EvacuationScreen.json")

SEATS = 80            # the largest block: every resident may need a seat on one truck
SEAT_COLUMNS = 10
SEAT_CELL = 26
PANEL = "#232820E8"
TEXT = "#E8E4D8"
ACCENT = "#E0C36A"


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot is not None:
        r["pivot"] = list(pivot)
    return r


def node(name, *components, children=None, active=True):
    n = {"name": name, "components": list(components)}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def image(color, raycast=False, sprite=None):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    return c


def text(size, color=TEXT, align=4, bold=False, wrap=True):
    c = {"type": "Text", "text": "", "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False, "wrap": wrap}
    if bold:
        c["fontStyle"] = 1
    return c


def label(key, size=34, color="#FFFFFF"):
    return node("label", rect((0, 0), (1, 1)), text(size, color, 4, True),
                {"type": "LocalizedText", "key": key})


def button(name, r, color, key=None, size=34, children=None):
    kids = ([label(key, size)] if key else []) + (children or [])
    return node(name, r, image(color, True, "RoundedRect"), {"type": "Button"}, children=kids)


def find(o, name):
    if o.get("name") == name:
        return o
    for c in o.get("children", []):
        r = find(c, name)
        if r:
            return r
    return None


def paths(o, prefix, out):
    """Every object's path below `o`, by name."""
    for c in o.get("children", []):
        p = prefix + "/" + c["name"]
        out[c["name"]] = p
        paths(c, p, out)
    return out


def seat_grid(name, pos):
    rows = (SEATS + SEAT_COLUMNS - 1) // SEAT_COLUMNS
    icons = [node("%d" % i, rect((0, 1), (0, 1), (0, 0), (SEAT_CELL - 4, SEAT_CELL - 4)),
                  image("#808080", False, "RoundedRect"), active=False) for i in range(SEATS)]
    grid = {"type": "GridLayoutGroup", "cellSize": [SEAT_CELL - 4, SEAT_CELL - 4],
            "spacing": [4, 4], "constraint": 1, "constraintCount": SEAT_COLUMNS}
    return node(name, rect((0, 1), (0, 1), pos, (SEAT_COLUMNS * SEAT_CELL, rows * SEAT_CELL),
                           (0, 1)), grid, children=icons)


def truck_block(colour_name, colour, y, key):
    """A truck's button (its name and rule) and its seat icons beside it."""
    rule_key = "BASE_EVACUATION_SORT_ANY" if colour_name == "blue" else "RULES_FEMALE_NAME"
    b = button(colour_name + "Button", rect((0, 1), (0, 1), (20, y), (250, 208), (0, 1)), colour,
               children=[
                   node("label", rect((0, 1), (1, 1), (0, -50), (-16, 70)), text(34, "#FFFFFF", 4, True),
                        {"type": "LocalizedText", "key": key}),
                   node("rule", rect((0, 0), (1, 1), (0, -30), (-20, -90)), text(24, "#F0F0F0", 4),
                        {"type": "LocalizedText", "key": rule_key}),
               ])
    return [b, seat_grid(colour_name + "Seats", (286, y))]


def main():
    page = json.load(open(SOURCE))["root"]
    card = copy.deepcopy(find(page, "documentCard"))
    summary = copy.deepcopy(find(page, "summary"))
    card["components"][0] = rect((0, 1), (1, 1), (0, 0), (0, 610), (0.5, 1))
    summary["components"][0] = rect((0, 0), (1, 1), (0, -315), (0, -630))
    summary["components"][1] = image(PANEL)
    # The inspection page's hint to tick the checklist has no place here.
    summary["children"] = [c for c in summary.get("children", []) if c["name"] != "emptyHint"]

    top = node("topBar", rect((0, 1), (1, 1), (0, -60), (0, 120)), image(PANEL), children=[
        node("headerNameText", rect((0, 0), (0.5, 1), (40, 0), (-60, 0), (0, 0.5)),
             text(44, ACCENT, 3, True)),
        button("previousButton", rect((1, 0.5), (1, 0.5), (-520, 0), (150, 96)), "#4A5A3A",
               "EVACUATION_PREVIOUS", 30),
        node("positionText", rect((1, 0.5), (1, 0.5), (-350, 0), (170, 96)), text(44, "#FFFFFF", 4, True)),
        button("nextButton", rect((1, 0.5), (1, 0.5), (-180, 0), (150, 96)), "#4A5A3A",
               "EVACUATION_NEXT", 30),
    ])
    left = node("left", rect((0, 0), (0, 1), (350, -70), (680, -160)), children=[card, summary])
    right_children = [
        node("choiceText", rect((0, 1), (1, 1), (0, -50), (-40, 96)), text(32, "#FFFFFF", 4, True)),
    ]
    right_children += truck_block("blue", "#2F5C9A", -110, "BLUE_TRUCK")
    right_children += truck_block("red", "#9A2F2A", -340, "RED_TRUCK")
    right_children.append(button("finishButton", rect((0.5, 0), (0.5, 0), (0, 70), (420, 110)),
                                 "#5A7A3A", "EVACUATION_FINISH", 36))
    right = node("right", rect((1, 0), (1, 1), (-300, -70), (580, -160)), image(PANEL),
                 children=right_children)

    confirm = node("confirmPanel", rect((0, 0), (1, 1)),
                   {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False},
                   image("#000000A0", True), children=[
        node("box", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (980, 620)), image("#2E3529", True), children=[
            node("truckNameText", rect((0, 1), (1, 1), (0, -50), (-40, 70)), text(48, ACCENT, 4, True)),
            node("truckImage", rect((0.5, 1), (0.5, 1), (0, -180), (320, 160)), image("#FFFFFF")),
            node("ruleText", rect((0, 1), (1, 1), (0, -300), (-60, 56)), text(32, TEXT, 4)),
            node("questionText", rect((0, 1), (1, 1), (0, -380), (-60, 90)), text(36, "#FFFFFF", 4, True)),
            button("confirmButton", rect((0.5, 0), (0.5, 0), (-180, 80), (320, 110)), "#5A7A3A",
                   "EVACUATION_CONFIRM", 36),
            button("cancelButton", rect((0.5, 0), (0.5, 0), (180, 80), (320, 110)), "#7A3A32",
                   "EVACUATION_CANCEL", 36),
        ]),
    ])

    panel = node("panel", rect((0, 0), (1, 1)), {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False},
                 image("#00000000", True), children=[top, left, right, confirm])
    root = {"name": "EvacuationScreen", "components": [{"type": "Canvas", "sortOrder": 14}],
            "children": [panel]}

    p = paths(root, "", {})
    for k in p:
        p[k] = p[k].lstrip("/")
    # the copied card's and summary's own objects keep the inspection page's names
    fields = {"type": "EvacuationScreen", "panel": p["panel"], "headerNameText": p["headerNameText"],
              "positionText": p["positionText"], "nextButton": p["nextButton"],
              "previousButton": p["previousButton"]}
    for f in ("fullNameText", "firstNameText", "lastNameText", "sexText", "ageText", "detailOneText",
              "detailTwoText", "temperatureText", "pulseText", "photoImage", "notInfectorBlock",
              "possibleBlock", "definiteBlock", "notInfectorHeader", "possibleHeader", "definiteHeader"):
        fields[f] = p[f]
    for cat, n in (("notInfector", 8), ("possible", 12), ("definite", 10)):
        fields[cat + "Rows"] = [p["%sBlockRow%d" % (cat, i)] for i in range(n)]
    fields["blueButton"] = p["blueButton"]
    fields["redButton"] = p["redButton"]
    fields["blueSeatIcons"] = ["%s/%d" % (p["blueSeats"], i) for i in range(SEATS)]
    fields["redSeatIcons"] = ["%s/%d" % (p["redSeats"], i) for i in range(SEATS)]
    for f in ("confirmPanel", "truckNameText", "truckImage", "ruleText", "questionText", "choiceText",
              "confirmButton", "cancelButton", "finishButton"):
        fields[f] = p[f]
    root["components"].append(fields)
    with open(OUT, "w") as f:
        json.dump({"root": root}, f, indent=1)
        f.write("\n")
    print("wrote %s" % OUT)


if __name__ == "__main__":
    main()
