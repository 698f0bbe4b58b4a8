#!/usr/bin/env python3
"""What a widget author does with the installed SDK: build its example with its script, on its own (Qt and the
SDK only), into the widgets folder of a private data home; the marketplace then loads it at launch.

    example-bundle-test.py <build folder> <widget_plugin_launch>
"""
import os
import stat
import subprocess
import sys
import tempfile


def main():
    build_dir, launcher = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        prefix = os.path.join(tmp, "prefix")
        subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix, "--component", "sdk"], check=True,
                       stdout=subprocess.DEVNULL)
        example = os.path.join(prefix, "share", "quayline", "sdk", "example")
        script = os.path.join(example, "build-bundle.sh")
        assert os.access(script, os.X_OK), "the example's script is not installed as a program"

        data_home = os.path.join(tmp, "data")
        environment = dict(os.environ, XDG_DATA_HOME=data_home)
        # The installed compiler settings of this build stay out: the example builds as an author's would.
        for variable in ("CFLAGS", "CXXFLAGS", "LDFLAGS"):
            environment.pop(variable, None)
        subprocess.run([script, os.path.join(tmp, "build")], check=True, env=environment,
                       stdout=subprocess.DEVNULL)

        bundle = os.path.join(data_home, "VovudidaZov", "Widgets", "HelloWidget.bundle")
        for part in ("Contents/Info.plist", "Contents/Linux/HelloWidget", "Contents/Resources"):
            assert os.path.exists(os.path.join(bundle, part)), f"{part} missing from the bundle"
        mode = os.stat(os.path.join(bundle, "Contents/Linux/HelloWidget")).st_mode
        assert not mode & (stat.S_IWGRP | stat.S_IWOTH), "the bundle is open to writing by others"

        loaded = subprocess.run([launcher], check=True, env=dict(environment, QT_QPA_PLATFORM="offscreen"),
                                stdout=subprocess.PIPE, text=True).stdout
        assert loaded == "com.example.hellowidget\n", f"loaded: {loaded!r}"


if __name__ == "__main__":
    main()
