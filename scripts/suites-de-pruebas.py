#!/usr/bin/python3
"""Lists the GoogleTest suites whose name does not start with their file's.

Usage: suites-de-pruebas.py [source tree]   (default: the current folder)

A file FooTest.cpp, FooBenchmark.cpp or PruebaFoo.cpp holds suites Foo...,
so that a failing test's file is found from its name and `ctest -R Foo`
runs one file's tests. Exits 1 when some suite does not.
"""
import os
import re
import sys

MACRO = re.compile(r'^\s*(?:TEST|TEST_F|TEST_P|TYPED_TEST)\(\s*(\w+)\s*,', re.M)


def raiz_del_nombre(archivo):
    nombre = os.path.splitext(os.path.basename(archivo))[0]
    for sufijo in ('Test', 'Benchmark', 'Bench'):
        if nombre.endswith(sufijo) and len(nombre) > len(sufijo):
            return nombre[:-len(sufijo)]
    if nombre.startswith('Prueba') and len(nombre) > len('Prueba'):
        return nombre[len('Prueba'):]
    return nombre


def discordantes(raiz):
    for dir_actual, _, archivos in sorted(os.walk(os.path.join(raiz, 'tests'))):
        for nombre in sorted(archivos):
            if not nombre.endswith('.cpp'):
                continue
            ruta = os.path.join(dir_actual, nombre)
            with open(ruta, encoding='utf-8', errors='replace') as f:
                suites = set(MACRO.findall(f.read()))
            esperado = raiz_del_nombre(ruta)
            for suite in sorted(suites):
                if not suite.startswith(esperado):
                    yield os.path.relpath(ruta, raiz), suite, esperado


def main():
    raiz = sys.argv[1] if len(sys.argv) > 1 else '.'
    malas = list(discordantes(raiz))
    for ruta, suite, esperado in malas:
        print(f'{ruta}: la suite {suite} no empieza con {esperado}')
    return 1 if malas else 0


if __name__ == '__main__':
    sys.exit(main())
