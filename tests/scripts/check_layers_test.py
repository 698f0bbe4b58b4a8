#!/usr/bin/env python3
"""scripts/check-layers on small trees: it passes includes that point down and fails, naming file and include,
on one that points up or on a folder the order does not place."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")


class CheckLayersTest(unittest.TestCase):
    def tree(self, files):
        root = tempfile.mkdtemp()
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", root]))
        os.makedirs(os.path.join(root, "scripts"))
        with open(os.path.join(root, "scripts", "layer-order"), "w") as order:
            order.write("# lowest first\nplatform\nkit\ndock\n")
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        return root

    def check(self, root):
        return subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)

    def test_includes_of_lower_folders_and_of_its_own_pass(self):
        root = self.tree({
            "src/dock/bar/Bar.cpp": '#include "dock/bar/Bar.h"\n#include "kit/Panel.h"\n#include "platform/X.h"\n'
                                    '#include "Local.h"\n#include <QWidget>\n',
            "src/kit/Panel.h": '#include "platform/X.h"\n',
        })
        result = self.check(root)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_an_upward_include_fails_naming_file_line_and_include(self):
        root = self.tree({
            "src/kit/Panel.cpp": '#include "kit/Panel.h"\n\n  #  include "dock/bar/Bar.h"\n',
            "src/dock/bar/Bar.h": "",
        })
        result = self.check(root)
        self.assertEqual(result.returncode, 1)
        self.assertIn('src/kit/Panel.cpp:3: includes "dock/bar/Bar.h"', result.stderr)

    def test_a_folder_missing_from_the_order_fails(self):
        root = self.tree({"src/gadgets/Gadget.cpp": '#include "platform/X.h"\n'})
        result = self.check(root)
        self.assertEqual(result.returncode, 1)
        self.assertIn("src/gadgets/", result.stderr)

    def test_the_checkout_itself_passes(self):
        result = subprocess.run([sys.executable, CHECK], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()
