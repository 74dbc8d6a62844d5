#!/usr/bin/env python3
"""The layering checker (scripts/layering.py) on small source trees of its own: a tree that
keeps to its page passes, and each way of breaking the layering fails.

Usage: layering_test.py PATH_TO_layering.py
"""
import importlib.util
import os
import sys
import tempfile
import unittest

PAGE = """# How it is put together

## Folders and who may call whom

```
 +-------+
 | top/  |
 +-------+
     |
 +--------+  +-----------+
 | board/ |  | platform/ |
 +--------+  +-----------+
```

| library | uses (includes and links) | what it holds |
|---|---|---|
| `top/` | board, platform | the game |
| `board/` | - | the rules |
| `platform/` | - | the system |

## The next chapter
"""

GOOD = {
    'top/CMakeLists.txt': 'target_link_libraries(vortle_top PRIVATE vortle_board vortle_platform)\n',
    'top/Game.cpp': '#include "top/Game.h"\n#include "board/Board.h"\n#include "platform/P.h"\n',
    'top/Game.h': '#include <string>\n',
    'board/CMakeLists.txt': 'target_link_libraries(vortle_board PUBLIC vortle_includes)\n',
    'board/Board.h': '#include <vector>\n#include <cstdint>\n',
    'platform/CMakeLists.txt': 'target_link_libraries(vortle_platform_sdl PUBLIC vortle_platform)\n',
    'platform/P.h': '// no system type here: pid_t is only named in this comment\n',
    'platform/posix/Posix.cpp': '#include <unistd.h>\n#include <sys/stat.h>\n',
    'platform/posix/Posix.h': 'pid_t Child();\n',
    'platform/Sdl.cpp': '#include <SDL.h>\n#include <unistd.h>\n',
    'platform/web/Web.cpp': '#include <emscripten.h>\n',
}

checker = None


def problems_of(changes, page=PAGE):
    files = dict(GOOD)
    files.update(changes)
    with tempfile.TemporaryDirectory() as top:
        src = os.path.join(top, 'src')
        for path, text in files.items():
            if text is None:
                continue
            full = os.path.join(src, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as f:
                f.write(text)
        with open(os.path.join(top, 'architecture.md'), 'w', encoding='utf-8') as f:
            f.write(page)
        return checker.check(src, os.path.join(top, 'architecture.md'))


class LayeringTest(unittest.TestCase):
    def test_a_tree_that_keeps_to_its_page_passes(self):
        self.assertEqual(problems_of({}), [])

    def test_each_break_fails(self):
        cases = {
            'an include that runs up': {'board/Board.h': '#include "top/Game.h"\n'},
            'an include the table does not list': {
                'platform/P.h': '#include "board/Board.h"\n'},
            'a header taken through another link': {
                'top/CMakeLists.txt': 'target_link_libraries(vortle_top PRIVATE vortle_platform)\n'},
            'a link without an include': {
                'top/Game.cpp': '#include "top/Game.h"\n#include "platform/P.h"\n'},
            'a folder the page does not know': {'extra/X.cpp': '\n'},
            'a POSIX header in a shared file': {'top/Game.h': '#include <unistd.h>\n'},
            'a system header in a library of the standard library only': {
                'board/Board.h': '#include <sys/types.h>\n'},
            'a window header outside the platform': {'top/Game.cpp': '#include <SDL.h>\n'},
            'emscripten outside a web folder': {'platform/P.cpp': '#include <emscripten.h>\n'},
            'a header nobody placed': {'top/Game.cpp': '#include <zlib.h>\n'},
            'a system type in a shared header': {'top/Game.h': 'mode_t Mode();\n'},
        }
        for name, change in cases.items():
            with self.subTest(name):
                self.assertNotEqual(problems_of(change), [], name)

    def test_boxes_drawn_upside_down_fail(self):
        page = PAGE.replace(' | top/  |', ' | tmp/  |').replace(
            ' | board/ |  | platform/ |', ' | top/   |  | platform/ |')
        page = page.replace(' | tmp/  |', ' | board/ |')
        self.assertNotEqual(problems_of({}, page), [])


if __name__ == '__main__':
    spec = importlib.util.spec_from_file_location('layering', sys.argv.pop(1))
    checker = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(checker)
    unittest.main(verbosity=1)
