"""Reads the resource list (tools/resources.list) into typed entries."""

from dataclasses import dataclass, field


class CatalogueError(Exception):
    """A line of the resource list that cannot be understood."""


STYLES = ("solid", "cutout", "ring", "veil", "glow")
PRESETS = ("fire", "coins", "snow")


@dataclass
class Picture:
    name: str
    width: int
    height: int
    style: str = "solid"


@dataclass
class Sheet:
    path: str
    texture: str
    format: int
    frames: list = field(default_factory=list)


@dataclass
class Font:
    path: str
    size: int
    colour: tuple

    @property
    def page(self):
        return self.path[: -len(".fnt")] + ".png"


@dataclass
class Particle:
    path: str
    texture: str
    preset: str


@dataclass
class Sound:
    name: str
    notes: list
    length_ms: int

    @property
    def path(self):
        return self.name + ".mp3"


@dataclass
class Catalogue:
    images: list = field(default_factory=list)
    sheets: list = field(default_factory=list)
    fonts: list = field(default_factory=list)
    particles: list = field(default_factory=list)
    sounds: list = field(default_factory=list)


def _size(text, where):
    try:
        width, height = (int(part) for part in text.split("x"))
    except ValueError:
        raise CatalogueError(f"{where}: size must be WxH, not {text!r}") from None
    if width <= 0 or height <= 0:
        raise CatalogueError(f"{where}: size must be positive, not {text!r}")
    return width, height


def _attributes(words, where, required, optional=()):
    values = {}
    for word in words:
        key, sep, value = word.partition("=")
        if not sep or key not in required + optional:
            raise CatalogueError(f"{where}: unexpected {word!r}")
        values[key] = value
    missing = [key for key in required if key not in values]
    if missing:
        raise CatalogueError(f"{where}: missing {', '.join(missing)}")
    return values


def _style(values, where):
    style = values.get("style", "solid")
    if style not in STYLES:
        raise CatalogueError(f"{where}: unknown style {style!r}")
    return style


def _picture(name, words, where):
    values = _attributes(words, where, ("size",), ("style",))
    width, height = _size(values["size"], where)
    return Picture(name, width, height, _style(values, where))


def parse(text, source="resources.list"):
    catalogue = Catalogue()
    seen = set()
    current_sheet = None
    for number, raw in enumerate(text.splitlines(), start=1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        where = f"{source}:{number}"
        kind, *rest = line.split()
        if not rest:
            raise CatalogueError(f"{where}: {kind} needs a name")
        name, words = rest[0], rest[1:]
        key = (kind == "frame", name)
        if key in seen:
            raise CatalogueError(f"{where}: {name} is listed twice")
        seen.add(key)
        if kind == "frame":
            if current_sheet is None:
                raise CatalogueError(f"{where}: frame {name} is not under a sheet")
            current_sheet.frames.append(_picture(name, words, where))
            continue
        current_sheet = None
        if kind == "image":
            catalogue.images.append(_picture(name, words, where))
        elif kind == "sheet":
            values = _attributes(words, where, ("texture", "format"))
            if values["format"] not in ("2", "3"):
                raise CatalogueError(f"{where}: sheet format must be 2 or 3")
            current_sheet = Sheet(name, values["texture"], int(values["format"]))
            catalogue.sheets.append(current_sheet)
        elif kind == "font":
            values = _attributes(words, where, ("size", "colour"))
            colour = values["colour"]
            if len(colour) != 6:
                raise CatalogueError(f"{where}: colour must be RRGGBB")
            rgb = tuple(int(colour[i : i + 2], 16) for i in (0, 2, 4))
            catalogue.fonts.append(Font(name, int(values["size"]), rgb))
        elif kind == "particle":
            values = _attributes(words, where, ("texture", "preset"))
            if values["preset"] not in PRESETS:
                raise CatalogueError(f"{where}: unknown preset {values['preset']!r}")
            catalogue.particles.append(Particle(name, values["texture"], values["preset"]))
        elif kind == "sound":
            values = _attributes(words, where, ("notes", "length"))
            notes = [float(note) for note in values["notes"].split(",")]
            catalogue.sounds.append(Sound(name, notes, int(values["length"])))
        else:
            raise CatalogueError(f"{where}: unknown kind {kind!r}")
    for sheet in catalogue.sheets:
        if not sheet.frames:
            raise CatalogueError(f"{source}: sheet {sheet.path} has no frames")
    return catalogue


def read(path):
    with open(path, encoding="utf-8") as stream:
        return parse(stream.read(), path)
