"""The main window's form resource as the tests read it: app/MainFormSource.form in the source
tree, the very file the product's resource script embeds, parsed here on its own so that a check
of the running program does not go through the program's own reading of it."""

import re
from dataclasses import dataclass, field

from .processes import SOURCE_DIR

FORM_PATH = SOURCE_DIR / "app" / "MainFormSource.form"

_OBJECT = re.compile(r"object\s+(\w+)\s*:\s*(\w+)$")
_PROPERTY = re.compile(r"([\w.]+)\s*=\s*(.+)$")


@dataclass
class FormObject:
    name: str
    kind: str
    props: dict = field(default_factory=dict)
    children: list = field(default_factory=list)

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def find(self, name):
        return next(o for o in self.walk() if o.name == name)


def _value(text):
    if text.startswith('"'):
        assert text.endswith('"') and len(text) >= 2, text
        return re.sub(r'\\(["\\n])', lambda m: "\n" if m.group(1) == "n" else m.group(1),
                      text[1:-1])
    if re.fullmatch(r"-?\d+", text):
        return int(text)
    if text in ("True", "False"):
        return text == "True"
    return text  # an identifier


def parse(text):
    stack, root = [], None
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if m := _OBJECT.match(line):
            obj = FormObject(m.group(1), m.group(2))
            if stack:
                stack[-1].children.append(obj)
            else:
                assert root is None, f"line {number}: a second root object"
                root = obj
            stack.append(obj)
        elif line == "end":
            stack.pop()
        elif m := _PROPERTY.match(line):
            stack[-1].props[m.group(1)] = _value(m.group(2).strip())
        else:
            raise ValueError(f"line {number}: {raw!r}")
    assert root is not None and not stack, "unbalanced form text"
    return root


def main_form():
    return parse(FORM_PATH.read_text(encoding="utf-8"))
