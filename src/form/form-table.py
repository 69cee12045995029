#!/usr/bin/env python3
"""Turns a Qt form file into the control table of the Win32 window.

The form file is the one description of the window on every platform: the Linux window loads it
through Qt, the Windows window is built from the table this writes. Anything in the form file
that the table cannot express stops the build with a message, so the two windows cannot drift
apart unnoticed.

Usage: form-table.py FORM.ui VARIABLE OUT.h OUT.cpp
       form-table.py --words FORM.ui NAMESPACE OUT.h

Beside the table it writes, as uic does for the Linux window, the form's typed control members:
the class Ui::FORMCLASS, which looks each control up by name in the built form.

With --words it writes the form's words instead, for a program that shows the window's record
without the window: each control's container, caption and list items, in UTF-8, in the order the
form declares them, in the namespace NAMESPACE of a header of its own.
"""

import sys
import xml.etree.ElementTree as ET

# Qt class in the form file -> kind of Win32 control.
KINDS = {
    "TPanel": "Panel",
    "QGroupBox": "GroupBox",
    "TGroupBox": "GroupBox",
    "QLabel": "Label",
    "TEdit": "Edit",
    "QPushButton": "Button",
    "QCheckBox": "CheckBox",
    "TComboBox": "ComboBox",
    "TFlatComboBox": "FlatComboBox",
    "TDateTimePicker": "DateTimePicker",
}

# Signal of a connection -> event of the Win32 window.
EVENTS = {
    "clicked()": "Click",
    "changed()": "Change",
    "shown()": "Show",
    "closing(TCloseAction&)": "Close",
    "destroying()": "Destroy",
}

# Kind of Win32 control -> its class in the Win32 toolkit.
CLASSES = {kind: "T" + kind for kind in set(KINDS.values())}

BEVELS = {"TPanel::bvNone": "None", "TPanel::bvLowered": "Lowered", "TPanel::bvRaised": "Raised"}

# Properties that only the Linux window needs, or that the table expresses otherwise.
IGNORED = {"autoDefault", "accessibleName", "buddy", "palette"}

# The form's own properties the Win32 window shows. The icon is the program's resource, made
# from the same picture.
FORM_PROPERTIES = {"geometry", "windowTitle", "windowIcon", "font", "fontHeight", "resizable"}
# Of the form's font, the window takes the face alone; its height is fontHeight.
FONT_PARTS = {"family"}


class FormError(Exception):
    pass


def wide(text):
    """A C++ wide string literal; everything beyond ASCII as universal character names, so the
    generated file reads the same whatever the compiler takes as the source character set."""
    out = []
    for ch in text or "":
        code = ord(ch)
        if ch in '\\"':
            out.append("\\" + ch)
        elif 0x20 <= code < 0x7F:
            out.append(ch)
        elif code > 0xFFFF:
            out.append("\\U%08X" % code)
        else:
            out.append("\\u%04X" % code)
    return 'L"' + "".join(out) + '"'


def narrow(text):
    """A C++ string literal of the UTF-8 bytes of `text`; everything beyond printable ASCII as
    octal escapes, which end after three digits, so that no character after one is taken in."""
    out = []
    for byte in (text or "").encode("utf-8"):
        if chr(byte) in '\\"':
            out.append("\\" + chr(byte))
        elif 0x20 <= byte < 0x7F:
            out.append(chr(byte))
        else:
            out.append("\\%03o" % byte)
    return '"' + "".join(out) + '"'


def properties(widget):
    return {p.get("name"): p[0] for p in widget.findall("property")}


def rect(value):
    return [int(value.find(k).text) for k in ("x", "y", "width", "height")]


def colour(value):
    r, g, b = (int(value.find(k).text) for k in ("red", "green", "blue"))
    return "RGB(%d, %d, %d)" % (r, g, b)


def text_colour(widget):
    """The active WindowText colour of the widget's own palette, or None when it has none."""
    palette = widget.find("property[@name='palette']/palette/active")
    if palette is None:
        return None
    for role in palette.findall("colorrole"):
        if role.get("role") == "WindowText":
            return colour(role.find("brush/color"))
    return None


