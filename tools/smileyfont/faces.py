"""The sixteen smiley faces of the program's own font, drawn as vector outlines.

Each face is a list of parts on a grid whose origin is the centre of the face
(y grows upwards, the face's rim has radius RADIUS). A part is either a
("fill", contour) shape or a ("line", contour, width) pen stroke; a contour is
a list of segments: ("move", p), ("line", p), ("curve", c1, c2, p) and
("close",). The font builder turns them into glyph outlines.
"""

RADIUS = 430
RIM = 80          # the pen of the face's rim
PEN = 72          # the pen of mouths, brows and closed eyes
KAPPA = 0.5523    # a quarter circle as one cubic curve


def ellipse(cx, cy, rx, ry):
    k = KAPPA
    return [("move", (cx + rx, cy)),
            ("curve", (cx + rx, cy + ry * k), (cx + rx * k, cy + ry), (cx, cy + ry)),
            ("curve", (cx - rx * k, cy + ry), (cx - rx, cy + ry * k), (cx - rx, cy)),
            ("curve", (cx - rx, cy - ry * k), (cx - rx * k, cy - ry), (cx, cy - ry)),
            ("curve", (cx + rx * k, cy - ry), (cx + rx, cy - ry * k), (cx + rx, cy)),
            ("close",)]


def polygon(*points):
    return [("move", points[0])] + [("line", p) for p in points[1:]] + [("close",)]


def stroke(*points):
    """An open pen path through straight segments."""
    return [("move", points[0])] + [("line", p) for p in points[1:]]


def arc(start, c1, c2, end):
    """An open pen path along one cubic curve."""
    return [("move", start), ("curve", c1, c2, end)]


def heart(cx, cy, s):
    def p(x, y):
        return (cx + x * s, cy + y * s)
    return [("move", p(0, -1)),
            ("curve", p(0.55, -0.45), p(1.0, -0.05), p(1.0, 0.35)),
            ("curve", p(1.0, 0.75), p(0.7, 0.95), p(0.5, 0.95)),
            ("curve", p(0.25, 0.95), p(0.05, 0.8), p(0, 0.55)),
            ("curve", p(-0.05, 0.8), p(-0.25, 0.95), p(-0.5, 0.95)),
            ("curve", p(-0.7, 0.95), p(-1.0, 0.75), p(-1.0, 0.35)),
            ("curve", p(-1.0, -0.05), p(-0.55, -0.45), p(0, -1)),
            ("close",)]


def tear(cx, cy):
    """A drop hanging from its point at (cx, cy)."""
    return [("move", (cx, cy)),
            ("curve", (cx + 10, cy - 30), (cx + 42, cy - 55), (cx + 42, cy - 95)),
            ("curve", (cx + 42, cy - 118), (cx + 23, cy - 137), (cx, cy - 137)),
            ("curve", (cx - 23, cy - 137), (cx - 42, cy - 118), (cx - 42, cy - 95)),
            ("curve", (cx - 42, cy - 55), (cx - 10, cy - 30), (cx, cy)),
            ("close",)]


def rounded_lens(left, right, top, bottom):
    """A sunglasses lens: flat top, rounded bottom."""
    mid = (left + right) / 2
    return [("move", (left, top)), ("line", (right, top)),
            ("curve", (right, bottom + 40), (right - 40, bottom), (mid, bottom)),
            ("curve", (left + 40, bottom), (left, bottom + 40), (left, top)),
            ("close",)]


def mouth_open(left, right, top, depth):
    """A wide open mouth: a straight upper lip and a round lower one."""
    mid = (left + right) / 2
    bottom = top - depth
    return [("move", (left, top)), ("line", (right, top)),
            ("curve", (right, top - depth * 0.6), (mid + (right - mid) * 0.55, bottom), (mid, bottom)),
            ("curve", (mid - (mid - left) * 0.55, bottom), (left, top - depth * 0.6), (left, top)),
            ("close",)]


def rim():
    return ("line", ellipse(0, 0, RADIUS, RADIUS), RIM)


def eyes(rx=48, ry=78, y=100):
    return [("fill", ellipse(-150, y, rx, ry)), ("fill", ellipse(150, y, rx, ry))]


