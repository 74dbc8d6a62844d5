#!/usr/bin/env python3
"""The writers checker (scripts/state_writers.py) on small source trees of its own: what it
counts as a write, and what it refuses.

Usage: state_writers_test.py PATH_TO_state_writers.py
"""
import importlib.util
import os
import sys
import tempfile
import unittest

# A GameState.h of the real form, with two parts.
HEADER = """
struct GameStateParts {
    Seats seats;  // the seats
    int bestColumn = 0;
    int bestRow = 0;
};
class GameState {
    GameStateParts parts_;
  public:
    const Seats& seats = parts_.seats;
    const int& bestColumn = parts_.bestColumn;
    const int& bestRow = parts_.bestRow;
};
inline Seats& MutableSeats() { return gameState.parts_.seats; }
inline void SetBestCell(int column, int row) {}
"""

PAGE = """
| part | holds | written by | why |
|---|---|---|---|
| `seats` | the seats | versus, email | |
| `bestColumn`, `bestRow` | the cell | play | |
"""

checker = None


class Tree:
    """A src folder in a temporary directory, and the page beside it."""

    def __init__(self, files, header=HEADER, page=PAGE):
        self.dir = tempfile.TemporaryDirectory()
        self.src = os.path.join(self.dir.name, 'src')
        files = dict(files)
        files['state/GameState.h'] = header
        for path, text in files.items():
            full = os.path.join(self.src, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as f:
                f.write(text)
        self.page = os.path.join(self.dir.name, 'architecture.md')
        with open(self.page, 'w', encoding='utf-8') as f:
            f.write(page)

    def scan(self):
        return checker.scan(self.src)

    def check(self):
        return checker.main([self.src, '--check', self.page])


class StateWritersTest(unittest.TestCase):
    def setUp(self):
        self.saved = dict(checker.PARTS)
        checker.PARTS.clear()
        checker.PARTS.update({'seats': 'MutableSeats', 'bestColumn': 'SetBestCell'})

    def tearDown(self):
        checker.PARTS.clear()
        checker.PARTS.update(self.saved)

    def test_a_library_naming_a_writer_writes_its_part(self):
        tree = Tree({
            'versus/A.cpp': 'void F() {\n    MutableSeats().playerCount = 2;\n}\n',
            'email/B.cpp': 'void G() {\n    Seats& seats = MutableSeats();\n    seats = {};\n}\n',
            'play/C.cpp': 'void H() { SetBestCell(1, 10); }\n',
            # reads and comments are no writes
            'screens/D.cpp': '// MutableSeats() would write\nint I() { return gameState.seats.n; }\n',
        })
        found, problems = tree.scan()
        self.assertEqual(problems, [])
        self.assertEqual(found, {'seats': {'versus', 'email'}, 'bestColumn': {'play'}})
        self.assertEqual(tree.check(), 0)

    def test_the_page_must_name_the_same_writers(self):
        tree = Tree({'versus/A.cpp': 'void F() { MutableSeats().n = 1; }\n',
                     'play/C.cpp': 'void H() { SetBestCell(1, 10); }\n'})
        self.assertEqual(tree.check(), 1)  # the page also names email

    def test_refused(self):
        cases = {
            'a part given out writable':
                ({}, HEADER.replace('const Seats& seats', 'Seats& seats')),
            'a field of a pair given out writable':
                ({}, HEADER.replace('const int& bestRow', 'int& bestRow')),
            'a part the checker does not know':
                ({}, HEADER.replace('int bestRow = 0;', 'int bestRow = 0;\n    Demo demo;')),
            'a part without its writer':
                ({}, HEADER.replace('inline Seats& MutableSeats()', 'inline Seats& Other()')),
            'a mutable member': ({}, HEADER.replace('Seats seats;', 'mutable Seats seats;')),
            'the whole state restored by a library':
                ({'modes/A.cpp': 'void F(const GameStateParts& p) { RestoreGameState(p); }\n'},
                 HEADER),
            'the whole state reset by a library':
                ({'app/A.cpp': 'void F() { ResetGameState(); }\n'}, HEADER),
            'the const cast away':
                ({'app/A.cpp': 'void F() { const_cast<Seats&>(gameState.seats).n = 1; }\n'},
                 HEADER),
        }
        for name, (files, header) in cases.items():
            with self.subTest(name):
                _, problems = Tree(files, header).scan()
                self.assertTrue(problems, name)


if __name__ == '__main__':
    spec = importlib.util.spec_from_file_location('state_writers', sys.argv.pop(1))
    checker = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(checker)
    unittest.main(verbosity=1)
