"""The running ocutwin.exe against its form resource, app/MainFormSource.form read from the
source tree: every control's place, size, caption, keyboard order and font; the refresh period
of the running program; what the entry does with the window's start-up state."""

import re
import statistics

import pytest

from ocutwin_e2e import flows, form_text, screen, wintool, xinput
from ocutwin_e2e.processes import wait_until

# What the toolkit adds around a docked tool window's client area: a frame on every side and
# the grip at its left edge, in pixels.
TOOL_FRAME, TOOL_GRIP = 2, 9
WINDOW_CLASS = {"TButton": "Button", "TBitBtn": "Button", "TEdit": "Edit",
                "TDock97": "OcutwinDock97", "TToolWindow97": "OcutwinToolWindow97",
                "TScrollBox": "OcutwinScrollBox", "TImage": "OcutwinImage"}
TAB_STOPS = ("TButton", "TBitBtn", "TEdit")
SHIFTJIS_CHARSET = 128
REFRESH_MS = 100
SW_SHOWNORMAL = 1


def mul_div(value, numerator, denominator):
    """MulDiv: rounded half away from zero."""
    product = value * numerator
    result = (abs(product) + denominator // 2) // denominator
    return result if product >= 0 else -result


@pytest.fixture(scope="module")
def form():
    return form_text.main_form()


def font_height(form):
    return mul_div(form.props["Font.Height"], wintool.screen_dpi(), form.props["PixelsPerInch"])


def layout_scale(form):
    """Positions and sizes follow the height of "0" measured in the form's font at this screen's
    density, over the form's TextHeight."""
    measured = wintool.run("text-extent", form.props["Font.Name"], font_height(form),
                           "--charset", SHIFTJIS_CHARSET)[1][0]["height"]
    designed = form.props["TextHeight"]
    assert measured > 0
    return lambda v: v if measured == designed else mul_div(v, measured, designed)


def control_of(app, obj):
    """The running window that shows this object of the form."""
    cls = WINDOW_CLASS[obj.kind]
    caption = obj.props.get("Caption", obj.props.get("Text")) if obj.kind != "TDock97" else ""
    matches = [c for c in app.controls() if c["class"] == cls
               and (caption is None or obj.kind in ("TScrollBox", "TImage") or c["title"] == caption)]
    assert len(matches) == 1, (obj.name, matches)
    return matches[0]


def in_parent(control):
    """The control's rectangle in its parent's client coordinates: left, top, width, height."""
    origin = wintool.client_origin(control["parent"])
    r = control["rect"]
    return r[0] - origin["x"], r[1] - origin["y"], r[2] - r[0], r[3] - r[1]


def test_controls_stand_where_the_form_resource_puts_them(ocutwin, form):
    s = layout_scale(form)
    assert ocutwin.window()["title"] == form.props["Caption"]
    form_client = wintool.client_origin(ocutwin.hwnd)

    # Buttons and the shift box in the tool window's client area, at the form's own places.
    tool = form.find("ToolWindow971")
    for obj in tool.children:
        c = control_of(ocutwin, obj)
        assert c["title"] == obj.props.get("Caption", obj.props.get("Text")), obj.name
        expected = tuple(s(obj.props[k]) for k in ("Left", "Top", "Width", "Height"))
        assert in_parent(c) == expected, obj.name

    # The tool window: its client size from the form, plus frame and grip, at its dock position.
    t = control_of(ocutwin, tool)
    client_w, client_h = s(tool.props["ClientWidth"]), s(tool.props["ClientHeight"])
    assert in_parent(t) == (s(tool.props["DockPos"]), 0, client_w + 2 * TOOL_FRAME + TOOL_GRIP,
                            client_h + 2 * TOOL_FRAME)
    buttons_parent = control_of(ocutwin, tool.children[0])["parent"]
    inner = wintool.client_origin(buttons_parent)
    assert (inner["x"] - t["rect"][0], inner["y"] - t["rect"][1], inner["width"],
            inner["height"]) == (TOOL_FRAME + TOOL_GRIP, TOOL_FRAME, client_w, client_h)

    # The dock takes the top edge at its tool window's height; the scroll box fills the rest.
    dock_height = client_h + 2 * TOOL_FRAME
    dock = control_of(ocutwin, form.find("Dock971"))
    assert in_parent(dock) == (0, 0, form_client["width"], dock_height)
    assert form.find("ScrollBox1").props["Align"] == "alClient"
    box = control_of(ocutwin, form.find("ScrollBox1"))
    assert in_parent(box) == (0, dock_height, form_client["width"],
                              form_client["height"] - dock_height)
    image = form.find("image")
    assert in_parent(control_of(ocutwin, image)) == (
        s(image.props["Left"]), s(image.props["Top"]), s(image.props["Width"]),
        s(image.props["Height"]))


FONT_PROBE = "0Wi.ｱ漢M3"


def test_the_shift_box_writes_in_the_forms_font(ocutwin, form):
    """Another process can read no font of the program (Wine answers WM_GETFONT across
    processes with 0); the shift box shows its font by where it puts each character of a probe
    text, which must be where the form's font at this density puts them."""
    edit = control_of(ocutwin, form.find("Edit1"))
    placed = wintool.run("edit-advances", edit["hwnd"], FONT_PROBE)[1][0]["x"]
    expected = wintool.run("text-extent", form.props["Font.Name"], font_height(form),
                           "--charset", SHIFTJIS_CHARSET, "--text", FONT_PROBE)[1][0]["ends"]
    assert [x - placed[0] for x in placed[1:]] == expected[:-1], (placed, expected)
    # Not the system's font either: the probe tells the two apart.
    system = wintool.run("text-extent", "System", font_height(form), "--text", FONT_PROBE)
    assert system[1][0]["ends"] != expected
    assert wintool.window(edit["hwnd"])["title"] == form.find("Edit1").props["Text"]


def tab_cycle(obj):
    """The controls Tab visits, in the form's keyboard order: siblings by TabOrder, each
    container's own controls where the container stands."""
    out = []
    for child in sorted(obj.children, key=lambda o: o.props.get("TabOrder", 0)):
        if child.kind in TAB_STOPS:
            out.append(child)
        out.extend(tab_cycle(child))
    return out


def test_tab_and_shift_tab_follow_the_forms_tab_order(ocutwin, form):
    cycle = [control_of(ocutwin, o)["hwnd"] for o in tab_cycle(form)]
    assert len(cycle) == 4, "Start, Stop, Quit and the shift box"
    wintool.foreground(ocutwin.hwnd)

    def focus():
        return wintool.run("focus", ocutwin.hwnd)[1][0]["focus"]

    assert wait_until(lambda: focus() == cycle[0], 5.0, what="the focus on the first control")
    for keys, order in (("Tab", cycle[1:] + cycle[:1]), ("shift+Tab", cycle[-1::-1])):
        for expected in order:
            xinput.key(keys)
            wait_until(lambda: focus() == expected, 5.0,
                       what=f"{keys} to {expected} (visited in form order: {cycle})")


def test_a_plain_start_shows_the_window_normal_and_centred_never_at_the_resources_place(
        start_ocutwin, form):
    """The form's start-up state: Position poScreenCenter, no window state of its own, its
    designed rectangle replaced by 330 x 90 before the first showing."""
    assert form.props["Position"] == "poScreenCenter" and "WindowState" not in form.props
    app = start_ocutwin(env={"WINEDEBUG": "trace+win"})
    window = app.window()
    assert window["visible"] and not window["iconic"] and not window["zoomed"]
    width, height = wintool.screen_size()
    dpi = wintool.screen_dpi()
    w, h = mul_div(330, dpi, 96), mul_div(90, dpi, 96)
    left, top = max(0, (width - w) // 2), max(0, (height - h) // 2)
    assert tuple(window["rect"]) == (left, top, left + w, top + h)
    assert app.first_top_level_show() == (app.hwnd, SW_SHOWNORMAL)
    # Made at the form's own rectangle, but first seen centred at its first size.
    assert app.rect_at_first_show() == (left, top, w, h)


BLIT = re.compile(r"^(\d+\.\d+):[0-9a-f]+:trace:bitblt:NtGdiStretchBlt src (\S+) "
                  r"log=(-?\d+),(-?\d+) (\d+)x(\d+) .*? dst (\S+) log=(-?\d+),(-?\d+) (\d+)x(\d+) ")


def refresh_times(log_path, rect):
    """When the program showed a new frame of that screen rectangle, in seconds: the copy of
    the mixed half frame onto the preview, once for every compose. That is the preview's own
    bitmap, which the mix wrote, put onto its window; or, where the mix works in place, the copy
    out of the capture buffer (the device context the rectangle's copies went into)."""
    left, top = rect[0], rect[1]
    width, height = screen.size(rect)
    half_frame = (0, 0, width // 2, height, 0, 0, width // 2, height)
    buffers, times = set(), []
    with open(log_path, encoding="utf-8", errors="replace") as log:
        for line in log:
            m = BLIT.match(line)
            if not m:
                continue
            at, _, (sx, sy, sw, sh), dst, (dx, dy, dw, dh) = (
                float(m.group(1)), m.group(2), map(int, m.group(3, 4, 5, 6)), m.group(7),
                map(int, m.group(8, 9, 10, 11)))
            if (sx, sy, sw, dx, dy) == (left, top, width, 0, 0):
                buffers.add(dst)
            elif (sx, sy, sw, sh, dx, dy, dw, dh) == half_frame and dst not in buffers:
                times.append(at)
    return times


def test_the_running_program_refreshes_every_100_ms(start_ocutwin, standin, form):
    """Measured from the program's own copies, timed by Wine's trace: the median gap between
    shown frames is the period; a loaded machine makes single gaps late, not the median."""
    assert form.find("LoopTimer").props["Interval"] == REFRESH_MS
    app = start_ocutwin(env={"WINEDEBUG": "+timestamp,trace+bitblt"})
    flows.start_anaglyph(app, standin)
    wait_until(lambda: len(refresh_times(app.log_path, standin.window_rect)) >= 31, 20.0,
               what="thirty refreshes")
    times = refresh_times(app.log_path, standin.window_rect)[-31:]
    gaps = [1000 * (b - a) for a, b in zip(times, times[1:])]
    median = statistics.median(gaps)
    assert 0.75 * REFRESH_MS <= median <= 1.4 * REFRESH_MS, (median, gaps)
    # Nothing runs ahead of the period either: thirty gaps take at least 2.25 s.
    assert times[-1] - times[0] >= 30 * 0.075, gaps
