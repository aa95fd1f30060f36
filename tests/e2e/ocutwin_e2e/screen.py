"""Screenshots of the X display the harness made, as RGB images, rectangle arithmetic, and the
reference model of the preview's mix.

Rectangles are (left, top, right, bottom) in screen pixels, right and bottom exclusive, as
GetWindowRect gives them.
"""

import os

from PIL import Image, ImageChops, ImageGrab


def grab(rect=None):
    """The screen, or a rectangle of it, read from the X server now."""
    image = ImageGrab.grab(xdisplay=os.environ["DISPLAY"]).convert("RGB")
    return image if rect is None else image.crop(tuple(rect))


def intersect(a, b):
    r = (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))
    return r if r[0] < r[2] and r[1] < r[3] else None


def offset(rect, dx, dy):
    return (rect[0] + dx, rect[1] + dy, rect[2] + dx, rect[3] + dy)


def size(rect):
    return rect[2] - rect[0], rect[3] - rect[1]


def differing_pixels(a, b, tolerance=0):
    """How many pixels of two equally sized images differ by more than tolerance in a channel."""
    assert a.size == b.size, (a.size, b.size)
    diff = ImageChops.difference(a.convert("RGB"), b.convert("RGB"))
    worst = ImageChops.lighter(ImageChops.lighter(*diff.split()[:2]), diff.split()[2])
    histogram = worst.histogram()
    return sum(histogram[tolerance + 1:])


def anaglyph_mix(frame, shift):
    """What the preview must show: the red/cyan mix of a captured frame, computed independently.

    For destination pixel j of a row: blue and green of captured pixel j + half - 1, red of
    captured pixel j + shift, half = width // 2. Only the left half is shown.
    """
    width, height = frame.size
    half = width // 2
    assert 0 <= shift <= width - half, "the reference model only covers shifts inside the row"
    red, _, _ = frame.crop((shift, 0, shift + half, height)).split()
    _, green, blue = frame.crop((half - 1, 0, 2 * half - 1, height)).split()
    return Image.merge("RGB", (red, green, blue))
