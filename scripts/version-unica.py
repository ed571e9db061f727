#!/usr/bin/python3
"""Checks that every file carrying the program's version says the one
project() gives.

Usage: version-unica.py <source tree> <version> <file made by the build>...

The build writes the version into the manual page and the AppStream entry;
the changelog's first entry and README's package name are written by hand,
so they are read here. Each file given after the version (the build's
copies) must carry it too.
"""
import re
import sys


def primera(patron, ruta):
    with open(ruta, encoding='utf-8') as f:
        m = re.search(patron, f.read(), re.MULTILINE)
    return m.group(1) if m else None


def main():
    raiz, version, hechos = sys.argv[1], sys.argv[2], sys.argv[3:]
    lugares = [
        (f'{raiz}/packaging/changelog', r'\Aquintaro \(([^)]+)\)'),
        (f'{raiz}/README.md', r'quintaro_([0-9][^_]*)_amd64\.deb'),
    ]
    for hecho in hechos:
        if hecho.endswith('.1'):
            lugares.append((hecho, r'^\.TH QUINTARO 1 "[^"]*" "quintaro ([^"]+)"'))
        else:
            lugares.append((hecho, r'<release version="([^"]+)"'))
    fallas = 0
    for ruta, patron in lugares:
        hallada = primera(patron, ruta)
        estado = 'ok' if hallada == version else 'DIFFERS'
        fallas += hallada != version
        print(f'{estado}: {ruta} says {hallada}, project() says {version}')
    return 1 if fallas else 0


if __name__ == '__main__':
    sys.exit(main())