class Control:
    def __init__(self, widget, parent, inherited_colour):
        self.widget = widget
        self.name = widget.get("name")
        cls = widget.get("class")
        if cls not in KINDS:
            raise FormError("%s: no Win32 control for class %s" % (self.name, cls))
        self.kind = KINDS[cls]
        self.parent = parent
        self.props = properties(widget)
        unknown = set(self.props) - IGNORED - {
            "geometry", "text", "title", "readOnly", "flat", "maxLength", "enabled", "editable",
            "itemHeight", "currentIndex", "date", "Color", "ColorBorder", "bevelOuter",
            "bevelInner", "checked", "visible", "captionColor",
        }
        if unknown:
            raise FormError("%s: properties the Win32 window cannot show: %s"
                            % (self.name, ", ".join(sorted(unknown))))
        if "geometry" not in self.props:
            raise FormError("%s: no geometry" % self.name)
        self.bounds = rect(self.props["geometry"])
        # Palettes are inherited, as in Qt: a group box without its own takes its parent's.
        own = text_colour(widget)
        caption_colour = self.props.get("captionColor")
        # A caption colour stays with the caption; the controls inside keep the text colour.
        self.caption_colour = colour(caption_colour) if caption_colour is not None else None
        self.colour = own if own is not None else inherited_colour
        buddy = widget.find("property[@name='buddy']/cstring")
        self.buddy = buddy.text if buddy is not None else None
        self.items = [i.find("property[@name='text']/string").text for i in widget.findall("item")]
        self.children = []

    def string(self, name):
        value = self.props.get(name)
        return value.text if value is not None else None

    def number(self, name, default):
        value = self.props.get(name)
        return int(value.text) if value is not None else default

    def flag(self, name, default):
        value = self.props.get(name)
        return value.text == "true" if value is not None else default


def collect(widget, parent, inherited_colour, controls):
    for child in widget.findall("widget"):
        control = Control(child, parent, inherited_colour)
        controls.append(control)
        if parent is not None:
            parent.children.append(control)
        collect(child, control, control.colour, controls)


def creation_order(children, tab_index):
    """Win32 walks the tab order, and paints, in the order controls are created. So each
    container's controls are created in their tab order (a container where its first focusable
    control is), and each label right before the field it names: screen readers take the
    control created just before a field as its name."""

    def first_stop(control):
        stops = [tab_index[control.name]] if control.name in tab_index else []
        stops += [first_stop(c) for c in control.children if first_stop(c) is not None]
        return min(stops) if stops else None

    keyed = [c for c in children if c.kind != "Label"]
    placed = sorted(
        keyed,
        key=lambda c: (first_stop(c) is None, first_stop(c) or 0, children.index(c)))
    for label in (c for c in children if c.kind == "Label"):
        field = next((c for c in placed if c.name == label.buddy), None)
        if field is None:
            raise FormError("%s: a label names no field of its container" % label.name)
        placed.insert(placed.index(field), label)
    return placed


def clip_label(label, field):
    """A label that reaches under its field ends at the field's left edge: it is created first,
    so it lies above the field and would otherwise paint over the field's border. Only blank
    caption space lies under the fields."""
    left, top, width, height = label.bounds
    fl, ft, fw, fh = field.bounds
    overlaps = left < fl < left + width and top < ft + fh and ft < top + height
    if overlaps:
        label.bounds = [left, top, fl - left, height]


def emit_control(control, index_of, tab_index, items_name):
    k = control.kind
    fields = [
        ".kind = ControlKind::%s" % k,
        ".name = %s" % wide(control.name),
        ".parent = %d" % (index_of[control.parent.name] if control.parent else -1),
        ".bounds = {%d, %d, %d, %d}" % tuple(control.bounds),
    ]
    caption = control.string("text") or control.string("title")
    if caption:
        fields.append(".caption = %s" % wide(caption))
    if control.buddy:
        fields.append(".labelFor = %s" % wide(control.buddy))
    if control.caption_colour or control.colour:
        fields.append(".textColour = %s" % (control.caption_colour or control.colour))
    if "Color" in control.props:
        fields.append(".backgroundColour = %s" % colour(control.props["Color"]))
    if "ColorBorder" in control.props:
        fields.append(".borderColour = %s" % colour(control.props["ColorBorder"]))
    if control.items:
        fields.append(".items = %s" % items_name)
    if k in ("ComboBox", "FlatComboBox"):
        fields.append(".itemIndex = %d" % control.number("currentIndex", -1))
        fields.append(".itemHeight = %d" % control.number("itemHeight", 0))
        if not control.flag("editable", False):
            raise FormError("%s: only drop-down boxes with an edit field are known" % control.name)
    if "maxLength" in control.props:
        fields.append(".maxLength = %d" % control.number("maxLength", 0))
    if "date" in control.props:
        d = control.props["date"]
        fields.append(".date = CalendarDate{%s, %s, %s}" % tuple(
            d.find(x).text for x in ("year", "month", "day")))
    if k == "Panel":
        # A panel's bevels default as the Linux window's panel defaults them.
        outer = BEVELS[control.string("bevelOuter") or "TPanel::bvRaised"]
        inner = BEVELS[control.string("bevelInner") or "TPanel::bvNone"]
        fields.append(".bevelOuter = Bevel::%s" % outer)
        fields.append(".bevelInner = Bevel::%s" % inner)
    for prop, field, default in (("enabled", "enabled", True), ("visible", "visible", True),
                                 ("readOnly", "readOnly", False), ("checked", "checked", False),
                                 ("flat", "flat", False)):
        value = control.flag(prop, default)
        if value != default:
            fields.append(".%s = %s" % (field, "true" if value else "false"))
    if control.name in tab_index:
        fields.append(".tabStop = true")
    return "    {" + ", ".join(fields) + "},"


