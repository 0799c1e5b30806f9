"""Turns resources into files, skipping those whose drawing has not changed."""

import hashlib
import os
import subprocess
from concurrent.futures import ThreadPoolExecutor

from . import icon_file


def render_all(resources, folder):
    with ThreadPoolExecutor(os.cpu_count()) as pool:
        list(pool.map(lambda resource: _render_if_changed(resource, folder), resources))


def _render_if_changed(resource, folder):
    target = folder / resource.file_name
    stamp = folder / f"{resource.file_name}.sha256"
    digest = hashlib.sha256(repr(resource).encode()).hexdigest()
    if target.exists() and stamp.exists() and stamp.read_text() == digest:
        return
    pictures = [_png(document) for document in resource.documents]
    target.write_bytes(pictures[0] if resource.kind == "RCDATA" else icon_file.pack(pictures, resource.hot_spot))
    stamp.write_text(digest)


def _png(document):
    return subprocess.run(["rsvg-convert"], input=document.encode(), stdout=subprocess.PIPE, check=True).stdout
