#!/usr/bin/env python3
"""Lists, for each part of gameState, the libraries (folders under src/) whose code writes it.

Usage: state_writers.py [SRC_DIR] [--check ARCHITECTURE_MD]
A write is an assignment, an increment, a mutating call (clear, assign, append), a copy into
it (memcpy, std::copy) or its address or reference handed on; reads are not counted. The live
session (`session`, a GameSession) is written through its own functions: a write is a call of
one that its header does not mark const, on gameState.session or on a GameSession& bound to it.
With --check, the rows of the given page whose first cell is a part in backticks (`level`)
must name, in their third cell, the same libraries as the code; the differences are printed
and the exit status is 1.
"""
import os
import re
import sys

PARTS = ['session', 'seats', 'email', 'view', 'topScores', 'entry', 'options', 'demo',
         'screenState']
RECEIVER = r'(?:gameState|\b[a-z]\b)'  # gameState and its one-letter aliases (auto& s = gameState)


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


def writes(line, part):
    p = re.escape(part)
    base = r'%s\.%s' % (RECEIVER, p) if part == 'screenState' else r'%s\.%s\.\w+' % (RECEIVER, p)
    idx = r'(?:\[[^\]]*\])*'
    patterns = [
        base + idx + r'\s*(?:=(?!=)|\+=|-=|\*=|/=|\+\+|--)',
        r'(?:\+\+|--)\s*' + base,
        r'(?<![&\w)\]])&(?!&)\s*' + base,
        base + idx + r'\.(?:clear|assign|append|push_back|resize|swap|erase|insert)\(',
        r'(?:memcpy|memset|std::copy|std::fill)\([^;]*' + base,
        r'\b' + re.escape(part) + r'\s*&\s*\w+\s*=\s*' + base,
    ]
    if part != 'screenState':
        # a whole part handed on by reference, or a hover field through its member pointer
        patterns.append(r'%s\.%s\.\*' % (RECEIVER, p))
        patterns.append(r'[(,]\s*%s\.%s\s*[,)]' % (RECEIVER, p))
    return any(re.search(x, line) for x in patterns)


def scan(src):
    found = {part: set() for part in PARTS}
    mutators = session_mutators(src)
    for root, _, files in os.walk(src):
        library = os.path.relpath(root, src).split(os.sep)[0]
        for name in files:
            if not name.endswith(('.cpp', '.h')) or name == 'GameState.h' or library == 'session':
                continue
            with open(os.path.join(root, name), encoding='utf-8') as f:
                lines = [line.split('//')[0] for line in f]
            aliases = set()
            for code in lines:
                m = re.search(r'GameSession\s*&\s*(\w+)\s*=\s*%s\.session\b' % RECEIVER, code)
                if m:
                    aliases.add(m.group(1))
            for code in lines:
                for part in PARTS:
                    if part == 'session':
                        hit = session_writes(code, mutators, aliases)
                    else:
                        hit = writes(code, part)
                    if hit:
                        found[part].add(library)
    return found


def documented(page):
    """The table rows `part` | ... | written by | ... of the page: part -> set of libraries."""
    rows = {}
    with open(page, encoding='utf-8') as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip('|').split('|')]
            if len(cells) >= 3 and re.fullmatch(r'`(\w+)`', cells[0]):
                part = cells[0].strip('`')
                if part in PARTS:
                    rows[part] = {w.strip(' `') for w in cells[2].split(',') if w.strip()}
    return rows


def main(argv):
    src = argv[0] if argv and not argv[0].startswith('--') else 'src'
    found = scan(src)
    if '--check' not in argv:
        for part in PARTS:
            print('%-12s %s' % (part, ', '.join(sorted(found[part]))))
        return 0
    rows = documented(argv[argv.index('--check') + 1])
    status = 0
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
