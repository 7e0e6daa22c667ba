#!/usr/bin/env python3
"""The include checker catches what it is there to catch: each case plants one file in an otherwise clean
tree and expects the checker's verdict (exit code, and the rule it names)."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-includes")

# A clean tree: one file per area, each including only what it may.
CLEAN = {
    "engine/core/Thing.h": '#pragma once\n#include <vector>\n',
    "engine/render/Sprite.cpp": '#include "engine/core/Thing.h"\n#include <SDL.h>\n// a "Boom" in a comment is fine\n',
    "game/gameplay/GameManager.cpp": '#include "game/gameplay/GameManager.h"\n#include "game/audio/AudioSystem.h"\n',
    "game/screens/StateGame.cpp": '#include "game/gameplay/GameManager.h"\n',
    "server/api/Server.cpp": '#include "engine/json/Value.h"\n#include <httplib.h>\n',
    "adnet/api/AdnetServer.cpp": '#include "server/base/Status.h"\n#include <httplib.h>\n',
}

# Planted file, its text, and the words the complaint must contain (None: no complaint).
CASES = [
    ("engine/core/Bad.cpp", '#include "game/gameplay/Block.h"\n', "engine/ may not include game/"),
    ("engine/physics/Body.h", '#include <btBulletDynamicsCommon.h>\n', "Bullet header in a header file"),
    ("game/gameplay/Launcher.cpp", '#include "game/screens/StateGame.h"\n', "game/gameplay may not include game/screens"),
    ("game/gameplay/Revive.cpp", '#include "../ads/AdsManager.h"\n', "game/gameplay may not include game/ads"),
    ("game/ads/AdsManager.cpp", '#include "game/screens/StateManager.h"\n', "game/ads may not include game/screens"),
    ("game/data/Codec.cpp", '#include "game/gameplay/Block.h"\n', "game/data may not include game/gameplay"),
    ("engine/render/Look.cpp", 'const char* k = "Director";\n', 'engine/ names game art ("Director")'),
    ("engine/render/Look.h", 'Image Rainbow();\n', "engine/ names game art (Rainbow)"),
    ("engine/render/Quiet.cpp", '/* "Warning"\n   Boom */ int x;\n', None),
    ("engine/core/Log.cpp", 'enum class LogLevel { Warning };\n', None),
    ("services/cloud/Auth.cpp", '#include "engine/render/Mesh.h"\n', "may include only engine/core"),
    ("server/api/Ads.cpp", '#include "adnet/network/AdNetwork.h"\n', "server/ may not include adnet/"),
    ("game/ads/AdsManager.cpp", '#include "adnet/api/AdnetServer.h"\n', "game/ may not include adnet/"),
    ("adnet/network/Sdk.cpp", '#include "services/ads/Sdk.h"\n', "adnet/ may not include services/"),
    ("adnet/network/Ledger.cpp", '#include <sqlite3.h>\n', "SQLite header outside its wrapper"),
    ("adnet/network/Picture.h", '#include <zlib.h>\n', "zlib header in a header file"),
    ("game/screens/Page.cpp", '#include <emscripten/html5.h>\n', "emscripten header outside its wrapper"),
    ("engine/platform/Loop.cpp", '#include <emscripten.h>\n', None),
]


def run(root):
    result = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def write(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as handle:
            handle.write(text)


class CheckIncludesTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, CLEAN)
            code, output = run(root)
            self.assertEqual(code, 0, output)

    def test_each_planted_violation_is_named(self):
        for rel, text, complaint in CASES:
            with self.subTest(file=rel), tempfile.TemporaryDirectory() as root:
                write(root, CLEAN)
                write(root, {rel: text})
                code, output = run(root)
                if complaint is None:
                    self.assertEqual(code, 0, output)
                else:
                    self.assertEqual(code, 1, output)
                    self.assertIn(f"{rel}:", output)
                    self.assertIn(complaint, output)


if __name__ == "__main__":
    unittest.main()
