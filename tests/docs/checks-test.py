#!/usr/bin/env python3
"""The pages' checks against pages made to be right or wrong: the link check on small pages, each
case with the faults it must report; the button table check on the project's own table and form,
each refusal case changing one thing in them.

Usage: checks-test.py CHECK-LINKS CHECK-BUTTON-TABLE ROOT
"""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK_LINKS, CHECK_BUTTON_TABLE, ROOT = sys.argv[1:4] if len(sys.argv) >= 4 else (None,) * 3
NOTES = "docs/engineering-notes.md"
FORM = "src/form/Unit1.ui"

GUIDE = """# The guide

## Reading a key from a terminal: `tesmarin-read`

## 读狗 and 取消

## Twice

## Twice

```sh
# Not a heading
```
"""

# Each case: a page, with `guide.md` and `picture.png` beside it, and the links the check must
# report, by target.
LINK_CASES = {
    "every kind of good link": (
        "[guide](guide.md), ![picture](picture.png), [the folder](.),"
        " [a site](https://example.org), [mail](mailto:someone@example.org),"
        " [self](#the-page), [`code` text](guide.md#twice)\n"
        "# The page\n",
        [],
    ),
    "anchors as GitHub makes them": (
        "[a](guide.md#reading-a-key-from-a-terminal-tesmarin-read) [b](guide.md#读狗-and-取消)"
        " [c](guide.md#twice-1) [d](guide.md#%E8%AF%BB%E7%8B%97-and-%E5%8F%96%E6%B6%88)\n",
        [],
    ),
    "code holds no links": (
        "`[a](missing.md)`\n\n    [b](missing.md)\n\n```\n[c](missing.md)\n```\n",
        [],
    ),
    "a file that is not there": ("[a](missing.md) and [b](guide.md)\n", ["missing.md"]),
    "an anchor no heading makes": (
        "[a](guide.md#the-guide) [b](guide.md#twice-2) [c](guide.md#reading-a-key)\n",
        ["guide.md#twice-2", "guide.md#reading-a-key"],
    ),
    "a heading in code makes no anchor": (
        "[a](guide.md#not-a-heading)\n",
        ["guide.md#not-a-heading"],
    ),
    "an anchor of the page itself": ("# Here\n[a](#here) [b](#there)\n", ["#there"]),
    "an absolute path": ("[a](/etc/hostname)\n", ["/etc/hostname"]),
    "a path out of the project": ("[a](../outside.md)\n", ["../outside.md"]),
    "an empty target": ("[a]()\n", ["(empty)"]),
}


def run(command):
    return subprocess.run(command, capture_output=True, text=True)


class LinkCheck(unittest.TestCase):
    def test_cases(self):
        for name, (page, expected) in LINK_CASES.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as directory:
                root = os.path.join(directory, "project")
                os.mkdir(root)
                open(os.path.join(directory, "outside.md"), "w").close()
                open(os.path.join(root, "picture.png"), "w").close()
                with open(os.path.join(root, "guide.md"), "w", encoding="utf-8") as file:
                    file.write(GUIDE)
                with open(os.path.join(root, "page.md"), "w", encoding="utf-8") as file:
                    file.write(page)
                # The folder stands for both of its pages; the guide's links are all good.
                result = run([CHECK_LINKS, root, root])
                reported = [line.split(": ")[1] for line in result.stderr.splitlines()]
                self.assertEqual(reported, expected, result.stderr)
                self.assertEqual(result.returncode, 1 if expected else 0, result.stderr)


def swap(text, first, second):
    return text.replace(first, "\0").replace(second, first).replace("\0", second)


# Each case changes the project's table (in the page) or its form, and names a word each report
# must hold.
BUTTON_CASES = {
    "another caption": (
        "page",
        lambda t: t.replace("| 取消 | `BitBtn2`", "| 取 消 | `BitBtn2`"),
        "reads 取消",
    ),
    "handlers swapped": ("page", lambda t: swap(t, "`BitBtn1Click`", "`BitBtn2Click`"), "connects"),
    "a button left out": (
        "page",
        lambda t: "".join(l for l in t.splitlines(True) if not l.startswith("| 退出 |")),
        "BitBtn1 of the form is not in the table",
    ),
    "a button the form lacks": (
        "page",
        lambda t: "".join(
            l + l.replace("BitBtn1`", "BitBtn9`", 1) if l.startswith("| 退出 |") else l
            for l in t.splitlines(True)
        ),
        "no push button BitBtn9",
    ),
    "a file without the handler": (
        "page",
        lambda t: t.replace("`src/qt/window/Unit1.cpp`", "`src/qt/window/Project1.cpp`", 1),
        "does not define",
    ),
    "a file that is not there": (
        "page",
        lambda t: t.replace("`src/win32/window/Unit1.cpp`", "`src/win32/Unit1.cpp`", 1),
        "is no file",
    ),
    "no table": (
        "page",
        lambda t: t.replace("| Caption | Button | Handler |", "| Caption |"),
        "no table",
    ),
    "the form connects another slot": (
        "form",
        lambda t: t.replace("<slot>BitBtn2Click()</slot>", "<slot>FormShow()</slot>"),
        "connects BitBtn2's click to FormShow()",
    ),
    "the form has another caption": (
        "form",
        lambda t: t.replace(">读狗<", ">读卡<"),
        "reads 读卡",
    ),
}


class ButtonTableCheck(unittest.TestCase):
    def read(self, name):
        with open(os.path.join(ROOT, name), encoding="utf-8") as file:
            return file.read()

    def check(self, page, form):
        with tempfile.TemporaryDirectory() as directory:
            paths = []
            for name, text in (("page.md", page), ("form.ui", form)):
                paths.append(os.path.join(directory, name))
                with open(paths[-1], "w", encoding="utf-8") as file:
                    file.write(text)
            return run([CHECK_BUTTON_TABLE, ROOT, *paths])

    def test_the_projects_table_holds(self):
        result = self.check(self.read(NOTES), self.read(FORM))
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_refusals(self):
        for name, (part, change, word) in BUTTON_CASES.items():
            with self.subTest(name):
                page, form = self.read(NOTES), self.read(FORM)
                if part == "page":
                    changed = change(page)
                    self.assertNotEqual(changed, page)
                    result = self.check(changed, form)
                else:
                    changed = change(form)
                    self.assertNotEqual(changed, form)
                    result = self.check(page, changed)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(word, result.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
