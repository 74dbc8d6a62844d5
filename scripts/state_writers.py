#!/usr/bin/env python3
"""Lists, for each part of gameState, the libraries (folders under src/) whose code writes it.

Usage: state_writers.py [SRC_DIR] [--check ARCHITECTURE_MD]

A part that state/GameState.h gives out const (`const Seats& seats = parts_.seats;`) can be
written only through its writer function (`MutableSeats()`): the compiler refuses every other
write, an assignment, a mutating call, a std::swap or a write through a reference alike. Its
writers are the libraries whose code names that function. Whatever writes every part
(RestoreGameState, ResetGameState) may be called from no library, and no code may cast the
const away.

A part not given out const yet is found as before, line by line: an assignment, an increment,
a mutating call, a copy into it or its address or reference handed on.

With --check, the rows of the given page whose first cell names a part in backticks (`seats`)
must name, in their third cell, the same libraries as the code; the differences are printed and
the exit status is 1.
"""
import os
import re
import sys

# The parts, each with its writer function.
PARTS = {
    'session': 'MutableSession',
    'bestColumn': 'SetBestCell',
    'seats': 'MutableSeats',
    'email': 'MutableEmail',
    'view': 'MutableView',
    'topScores': 'MutableTopScores',
    'entry': 'MutableEntry',
    'options': 'MutableOptions',
    'demo': 'MutableDemo',
    'screenState': 'MutableScreenState',
}
# What writes every part at once.
WHOLE_WRITERS = ('RestoreGameState', 'ResetGameState')
RECEIVER = r'(?:gameState|\b[a-z]\b)'  # gameState and its one-letter aliases (auto& s = gameState)


def const_parts(src):
    """The parts that GameState.h gives out const."""
    with open(os.path.join(src, 'state', 'GameState.h'), encoding='utf-8') as f:
        text = f.read()
    found = set()
    for part in PARTS:
        if re.search(r'\bconst\s+[\w:]+\s*&\s*%s\s*=\s*parts_\.%s\s*;' % (part, part), text):
            found.add(part)
    return found


def session_mutators(src):
    """The member functions of GameSession that its header does not mark const."""
    with open(os.path.join(src, 'session', 'GameSession.h'), encoding='utf-8') as f:
        text = f.read()
    body = text[text.index('class GameSession {'):]
    body = body[body.index('public:'):body.index('private:')]
    body = re.sub(r'\{[^{}]*\}', ';', body)  # inline bodies
    names = set()
    for m in re.finditer(r'\b([A-Z]\w*)\(([^()]*)\)\s*(const)?\s*[;{]', body):
        if not m.group(3) and not re.match(r'GameSession\b', m.group(1)):
            names.add(m.group(1))
    return names


def session_writes(line, mutators, aliases):
    receivers = [r'%s\.session' % RECEIVER] + [r'\b%s' % re.escape(a) for a in aliases]
    calls = '|'.join(sorted(mutators))
    for receiver in receivers:
        if re.search(r'%s\s*\.\s*(?:%s)\s*\(' % (receiver, calls), line):
            return True
        if re.search(r'%s\s*=(?!=)' % receiver, line):
            return True
    return re.search(r'GameSession\s*&\s*\w+\s*=\s*%s\.session\b' % RECEIVER, line) is not None


def line_writes(line, part):
    if part == 'bestColumn':
        return any(line_writes(line, p) for p in ('bestColumn_field', 'bestRow_field'))
    if part.endswith('_field'):
        base = r'%s\.%s' % (RECEIVER, part[:-len('_field')])
    elif part == 'screenState':
        base = r'%s\.%s' % (RECEIVER, part)
    else:
        base = r'%s\.%s\.\w+' % (RECEIVER, re.escape(part))
    idx = r'(?:\[[^\]]*\])*'
    patterns = [
        base + idx + r'\s*(?:=(?!=)|\+=|-=|\*=|/=|\+\+|--)',
        r'(?:\+\+|--)\s*' + base,
        r'(?<![&\w)\]])&(?!&)\s*' + base,
        base + idx + r'\.(?:clear|assign|append|push_back|resize|swap|erase|insert)\(',
        r'(?:memcpy|memset|std::copy|std::fill)\([^;]*' + base,
    ]
    if part not in ('screenState', 'bestColumn_field', 'bestRow_field'):
        # a whole part handed on by reference, or a hover field through its member pointer
        patterns.append(r'%s\.%s\.\*' % (RECEIVER, part))
        patterns.append(r'[(,]\s*%s\.%s\s*[,)]' % (RECEIVER, part))
    return any(re.search(x, line) for x in patterns)


def sources(src):
    """(library, path, code lines without comments) of every source outside state/."""
    for root, _, files in os.walk(src):
        library = os.path.relpath(root, src).split(os.sep)[0]
        for name in sorted(files):
            if not name.endswith(('.cpp', '.h')) or library == 'state':
                continue
            path = os.path.join(root, name)
            with open(path, encoding='utf-8') as f:
                yield library, path, [line.split('//')[0] for line in f]


def scan(src):
    """part -> libraries that write it, and the problems found."""
    found = {part: set() for part in PARTS}
    problems = []
    checked = const_parts(src)
    mutators = session_mutators(src)
    for library, path, lines in sources(src):
        aliases = set()
        for code in lines:
            m = re.search(r'GameSession\s*&\s*(\w+)\s*=\s*%s\.session\b' % RECEIVER, code)
            if m:
                aliases.add(m.group(1))
        for number, code in enumerate(lines, 1):
            for whole in WHOLE_WRITERS:
                if re.search(r'\b%s\s*\(' % whole, code):
                    problems.append('%s:%d: %s writes every part' % (path, number, whole))
            if 'const_cast' in code and re.search(r'gameState|\bMutable\w+\(', code):
                problems.append('%s:%d: a cast of the game state' % (path, number))
            for part, writer in PARTS.items():
                if part in checked:
                    hit = re.search(r'\b%s\b' % writer, code)
                elif part == 'session':
                    hit = session_writes(code, mutators, aliases)
                else:
                    hit = line_writes(code, part)
                if hit:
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
    if '--check' not in argv:
        for part in PARTS:
            print('%-12s %s' % (part, ', '.join(sorted(found[part]))))
        return 1 if problems else 0
    rows = documented(argv[argv.index('--check') + 1])
    status = 1 if problems else 0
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
