"""The layering check on small trees: each case writes a few files and says
which violations (file and the words of the message) it must report."""

import importlib.util
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
spec = importlib.util.spec_from_file_location("check_layers", ROOT / "tools/layering/check_layers.py")
check_layers = importlib.util.module_from_spec(spec)
sys.modules["check_layers"] = check_layers
spec.loader.exec_module(check_layers)

ORDER = """# Architecture

Some prose with a ``` fence that is not the order:

```cpp
int x;
```

```layers
core          # lowest
scene
render render/particles
ui
ui/text
```
"""


def write_tree(root: Path, files: dict[str, str]) -> None:
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


def inc(*paths: str) -> str:
    return "".join(f'#include "{p}"\n' for p in paths) + "int f();\n"


# name, files, expected violations as (file, words in the message)
CASES = [
    ("DownwardAndSameLevelIncludesPass",
     {"engine/scene/World.h": inc("engine/core/Assert.h", "engine/scene/Ref.h"),
      "engine/core/Assert.h": "", "engine/scene/Ref.h": "",
      "engine/ui/Canvas.cpp": inc("engine/render/Mesh.h", "engine/scene/World.h", "engine/ui/Rect.h"),
      "engine/ui/Rect.h": "", "engine/render/Mesh.h": ""},
     []),
    ("AnUpwardIncludeIsCaught",
     {"engine/core/Assert.h": inc("engine/scene/World.h"), "engine/scene/World.h": ""},
     [("engine/core/Assert.h", "engine/core includes engine/scene")]),
    ("PeersMayIncludeEachOther",
     {"engine/render/Renderer.cpp": inc("engine/render/particles/Emitter.h"),
      "engine/render/particles/Emitter.h": inc("engine/render/Mesh.h"), "engine/render/Mesh.h": ""},
     []),
    ("ANestedFolderHasItsOwnLevel",
     {"engine/ui/Canvas.h": inc("engine/ui/text/Font.h"), "engine/ui/text/Font.h": inc("engine/ui/Canvas.h")},
     [("engine/ui/Canvas.h", "engine/ui includes engine/ui/text")]),
    ("AnUnlistedSubfolderBelongsToItsParent",
     {"engine/render/backend/Gl.cpp": inc("engine/ui/Canvas.h"), "engine/ui/Canvas.h": ""},
     [("engine/render/backend/Gl.cpp", "engine/render includes engine/ui")]),
    ("RelativeIncludesAreResolvedNextToTheFile",
     {"engine/scene/World.cpp": inc("../ui/Canvas.h"), "engine/ui/Canvas.h": ""},
     [("engine/scene/World.cpp", "engine/scene includes engine/ui")]),
    ("AnUnlistedEngineFolderIsReportedOnce",
     {"engine/audio/Clip.cpp": inc("engine/core/Assert.h"), "engine/audio/Mixer.cpp": "",
      "engine/core/Assert.h": ""},
     [("engine/audio/Clip.cpp", "engine folder 'audio' is not in the layer order")]),
    ("IncludingAnUnlistedFolderIsReported",
     {"engine/scene/World.cpp": inc("engine/audio/Clip.h")},
     [("engine/scene/World.cpp", "engine/audio/Clip.h is in no folder")]),
    ("TheEngineIncludesNoUpperTree",
     {"engine/core/A.cpp": inc("library/X/Y.h", "game/Z/W.h", "samples/S.h")},
     [("engine/core/A.cpp", "engine/ includes library/"), ("engine/core/A.cpp", "engine/ includes game/"),
      ("engine/core/A.cpp", "engine/ includes samples/")]),
    ("TheLibraryIncludesNoGame",
     {"library/Level/Model.cpp": inc("engine/scene/World.h", "game/Career/Data.h")},
     [("library/Level/Model.cpp", "library/ includes game/")]),
    ("TheGameIncludesEverythingButTheSamples",
     {"game/Career/Data.cpp": inc("engine/ui/Canvas.h", "library/Level/Model.h", "samples/S.h")},
     [("game/Career/Data.cpp", "game/ includes samples/")]),
    ("SystemIncludesAndCommentsAreIgnored",
     {"engine/core/A.cpp": "#include <engine/scene/World.h>\n// #include \"game/X.h\"\n"},
     []),
]


class LayeringCheckTest(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as directory:
                root = Path(directory)
                write_tree(root, {"docs/ARCHITECTURE.md": ORDER, **files})
                found = check_layers.check(root)
                self.assertEqual(len(found), len(expected), "\n".join(map(str, found)))
                for (file, words), violation in zip(expected, found):
                    self.assertEqual(violation.file, file)
                    self.assertIn(words, violation.message)

    def test_the_line_of_the_include_is_reported(self):
        with tempfile.TemporaryDirectory() as directory:
            root = Path(directory)
            write_tree(root, {"docs/ARCHITECTURE.md": ORDER,
                              "engine/core/A.h": "#pragma once\n\n#include \"engine/ui/Canvas.h\"\n"})
            [violation] = check_layers.check(root)
            self.assertEqual(violation.line, 3)

    def test_a_broken_order_is_an_error_not_a_pass(self):
        broken = {
            "no block": "# Architecture\n",
            "empty block": "```layers\n# nothing\n```\n",
            "listed twice": "```layers\ncore\nscene core\n```\n",
        }
        for name, text in broken.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as directory:
                root = Path(directory)
                write_tree(root, {"docs/ARCHITECTURE.md": text, "engine/core/A.h": ""})
                with self.assertRaises(check_layers.OrderError):
                    check_layers.check(root)
        with tempfile.TemporaryDirectory() as directory:
            with self.assertRaises(check_layers.OrderError):
                check_layers.check(Path(directory))

    def test_exit_status(self):
        with tempfile.TemporaryDirectory() as directory:
            root = Path(directory)
            write_tree(root, {"docs/ARCHITECTURE.md": ORDER, "engine/core/A.h": inc("engine/core/B.h")})
            self.assertEqual(check_layers.main(["check", str(root)]), 0)
            write_tree(root, {"engine/core/B.h": inc("engine/ui/Canvas.h")})
            self.assertEqual(check_layers.main(["check", str(root)]), 1)
            (root / "docs/ARCHITECTURE.md").write_text("nothing\n")
            self.assertEqual(check_layers.main(["check", str(root)]), 2)


if __name__ == "__main__":
    unittest.main()