def closed_eye(x, y=95):
    """A happy closed eye: a small arch."""
    return ("line", arc((x - 70, y - 20), (x - 45, y + 55), (x + 45, y + 55), (x + 70, y - 20)), PEN)


def smile(depth=150, y=-90, half=210):
    return ("line", arc((-half, y), (-half * 0.6, y - depth), (half * 0.6, y - depth), (half, y)), PEN)


def frown(y=-250, height=130, half=190):
    return ("line", arc((-half, y), (-half * 0.6, y + height), (half * 0.6, y + height), (half, y)), PEN)


def brows_down():
    """Brows slanting down towards the nose: anger, mischief."""
    return [("line", stroke((-250, 250), (-80, 190)), PEN), ("line", stroke((250, 250), (80, 190)), PEN)]


# The face of each table row, by the glyph letter of the program's own font.
FACES = {
    # ":)" smiling
    "J": [rim(), *eyes(), smile()],
    # ":|" neutral
    "K": [rim(), *eyes(), ("line", stroke((-190, -160), (190, -160)), PEN)],
    # ":(" frowning
    "L": [rim(), *eyes(), frown()],
    # ";)" winking
    "M": [rim(), closed_eye(-150), ("fill", ellipse(150, 100, 48, 78)), smile()],
    # ":D" big grin
    "N": [rim(), *eyes(), ("fill", mouth_open(-230, 230, -60, 230))],
    # ":-/" undecided
    "O": [rim(), *eyes(), ("line", stroke((-190, -210), (190, -120)), PEN)],
    # ":X" love struck: heart eyes and a puckered kiss
    "P": [rim(), ("fill", heart(-150, 100, 95)), ("fill", heart(150, 100, 95)),
          ("line", ellipse(0, -190, 45, 55), 50)],
    # ":\">" blushing: eyes cast down, a small smile, flushed cheeks
    "Q": [rim(), closed_eye(-150, 110), closed_eye(150, 110), smile(depth=90, y=-120, half=120),
          *[("line", stroke((cx - 55 + i * 45, -95), (cx - 25 + i * 45, -25)), 34)
            for cx in (-255, 255) for i in range(3)]],
    # ":P" sticking out the tongue
    "R": [rim(), *eyes(), ("line", stroke((-200, -110), (200, -110)), PEN),
          ("fill", mouth_open(-40, 160, -100, 190))],
    # ":O" surprised: raised brows, wide eyes, an open round mouth
    "S": [rim(), *eyes(rx=58, ry=92, y=90),
          ("line", arc((-230, 230), (-200, 290), (-100, 290), (-70, 230)), 50),
          ("line", arc((70, 230), (100, 290), (200, 290), (230, 230)), 50),
          ("line", ellipse(0, -200, 85, 110), PEN)],
    # "B-)" sunglasses
    "T": [rim(), ("fill", rounded_lens(-300, -45, 190, 20)), ("fill", rounded_lens(45, 300, 190, 20)),
          ("line", stroke((-360, 160), (360, 160)), 50), smile(depth=120, y=-130, half=190)],
    # ":>" smug: half-shut eyes and a sideways smirk
    "U": [rim(), ("line", stroke((-220, 90), (-80, 90)), PEN), ("line", stroke((80, 90), (220, 90)), PEN),
          ("fill", ellipse(-150, 55, 40, 32)), ("fill", ellipse(150, 55, 40, 32)),
          ("line", arc((-190, -170), (-60, -230), (120, -220), (220, -90)), PEN)],
    # "X-(" angry: brows down, a frown
    "V": [rim(), *brows_down(), *eyes(rx=45, ry=60, y=90), frown(y=-260, height=110)],
    # ">:)" devil: horns, brows down, a grin
    "W": [rim(), ("fill", polygon((-385, 160), (-395, 500), (-175, 380))),
          ("fill", polygon((385, 160), (395, 500), (175, 380))),
          *brows_down(), *eyes(rx=45, ry=60, y=90), smile(depth=170, y=-80, half=230)],
    # ":((" crying: a frown and tears
    "X": [rim(), *eyes(), ("fill", tear(-150, 0)), ("fill", tear(150, 0)), frown(y=-270, height=110)],
    # ":))" laughing: eyes shut with laughter, a wide open mouth
    "Y": [rim(), closed_eye(-150), closed_eye(150), ("fill", mouth_open(-250, 250, -40, 260))],
}