def generate(ui_path, variable):
    root = ET.parse(ui_path).getroot()
    form = root.find("widget")
    form_props = properties(form)
    unknown = set(form_props) - FORM_PROPERTIES
    if unknown:
        raise FormError("%s: properties of the form the Win32 window cannot show: %s"
                        % (form.get("name"), ", ".join(sorted(unknown))))
    font = form.find("property[@name='font']/font")
    font_parts = {part.tag for part in font} if font is not None else set()
    if font_parts - FONT_PARTS:
        raise FormError("%s: font settings the Win32 window cannot show: %s"
                        % (form.get("name"), ", ".join(sorted(font_parts - FONT_PARTS))))
    for name in ("geometry", "windowTitle"):
        if name not in form_props:
            raise FormError("%s: no %s" % (form.get("name"), name))
    tab_index = {t.text: i for i, t in enumerate(root.findall("tabstops/tabstop"))}

    controls = []
    collect(form, None, None, controls)
    by_name = {c.name: c for c in controls}
    for name in tab_index:
        if name not in by_name:
            raise FormError("tab stop %s names no control" % name)

    ordered = []

    def place(children):
        for control in creation_order(children, tab_index):
            ordered.append(control)
            place(control.children)

    place([c for c in controls if c.parent is None])
    for label in (c for c in ordered if c.kind == "Label"):
        clip_label(label, by_name[label.buddy])
    index_of = {c.name: i for i, c in enumerate(ordered)}

    connections = []
    for c in root.findall("connections/connection"):
        sender, signal, slot = (c.find(x).text for x in ("sender", "signal", "slot"))
        if signal not in EVENTS:
            raise FormError("%s: the Win32 window raises no %s" % (sender, signal))
        if sender != form.get("name") and sender not in by_name:
            raise FormError("connection from %s, which is no control" % sender)
        connections.append("    {%s, FormEvent::%s, %s}," % (
            wide(sender), EVENTS[signal], wide(slot.split("(")[0])))

    lines = []
    for c in ordered:
        if c.items:
            lines.append("const wchar_t* const %sItems[] = {" % c.name)
            lines += ["    %s," % wide(item) for item in c.items]
            lines.append("};")
    lines.append("const ControlDescription controls[] = {")
    lines += [emit_control(c, index_of, tab_index, c.name + "Items") for c in ordered]
    lines.append("};")
    lines.append("const Connection connections[] = {")
    lines += connections
    lines.append("};")

    geometry = rect(form_props["geometry"])
    family = form.find("property[@name='font']/font/family")
    height = form_props.get("fontHeight")
    if family is None or height is None:
        raise FormError("the form names no font face and height")
    resizable = form_props.get("resizable")
    body = "\n".join(lines)
    # In the order the form declares them, as uic declares the Linux window's.
    members = controls
    # The form file is Qt's and knows no character sets: its text is simplified Chinese, so the
    # window's font asks for the GB2312 character set.
    return members, body, (
        "extern const FormDescription %s = {\n"
        "    .className = %s,\n"
        "    .caption = %s,\n"
        "    .clientWidth = %d,\n"
        "    .clientHeight = %d,\n"
        "    .fontFace = %s,\n"
        "    .fontHeight = %s,\n"
        "    .charset = GB2312_CHARSET,\n"
        "    .resizable = %s,\n"
        "    .controls = controls,\n"
        "    .connections = connections,\n"
        "};\n" % (
            variable, wide(form.get("name")), wide(form_props["windowTitle"].text),
            geometry[2], geometry[3], wide(family.text), height.text,
            "false" if resizable is not None and resizable.text == "false" else "true"))


