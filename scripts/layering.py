#!/usr/bin/env python3
"""Checks the libraries of src/ against the layering docs/architecture.md draws.

Usage: layering.py SRC_DIR ARCHITECTURE_MD

The page's section "Folders and who may call whom" draws each library (folder under src/) as a
box, `| name/ |`, the higher boxes above, and lists in a table what each one uses: its row
`` `name/` `` | the libraries it uses | ... . This script fails (exit status 1, the differences
printed) unless, for every library:
  - the libraries its code includes (`#include "lib/..."`, in any file of its folder) are the
    ones the table lists, and so are the libraries its CMakeLists.txt links (vortle_lib, in any
    target of the folder): a library links what it includes, neither more nor less;
  - every library it uses is drawn lower on the page than its own box (calls only go down);
  - its system headers are the ones its place allows (SYSTEM below), and no header of a shared
    part names an operating system's type (SYSTEM_TYPES).
"""
import os
import re
import sys

# Libraries whose code includes nothing but the standard library and each other.
PLAIN = {'board', 'session', 'strategy', 'solver', 'armour', 'state'}

# System headers (not the standard library's) by the places that may include them: a folder
# under src/ ('platform/'), or a folder of a system's own in any library ('*/web/').
POSIX = (r'unistd\.h|sys/.*|signal\.h|fcntl\.h|pwd\.h|pthread\.h|poll\.h|dirent\.h|dlfcn\.h|'
         r'spawn\.h|arpa/.*|netinet/.*|netdb\.h|string\.h|strings\.h|termios\.h')
WINDOWS = (r'windows\.h|windowsx\.h|shlobj\.h|shellapi\.h|knownfolders\.h|mmsystem\.h|'
           r'psapi\.h|objbase\.h|mapi\.h')
SYSTEM = [
    (r'SDL\w*\.h|X11/.*', ('platform/',)),
    (r'png\.h|ft2build\.h|freetype/.*|hb\.h|harfbuzz/.*', ('platform/',)),
    (r'emscripten(?:\.h|/.*)', ('*/web/',)),
    (WINDOWS, ('*/win32/',)),
    # POSIX in the code of the POSIX system and the SDL back end, and in the mail module
    (POSIX, ('platform/posix/', 'platform/*.cpp', 'mail/kit/')),
    (r'curl/.*|gmime/.*', ('mail/',)),
    (r'toml\+\+/.*', ('app/',)),
]
# Operating-system types no shared header names.
SYSTEM_TYPES = r'\b(?:mode_t|pid_t|uid_t|gid_t|ssize_t|HANDLE|HWND|DWORD|SDL_\w+)\b'
# Where a header may name them: the system's own folders and the SDL back end's headers.
SYSTEM_TYPE_PLACES = ('platform/posix/', '*/win32/', '*/web/', 'platform/Sdl')


def in_place(rel, places):
    """Whether the file src/<rel> lies in one of the places."""
    for place in places:
        if place.startswith('*/'):
            if '/' + place[2:] in '/' + rel:
                return True
        elif place.endswith('*.cpp'):
            folder = place[:-len('*.cpp')]
            if rel.startswith(folder) and '/' not in rel[len(folder):] and rel.endswith('.cpp'):
                return True
        elif rel.startswith(place):
            return True
    return False


def strip_comments(text):
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    return re.sub(r'//[^\n]*', '', text)


def code_files(src, library):
    for root, _, files in os.walk(os.path.join(src, library)):
        for name in sorted(files):
            if name.endswith(('.cpp', '.h')):
                path = os.path.join(root, name)
                yield os.path.relpath(path, src).replace(os.sep, '/'), path


