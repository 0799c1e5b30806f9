"""The two source files that the build compiles."""

NOTICE = "// Written by resources/art/generate.py. Do not edit.\n"


def skin_layouts(layouts):
    """The initialisers of an array of SkinLayout."""
    return NOTICE + "".join(_skin_layout(layout) for layout in layouts)


def resource_script(resources, folder):
    return NOTICE + "".join(f'{resource.id} {resource.kind} "{(folder / resource.file_name).as_posix()}"\n'
                            for resource in resources)


def _skin_layout(layout):
    buttons = (_braced([_rect(key.area), f"Command::{command}", str(key.style == "knob").lower()])
               for command, key in layout.buttons.items())
    fields = {
        "size": _braced([layout.window.width, layout.window.height]),
        "images": _braced(layout.images),
        "buttons": _array(buttons),
        "channelButtons": _array(_rect(key.area) for key in layout.channels),
        "mathButton": _rect(layout.math.area),
        "fftButton": _rect(layout.fft.area),
        "timeZoomButton": _rect(layout.time_zoom.area),
        "voltZoomButton": _rect(layout.volt_zoom.area),
    }
    return "{\n" + "".join(f"    .{name} = {value},\n" for name, value in fields.items()) + "},\n"


def _braced(values):
    return "{" + ", ".join(map(str, values)) + "}"


def _array(values):
    return "{{\n" + "".join(f"        {value},\n" for value in values) + "    }}"


def _rect(box):
    return _braced([box.x, box.y, box.right, box.bottom])