def words(ui_path, namespace):
    """The header of the form's words: its controls with their containers, captions and items."""
    form = ET.parse(ui_path).getroot().find("widget")
    controls = []
    collect(form, None, None, controls)
    lines = ["namespace %s {" % namespace, "",
             "// A control of the form, with its words in UTF-8.",
             "struct Control", "{",
             "    std::string_view name;",
             "    std::string_view container; // the control it sits in; empty on the form itself",
             "    std::string_view caption;   // its text or title, as the form writes it",
             "    std::span<const std::string_view> items; // the items of its list", "};", ""]
    for c in controls:
        if c.items:
            lines.append("inline constexpr std::string_view %sItems[] = {" % c.name)
            lines += ["    %s," % narrow(item) for item in c.items]
            lines += ["};", ""]
    lines.append("// In the order the form declares them.")
    lines.append("inline constexpr Control controls[] = {")
    for c in controls:
        caption = c.string("text") or c.string("title")
        lines.append("    {%s, %s, %s, %s}," % (
            narrow(c.name), narrow(c.parent.name if c.parent else ""), narrow(caption),
            c.name + "Items" if c.items else "{}"))
    lines += ["};", "", "} // namespace %s" % namespace]
    return ("#pragma once\n\n#include <span>\n#include <string_view>\n\n"
            + "\n".join(lines) + "\n")


def declare_members(form_class, members):
    lines = ["namespace Ui {", "",
             "// The form's controls, each looked up by its name in the form built from the table.",
             "struct %s" % form_class, "{",
             "    explicit %s(const TForm& form);" % form_class, ""]
    lines += ["    %s& %s;" % (CLASSES[c.kind], c.name) for c in members]
    lines += ["};", "", "} // namespace Ui"]
    return "\n".join(lines) + "\n"


def define_members(form_class, members):
    inits = ["%s(form.control<%s>(%s))" % (c.name, CLASSES[c.kind], wide(c.name))
             for c in members]
    return ("Ui::%s::%s(const TForm& form)\n    : %s\n{\n}\n"
            % (form_class, form_class, ",\n      ".join(inits)))


def write(path, text):
    with open(path, "w", encoding="ascii") as out:
        out.write(text)


def notice(ui_path):
    return "// Made from %s at build time; edit the form file, not this.\n" % ui_path.split("/")[-1]


def main(argv):
    if len(argv) == 5 and argv[1] == "--words":
        ui_path, namespace, header_path = argv[2:]
        try:
            header = words(ui_path, namespace)
        except FormError as error:
            sys.exit("%s: %s" % (ui_path, error))
        write(header_path, notice(ui_path) + header)
        return
    if len(argv) != 5:
        sys.exit(__doc__)
    ui_path, variable, header_path, source_path = argv[1:]
    try:
        members, body, form = generate(ui_path, variable)
        root = ET.parse(ui_path).getroot()
        form_class = root.find("class").text
    except FormError as error:
        sys.exit("%s: %s" % (ui_path, error))
    # A class is in the header the form file names for it, which is its unit's and may differ
    # from the class's own name, else in a header named after the class.
    headers = {widget.findtext("class"): widget.findtext("header")
               for widget in root.iterfind("customwidgets/customwidget")}
    includes = "".join('#include "%s"\n' % header
                       for header in sorted({headers.get(name, name + ".h") for name in
                                             {CLASSES[c.kind] for c in members} | {"TForm"}}))
    header = (notice(ui_path) + "#pragma once\n\n#include \"FormDescription.h\"\n%s\n"
              "extern const FormDescription %s;\n\n%s"
              % (includes, variable, declare_members(form_class, members)))
    source = (notice(ui_path) + "#include \"%s\"\n\nnamespace {\n\n%s\n\n} // namespace\n\n%s\n%s"
              % (header_path.split("/")[-1], body, form, define_members(form_class, members)))
    for path, text in ((header_path, header), (source_path, source)):
        write(path, text)


if __name__ == "__main__":
    main(sys.argv)
