"""What the preview must show: the red/cyan mix of a captured frame, computed independently.

For destination pixel j of a row: blue and green of captured pixel j + half - 1, red of
captured pixel j + shift, half = width // 2. Only the left half is shown.
"""

from PIL import Image


def mix(frame, shift):
    width, height = frame.size
    half = width // 2
    assert 0 <= shift <= width - half, "the reference model only covers shifts inside the row"
    red, _, _ = frame.crop((shift, 0, shift + half, height)).split()
    _, green, blue = frame.crop((half - 1, 0, 2 * half - 1, height)).split()
    return Image.merge("RGB", (red, green, blue))