def includes(src, libraries):
    """library -> the other libraries its code includes; and the problems of its system headers."""
    used = {lib: set() for lib in libraries}
    problems = []
    for lib in libraries:
        for rel, path in code_files(src, lib):
            with open(path, encoding='utf-8') as f:
                text = f.read()
            for m in re.finditer(r'^\s*#\s*include\s*"([^"/]+)/', text, re.M):
                if m.group(1) in libraries and m.group(1) != lib:
                    used[lib].add(m.group(1))
            for m in re.finditer(r'^\s*#\s*include\s*<([^>]+)>', text, re.M):
                header = m.group(1)
                if '/' not in header and not header.endswith('.h'):
                    continue  # the standard library
                if lib in PLAIN:
                    problems.append('%s: <%s> in a library of the standard library only' %
                                    (rel, header))
                    continue
                for pattern, places in SYSTEM:
                    if re.fullmatch(pattern, header):
                        if not in_place(rel, places):
                            problems.append('%s: <%s> belongs in %s' %
                                            (rel, header, ' or '.join(places)))
                        break
                else:
                    problems.append('%s: <%s> is not a header this page knows' % (rel, header))
            if rel.endswith('.h') and not in_place(rel, SYSTEM_TYPE_PLACES):
                m = re.search(SYSTEM_TYPES, strip_comments(text))
                if m:
                    problems.append('%s: a shared header names %s' % (rel, m.group(0)))
    return used, problems


def links(src, libraries):
    """library -> the other libraries its CMakeLists.txt links, in any of its targets."""
    linked = {}
    for lib in libraries:
        path = os.path.join(src, lib, 'CMakeLists.txt')
        text = ''
        if os.path.exists(path):
            with open(path, encoding='utf-8') as f:
                text = f.read()
        text = re.sub(r'#[^\n]*', '', text)
        found = set()
        for m in re.finditer(r'target_link_libraries\(([^)]*)\)', text):
            for name in re.findall(r'\bvortle_(\w+)', m.group(1)):
                other = name.split('_')[0]
                if other in libraries and other != lib:
                    found.add(other)
        linked[lib] = found
    return linked


def page_layers(page):
    """The drawing's line of each box, and each library's row of the table: what it uses."""
    with open(page, encoding='utf-8') as f:
        text = f.read()
    section = text[text.index('## Folders and who may call whom'):]
    section = section[:section.index('\n## ', 4)]
    drawing = section[section.index('```'):]
    drawing = drawing[:drawing.index('```', 3)]
    boxes = {}
    for number, line in enumerate(drawing.split('\n')):
        for m in re.finditer(r'\|\s*(\w+)/\s*\|', line):
            boxes.setdefault(m.group(1), []).append(number)
    table = {}
    for line in section.split('\n'):
        cells = [c.strip() for c in line.strip().strip('|').split('|')]
        m = re.fullmatch(r'`(\w+)/`', cells[0]) if len(cells) >= 2 else None
        if m:
            table[m.group(1)] = {w.strip(' `/') for w in cells[1].split(',')
                                 if w.strip(' `/') and w.strip() != '-'}
    return boxes, table


def check(src, page):
    libraries = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))
    used, problems = includes(src, libraries)
    linked = links(src, libraries)
    boxes, table = page_layers(page)
    for lib in libraries:
        if lib not in table:
            problems.append('%s/: not in the table' % lib)
            continue
        if len(boxes.get(lib, [])) != 1:
            problems.append('%s/: drawn %d times' % (lib, len(boxes.get(lib, []))))
            continue
        for what, found in (('includes', used[lib]), ('links', linked[lib])):
            for other in sorted(found - table[lib]):
                problems.append('%s/ %s %s/, which the page does not list' % (lib, what, other))
            for other in sorted(table[lib] - found):
                problems.append('%s/ %s no %s/, which the page lists' % (lib, what, other))
        for other in sorted(table[lib]):
            if other not in boxes or len(boxes[other]) != 1:
                continue
            if boxes[other][0] <= boxes[lib][0]:
                problems.append('%s/ uses %s/, which is not drawn below it' % (lib, other))
    for lib in sorted(set(table) - set(libraries)):
        problems.append('%s/: in the table, but no such folder' % lib)
    return problems


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    problems = check(argv[0], argv[1])
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
