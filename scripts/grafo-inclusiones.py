#!/usr/bin/python3
"""Prints which library folder includes which, and fails on a cycle.

Usage: grafo-inclusiones.py [source tree]   (default: the current folder)

A library folder is one of CARPETAS; a file belongs to the longest one that
holds it. The README's "Arquitectura" draws the same layers.
"""
import os
import re
import sys

CARPETAS = ['platform/ui', 'platform', 'session/utility_component', 'session/demo',
            'session/core', 'session/ui', 'lookup/core', 'lookup/ui', 'data', 'output',
            'reconciliation']


def carpeta_de(ruta):
    for carpeta in CARPETAS:
        if ruta == carpeta or ruta.startswith(carpeta + '/'):
            return carpeta
    return None


def aristas(raiz):
    grafo = {c: set() for c in CARPETAS}
    for carpeta in CARPETAS:
        for dir_actual, _, archivos in os.walk(os.path.join(raiz, carpeta)):
            for nombre in archivos:
                if not nombre.endswith(('.h', '.cpp')):
                    continue
                ruta = os.path.relpath(os.path.join(dir_actual, nombre), raiz)
                if carpeta_de(ruta) != carpeta:
                    continue
                with open(os.path.join(raiz, ruta), encoding='utf-8') as f:
                    for incluido in re.findall(r'#include "([^"]+)"', f.read()):
                        destino = carpeta_de(incluido)
                        if destino and destino != carpeta:
                            grafo[carpeta].add(destino)
    return grafo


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

    for carpeta in CARPETAS:
        if carpeta not in estado:
            recorrer(carpeta, [])
    return hallados


def main():
    grafo = aristas(sys.argv[1] if len(sys.argv) > 1 else '.')
    for carpeta in CARPETAS:
        print(f"{carpeta} -> {', '.join(sorted(grafo[carpeta])) or '(nothing)'}")
    hallados = ciclos(grafo)
    for ciclo in hallados:
        print('cycle: ' + ' -> '.join(ciclo))
    return 1 if hallados else 0


if __name__ == '__main__':
    sys.exit(main())
