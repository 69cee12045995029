#!/usr/bin/env python3
"""The control table generator against the window's own form file: it takes the form as it is,
and stops with a message naming the cause for each thing in a form that the Win32 window cannot
show. Each refusal case changes one thing in the real form. The form's words, which the command
line labels the record with, say in C++ exactly what the form says.

Usage: form-table-test.py FORM-TABLE.py FORM.ui
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

GENERATOR, FORM = sys.argv[1:3] if len(sys.argv) >= 3 else (None, None)


def add_property(element, name, kind, text):
    prop = ET.SubElement(element, "property", name=name)
    ET.SubElement(prop, kind).text = text


def form_widget(root):
    return root.find("widget")


def control(root, name):
    return root.find(".//widget[@name='%s']" % name)


def form_property_added(root):
    add_property(form_widget(root), "windowOpacity", "double", "0.5")


def form_font_size_added(root):
    ET.SubElement(form_widget(root).find("property[@name='font']/font"), "pointsize").text = "9"


def form_title_removed(root):
    form = form_widget(root)
    form.remove(form.find("property[@name='windowTitle']"))


def control_property_added(root):
    add_property(control(root, "Edit2"), "toolTip", "string", "key number")


def unknown_control_class(root):
    control(root, "Label3").set("class", "QSlider")


def unknown_signal(root):
    root.find("connections/connection/signal").text = "pressed()"


def unknown_tab_stop(root):
    ET.SubElement(root.find("tabstops"), "tabstop").text = "Edit99"


def combo_box_without_edit_field(root):
    editable = control(root, "FlatComboBox1").find("property[@name='editable']/bool")
    editable.text = "false"


# What is changed, and what the message must name.
REFUSALS = [
    (form_property_added, "windowOpacity"),
    (form_font_size_added, "pointsize"),
    (form_title_removed, "windowTitle"),
    (control_property_added, "Edit2: properties the Win32 window cannot show: toolTip"),
    (unknown_control_class, "Label3: no Win32 control for class QSlider"),
    (unknown_signal, "pressed()"),
    (unknown_tab_stop, "Edit99"),
    (combo_box_without_edit_field, "FlatComboBox1"),
]


def cpp_string(literal):
    """The text of a C++ narrow string literal holding UTF-8, as a compiler reads it."""
    body, data, i = literal[1:-1], bytearray(), 0
    while i < len(body):
        if body[i] != "\\":
            data += body[i].encode("ascii")
            i += 1
        elif body[i + 1] in "01234567":
            digits = re.match(r"[0-7]{1,3}", body[i + 1:]).group()
            data.append(int(digits, 8))
            i += 1 + len(digits)
        else:
            data += body[i + 1].encode("ascii")
            i += 2
    return data.decode("utf-8")


LITERAL = r'"(?:[^"\\]|\\.)*"'


def words_of(header):
    """The controls the words header lists, in its order: (name, container, caption, items)."""
    lists = {}
    for name, body in re.findall(r"std::string_view (\w+)Items\[\] = \{(.*?)\};", header, re.S):
        lists[name] = [cpp_string(item) for item in re.findall(LITERAL, body)]
    controls = []
    for row in re.findall(r"^    \{(%s), (%s), (%s), (\w+Items|\{\})\},$" % (LITERAL, LITERAL, LITERAL),
                          header, re.M):
        name, container, caption, items = row
        controls.append((cpp_string(name), cpp_string(container), cpp_string(caption),
                         lists[items[:-len("Items")]] if items != "{}" else []))
    return controls


def words_in_form(root):
    """The same, read from the form file itself, in the order it declares them."""
    controls = []

    def visit(widget, container):
        for child in widget.findall("widget"):
            caption = child.find("property[@name='text']/string")
            if caption is None:
                caption = child.find("property[@name='title']/string")
            items = [i.find("property[@name='text']/string").text for i in child.findall("item")]
            controls.append((child.get("name"), container,
                             caption.text if caption is not None else "", items))
            visit(child, child.get("name"))

    visit(root.find("widget"), "")
    return controls


def caption_with_every_kind_of_character(root):
    caption = control(root, "Label3").find("property[@name='text']/string")
    caption.text = 'a"b\\c 狗1\u3000\U0001F511'


class FormTableTest(unittest.TestCase):
    def generate(self, change=None):
        tree = ET.parse(FORM)
        if change is not None:
            change(tree.getroot())
        with tempfile.TemporaryDirectory() as directory:
            form = os.path.join(directory, "Unit1.ui")
            tree.write(form, encoding="UTF-8", xml_declaration=True)
            header = os.path.join(directory, "Unit1Form.h")
            source = os.path.join(directory, "Unit1Form.cpp")
            result = subprocess.run(
                [sys.executable, GENERATOR, form, "Unit1Form", header, source],
                capture_output=True, text=True)
            written = os.path.exists(header) or os.path.exists(source)
            text = ""
            if os.path.exists(header):
                with open(header, encoding="ascii") as generated:
                    text = generated.read()
        return result, written, text

    def test_the_form_as_it_is_makes_a_table_and_members(self):
        result, written, header = self.generate()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(written)
        # Every control of the form, in the order the form declares them.
        names = [w.get("name") for w in ET.parse(FORM).getroot().iter("widget")][1:]
        members = [line.split("&")[1].strip(" ;") for line in header.splitlines()
                   if line.startswith("    T") and "&" in line]
        self.assertEqual(members, names)

    def words(self, change=None):
        """Runs the generator for the form's words; returns its result, the form it read and the
        header it wrote, None when it wrote none."""
        tree = ET.parse(FORM)
        if change is not None:
            change(tree.getroot())
        with tempfile.TemporaryDirectory() as directory:
            form = os.path.join(directory, "Unit1.ui")
            tree.write(form, encoding="UTF-8", xml_declaration=True)
            header = os.path.join(directory, "Unit1Words.h")
            result = subprocess.run(
                [sys.executable, GENERATOR, "--words", form, "Unit1Words", header],
                capture_output=True, text=True)
            text = None
            if os.path.exists(header):
                with open(header, encoding="ascii") as generated:
                    text = generated.read()
        return result, tree.getroot(), text

    def test_words_say_what_the_form_says_in_its_order(self):
        for change in (None, caption_with_every_kind_of_character):
            with self.subTest(change.__name__ if change else "the form as it is"):
                result, root, header = self.words(change)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn("namespace Unit1Words {", header)
                self.assertEqual(words_of(header), words_in_form(root))

    def test_words_refuse_what_the_table_refuses(self):
        result, _, header = self.words(unknown_control_class)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("Label3: no Win32 control for class QSlider", result.stderr)
        self.assertIsNone(header, "nothing is written for a form that is refused")

    def test_refuses_what_the_window_cannot_show(self):
        for change, named in REFUSALS:
            with self.subTest(change.__name__):
                result, written, _ = self.generate(change)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(named, result.stderr)
                self.assertFalse(written, "nothing is written for a form that is refused")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
