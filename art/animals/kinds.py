"""The six animal kinds: their measures (read by the Blender script that builds the models) and
their game values (read by make_content.py, which writes their templates and animators).

Plain Python: no Blender needed to read it.
"""


class Kind:
    """Measures in metres: body length, shoulder height, torso radius, neck length and rise,
    head length and radius, leg radius; colours; how far its legs swing.

    Game values: `hp` (a brain or heart shot takes 120: 100 dies of one, 200 of two),
    `score`, walking and running speeds in m/s, `aggressive` (whether it has a charging
    version: calm templates of those kinds turn into it within 25 m of the hunter), the damage
    of its bite and the seconds between strikes, and `notice` (metres at which a calm one runs
    from the hunter)."""

    def __init__(self, name, length, height, girth, neck, neck_rise, head, head_r, leg, colors, stride=1.0,
                 hp=100, score=10, walk=1.4, run=8.0, aggressive=False, bite=10, strike=1.2, notice=35):
        self.name, self.L, self.H, self.g = name, length, height, girth
        self.neck, self.neck_rise, self.head, self.head_r, self.leg = neck, neck_rise, head, head_r, leg
        self.colors, self.stride = colors, stride
        self.hp, self.score, self.walk, self.run = hp, score, walk, run
        self.aggressive, self.bite, self.strike, self.notice = aggressive, bite, strike, notice

    @property
    def short(self):
        """The kind's name without the model prefix: Deer, Boar..."""
        return self.name.split("_", 1)[1]

    # Where the skeleton's joints are (Blender axes: +Z up, the animal faces -Y, its left is +X).
    def y_front(self):
        return -0.3 * self.L

    def y_back(self):
        return 0.3 * self.L

    def width(self):
        return self.g * 0.55

    def top(self):
        return self.H * 0.92

    def neck_base(self):
        return (0, -0.36 * self.L, self.top() + self.g * 0.1)

    def neck_top(self):
        x, y, z = self.neck_base()
        return (0, y - self.neck * 0.55, z + self.neck_rise)

    def head_tip(self):
        x, y, z = self.neck_top()
        return (0, y - self.head, z - self.head * 0.25)


KINDS = [
    Kind("Animal_Deer", 1.45, 1.0, 0.25, 0.55, 0.42, 0.26, 0.09, 0.035,
         dict(coat="#8a5a32", belly="#d9c3a0", leg="#7a4f2c", dark="#2a1c12", eye="#0d0a08"), stride=1.1,
         walk=1.3, run=9.5, notice=40),
    Kind("Animal_Zebra", 1.9, 1.3, 0.33, 0.6, 0.35, 0.4, 0.13, 0.045,
         dict(coat="#efeee8", belly="#efeee8", leg="#e4e2dc", dark="#141414", eye="#0d0a08"),
         walk=1.4, run=9.0, notice=45),
    Kind("Animal_Boar", 1.25, 0.8, 0.3, 0.22, 0.04, 0.4, 0.17, 0.045,
         dict(coat="#4a3a2e", belly="#5e4a3a", leg="#3a2d24", dark="#1a1410", eye="#0a0807"), stride=0.8,
         walk=1.2, run=7.5, aggressive=True, bite=10, score=15),
    Kind("Animal_Bear", 1.9, 1.15, 0.46, 0.4, 0.16, 0.42, 0.22, 0.075,
         dict(coat="#5b3a22", belly="#6b4629", leg="#4a2e1b", dark="#1c120b", eye="#0a0807"), stride=0.8,
         hp=200, walk=1.1, run=8.0, aggressive=True, bite=25, strike=1.6, score=25),
    Kind("Animal_Wolf", 1.3, 0.82, 0.22, 0.32, 0.18, 0.3, 0.1, 0.035,
         dict(coat="#8d8a84", belly="#cfcac0", leg="#7a7771", dark="#26231f", eye="#c9a22a"),
         walk=1.6, run=9.5, aggressive=True, bite=10, strike=1.0, score=20),
    Kind("Animal_Lion", 1.8, 1.0, 0.3, 0.35, 0.2, 0.38, 0.14, 0.05,
         dict(coat="#c99a5b", belly="#dcc08f", leg="#bb8c50", dark="#3a2818", eye="#1a120a"),
         hp=200, walk=1.3, run=10.0, aggressive=True, bite=20, strike=1.4, score=25),
]
