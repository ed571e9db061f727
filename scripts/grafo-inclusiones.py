#!/usr/bin/python3
"""Prints which library folder includes which, and fails on an include that
goes against the declared order of the layers.

Usage: grafo-inclusiones.py [source tree]   (default: the current folder)

CAPAS lists the library folders bottom-up, a layer a line. A file belongs to
the longest folder of CAPAS that holds it (platform/ado/odbc belongs to
platform/ado, one library in three folders). A file may include its own
folder and the folders of lower layers only: an include of the same layer's
other folders or of a higher one is reported with its file and line, and so
is any cycle. The README's "Arquitectura" draws the same layers.
"""
import os
import re
import sys

# Bottom-up. Folders on one line are one layer: they may not include each other.
CAPAS = [
    ['platform'],
    ['platform/ado'],
    ['platform/ui', 'session/utility_component', 'session/demo'],
    ['data'],
    ['lookup/core'],
    ['session/core'],
    ['session/ui', 'lookup/ui', 'output', 'reconciliation/core'],
    ['reconciliation'],
]
NIVEL = {carpeta: nivel for nivel, carpetas in enumerate(CAPAS, 1) for carpeta in carpetas}
# The longest first, so that a file belongs to the deepest folder that holds it.
CARPETAS = sorted(NIVEL, key=len, reverse=True)
INCLUSION = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def carpeta_de(ruta):
    for carpeta in CARPETAS:
        if ruta == carpeta or ruta.startswith(carpeta + '/'):
            return carpeta
    return None


def inclusiones(raiz):
    """(folder, file, line, included folder) for every include between folders."""
    for carpeta in CARPETAS:
        for dir_actual, _, archivos in os.walk(os.path.join(raiz, carpeta)):
            for nombre in sorted(archivos):
                if not nombre.endswith(('.h', '.cpp')):
                    continue
                ruta = os.path.relpath(os.path.join(dir_actual, nombre), raiz)
                if carpeta_de(ruta) != carpeta:
                    continue
                with open(os.path.join(raiz, ruta), encoding='utf-8') as f:
                    texto = f.read()
                for m in INCLUSION.finditer(texto):
                    destino = carpeta_de(m.group(1))
                    if destino and destino != carpeta:
                        yield carpeta, ruta, texto.count('\n', 0, m.start()) + 1, destino


def ciclos(grafo):
    estado, hallados = {}, []

    def recorrer(nodo, camino):
        estado[nodo] = 'abierto'
        for siguiente in sorted(grafo[nodo]):
            if estado.get(siguiente) == 'abierto':
                hallados.append(camino + [nodo, siguiente])
            elif siguiente not in estado:
                recorrer(siguiente, camino + [nodo])
        estado[nodo] = 'cerrado'

    for carpeta in sorted(grafo):
        if carpeta not in estado:
            recorrer(carpeta, [])
    return hallados


def main():
    raiz = sys.argv[1] if len(sys.argv) > 1 else '.'
    grafo = {c: set() for c in NIVEL}
    contrarias = []
    for carpeta, ruta, linea, destino in inclusiones(raiz):
        grafo[carpeta].add(destino)
        if NIVEL[destino] >= NIVEL[carpeta]:
            contrarias.append(f'{ruta}:{linea}: {carpeta} (layer {NIVEL[carpeta]}) includes '
                              f'{destino} (layer {NIVEL[destino]})')
    for nivel, carpetas in enumerate(CAPAS, 1):
        for carpeta in carpetas:
            print(f"{nivel} {carpeta} -> {', '.join(sorted(grafo[carpeta])) or '(nothing)'}")
    for contraria in contrarias:
        print('against the layers: ' + contraria)
    hallados = ciclos(grafo)
    for ciclo in hallados:
        print('cycle: ' + ' -> '.join(ciclo))
    return 1 if contrarias or hallados else 0


if __name__ == '__main__':
    sys.exit(main())
