#!/usr/bin/env python3
"""Installs the build's programs component into a temporary prefix (with a space, a quote, a dollar and a
percent sign in its name) and checks what a user gets: its three programs side by side, a desktop entry whose
Exec starts the installed quayline and whose icon is installed, and a metainfo file that validates."""
import os
import subprocess
import sys
import tempfile


def unescape_string_value(value):
    # Every string value's escapes come off first: \s \n \t \r \\.
    out, i = [], 0
    escapes = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
    while i < len(value):
        if value[i] == "\\" and i + 1 < len(value) and value[i + 1] in escapes:
            out.append(escapes[value[i + 1]])
            i += 2
            continue
        out.append(value[i])
        i += 1
    return "".join(out)


def desktop_exec_program(value):
    # Then Exec's own quoting: a quoted argument where \\ \" \$ \` stand for the character, and %% for %.
    value = unescape_string_value(value)
    if not value.startswith('"'):
        return value.split(" ")[0].replace("%%", "%")
    out, i = [], 1
    while i < len(value):
        c = value[i]
        if c == "\\" and i + 1 < len(value) and value[i + 1] in '\\"$`':
            out.append(value[i + 1])
            i += 2
            continue
        if c == "%":
            if value[i + 1:i + 2] != "%":
                raise ValueError("a field code inside the program's path")
            out.append("%")
            i += 2
            continue
        if c == '"':
            return "".join(out)
        out.append(c)
        i += 1
    raise ValueError("unterminated quote in Exec")


def main():
    build_dir = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        prefix = os.path.join(tmp, 'my "dock" $HOME 100%')
        subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix, "--component", "programs"],
                       check=True, stdout=subprocess.DEVNULL)
        bindir = os.path.join(prefix, "bin")
        for program in ("quayline", "fendrel", "quaylinectl"):
            path = os.path.join(bindir, program)
            assert os.path.isfile(path) and os.access(path, os.X_OK), f"{program} not installed"
        entry = os.path.join(prefix, "share", "applications", "com.vovudidazov.quayline.desktop")
        with open(entry, encoding="utf-8") as f:
            lines = f.read().splitlines()
        assert lines[0] == "[Desktop Entry]", lines[0]
        fields = dict(line.split("=", 1) for line in lines[1:] if "=" in line)
        assert fields["Type"] == "Application"
        assert fields["Name"] == "Quayline Pro"
        validate = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        assert validate.returncode == 0, validate.stdout + validate.stderr
        program = desktop_exec_program(fields["Exec"])
        assert program == os.path.join(bindir, "quayline"), program

        # The icon the entry names is in the hicolor theme, drawn and scalable.
        icon = fields["Icon"]
        assert icon == "com.vovudidazov.quayline", icon
        theme = os.path.join(prefix, "share", "icons", "hicolor")
        for size in (16, 22, 24, 32, 48, 64, 128, 256, 512):
            png = os.path.join(theme, f"{size}x{size}", "apps", icon + ".png")
            with open(png, "rb") as f:
                head = f.read(24)
            assert head[:8] == b"\x89PNG\r\n\x1a\n", png
            width, height = int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")
            assert (width, height) == (size, size), (png, width, height)
        assert os.path.isfile(os.path.join(theme, "scalable", "apps", icon + ".svg"))

        # The metainfo that software centres read launches this entry and passes its validator.
        metainfo = os.path.join(prefix, "share", "metainfo", "com.vovudidazov.quayline.metainfo.xml")
        with open(metainfo, encoding="utf-8") as f:
            text = f.read()
        assert "<launchable type=\"desktop-id\">com.vovudidazov.quayline.desktop</launchable>" in text
        assert "@" not in text, "an unconfigured value in the metainfo"
        validate = subprocess.run(["appstreamcli", "validate", "--no-net", metainfo], capture_output=True, text=True)
        assert validate.returncode == 0, validate.stdout + validate.stderr
    print("installed the three programs, the desktop entry, its icon and the metainfo")


if __name__ == "__main__":
    main()
