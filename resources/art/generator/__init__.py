"""The steps of generate.py."""

from pathlib import Path

ART = Path(__file__).resolve().parent.parent
SOURCES = ART.parent.parent / "src"
