#!/usr/bin/env python3
# The include check on small trees of two layers, "low" below "high", laid out afresh per case.

import os
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "layers"))
import check_includes  # noqa: E402

# The manifest's files: low/ is one layer; mixed/ holds files of both.
MANIFEST = [("low", [], ["low/Store.cpp", "mixed/Bottom.h"]),
            ("high", ["low"], ["high/Tool.cpp", "mixed/Top.cpp"])]


class IncludeCheckTest(unittest.TestCase):
    def run_check(self, files):
        with tempfile.TemporaryDirectory() as tree:
            source, binary = os.path.join(tree, "src"), os.path.join(tree, "build")
            os.makedirs(binary)
            texts = {"low/Store.cpp": "", "high/Tool.cpp": "", "mixed/Top.cpp": "",
                     "mixed/Bottom.h": "", **files}
            for name, text in texts.items():
                path = os.path.join(source, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as stream:
                    stream.write(text)
            manifest = os.path.join(binary, "layers.txt")
            with open(manifest, "w", encoding="utf-8") as stream:
                for target, links, names in MANIFEST:
                    stream.write(f"target {target}\n")
                    stream.writelines(f"links {link}\n" for link in links)
                    stream.writelines(f"file {os.path.join(source, n)}\n" for n in names)
            return check_includes.check(manifest, source, binary)

    def test_downward_and_own_includes_pass(self):
        self.assertEqual(self.run_check({
            "high/Tool.cpp": '#include "low/Store.h"\n#include "high/Tool.h"\n#include <vector>\n',
            "low/Store.h": "", "high/Tool.h": "",
            "low/Store.cpp": '#include "Store.h"\n#include "absent/Nowhere.h"\n'}), [])

    def test_upward_include_fails_with_its_line(self):
        problems = self.run_check({"low/Store.cpp": '// why\n#include "high/Tool.h"\n',
                                   "high/Tool.h": ""})
        self.assertEqual(problems, ["low/Store.cpp:2: low includes high/Tool.h of high, "
                                    "a layer it does not link"])

    def test_unlisted_header_takes_its_folder_or_its_sibling(self):
        # low/Store.h is low's by its folder; a header in mixed/ by its .cpp sibling.
        problems = self.run_check({"low/Store.h": '#include "mixed/Top.h"\n', "mixed/Top.h": ""})
        self.assertEqual(len(problems), 1)
        self.assertIn("low/Store.h:1: low includes mixed/Top.h of high", problems[0])

    def test_header_without_layer_in_a_shared_folder_fails(self):
        problems = self.run_check({"mixed/Loose.h": ""})
        self.assertEqual(problems, ["mixed/Loose.h: belongs to no layer; list it in its target"])


if __name__ == "__main__":
    unittest.main()
