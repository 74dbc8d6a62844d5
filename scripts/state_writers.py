#!/usr/bin/env python3
"""Lists, for each part of gameState, the libraries (folders under src/) whose code writes it.

Usage: state_writers.py [SRC_DIR] [--check ARCHITECTURE_MD]

state/GameState.h gives every part out const (`const Seats& seats = parts_.seats;`), so the
compiler refuses every write of a part, an assignment, a mutating call, a std::swap, a
reference or a pointer handed on alike, but through the part's writer (`MutableSeats()`). A
library writes a part when its code names that writer. This script checks that it is so: every
member of GameStateParts is a part here, given out const and with its writer; no library names
what writes every part (RestoreGameState, ResetGameState: the tests' own); no code casts the
const away.

With --check, the rows of the given page whose first cell names a part in backticks (`seats`)
must name, in their third cell, the same libraries as the code; the differences are printed and
the exit status is 1.
"""
import os
import re
import sys

# The parts, each with its writer; a part of two fields is named by its first.
PARTS = {
    'session': 'MutableSession',
    'bestColumn': 'SetBestCell',
    'screenState': 'MutableScreenState',
    'seats': 'MutableSeats',
    'email': 'MutableEmail',
    'view': 'MutableView',
    'topScores': 'MutableTopScores',
    'entry': 'MutableEntry',
    'options': 'MutableOptions',
    'demo': 'MutableDemo',
}
FIELDS = {'bestColumn': ('bestColumn', 'bestRow')}
# What writes every part at once.
WHOLE_WRITERS = ('RestoreGameState', 'ResetGameState')


def strip_comments(text):
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    return re.sub(r'//[^\n]*', '', text)


def header_problems(src):
    """What in GameState.h would let a write pass around the writers."""
    with open(os.path.join(src, 'state', 'GameState.h'), encoding='utf-8') as f:
        text = strip_comments(f.read())
    problems = []
    parts = text[text.index('struct GameStateParts {'):]
    parts = parts[:parts.index('\n};')]
    members = set(re.findall(r'^\s*[\w:<>]+\s+(\w+)\s*(?:=[^;]*)?;', parts, re.M))
    known = {field for part in PARTS for field in FIELDS.get(part, (part,))}
    for member in sorted(members - known):
        problems.append('GameState.h: %s is a part without a writer here' % member)
    for part, writer in PARTS.items():
        for field in FIELDS.get(part, (part,)):
            if not re.search(r'\bconst\s+[\w:]+\s*&\s*%s\s*=\s*parts_\.%s\s*;' % (field, field),
                             text):
                problems.append('GameState.h: %s is not given out const' % field)
        if not re.search(r'\b%s\s*\(' % writer, text):
            problems.append('GameState.h: no writer %s for %s' % (writer, part))
    if re.search(r'\bmutable\b', text):
        problems.append('GameState.h: a mutable member')
    return problems


def sources(src):
    """(library, path, text without comments) of every source outside state/."""
    for root, _, files in os.walk(src):
        library = os.path.relpath(root, src).split(os.sep)[0]
        for name in sorted(files):
            if not name.endswith(('.cpp', '.h')) or library == 'state':
                continue
            path = os.path.join(root, name)
            with open(path, encoding='utf-8') as f:
                yield library, path, strip_comments(f.read())


def scan(src):
    """part -> libraries that write it, and the problems found."""
    found = {part: set() for part in PARTS}
    problems = header_problems(src)
    for library, path, text in sources(src):
        for number, code in enumerate(text.split('\n'), 1):
            for whole in WHOLE_WRITERS:
                if re.search(r'\b%s\b' % whole, code):
                    problems.append('%s:%d: %s writes every part' % (path, number, whole))
            if re.search(r'\bconst_cast\b', code) and re.search(r'\bgameState\b', code):
                problems.append('%s:%d: the game state cast to be written' % (path, number))
            for part, writer in PARTS.items():
                if re.search(r'\b%s\b' % writer, code):
                    found[part].add(library)
    return found, problems


def documented(page):
    """The table rows `part` | ... | written by | ... of the page: part -> set of libraries."""
    rows = {}
    with open(page, encoding='utf-8') as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip('|').split('|')]
            names = re.findall(r'`(\w+)`', cells[0]) if len(cells) >= 3 else []
            if names and names[0] in PARTS:
                rows[names[0]] = {w.strip(' `') for w in cells[2].split(',') if w.strip()}
    return rows


def main(argv):
    src = argv[0] if argv and not argv[0].startswith('--') else 'src'
    found, problems = scan(src)
    for problem in problems:
        print(problem)
    status = 1 if problems else 0
    if '--check' not in argv:
        for part in PARTS:
            print('%-12s %s' % (part, ', '.join(sorted(found[part]))))
        return status
    rows = documented(argv[argv.index('--check') + 1])
    for part in PARTS:
        if part not in rows:
            print('%s: not in the table' % part)
            status = 1
        elif rows[part] != found[part]:
            print('%s: the page names %s, the code writes it from %s' %
                  (part, ', '.join(sorted(rows[part])), ', '.join(sorted(found[part]))))
            status = 1
    return status


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
