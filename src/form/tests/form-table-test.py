#!/usr/bin/env python3
"""The control table generator against the window's own form file: it takes the form as it is,
and stops with a message naming the cause for each thing in a form that the Win32 window cannot
show. Each refusal case changes one thing in the real form.

Usage: form-table-test.py FORM-TABLE.py FORM.ui
"""

import os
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

    def test_refuses_what_the_window_cannot_show(self):
        for change, named in REFUSALS:
            with self.subTest(change.__name__):
                result, written, _ = self.generate(change)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(named, result.stderr)
                self.assertFalse(written, "nothing is written for a form that is refused")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
