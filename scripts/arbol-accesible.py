#!/usr/bin/python3
"""Checks QUINTARO as a screen reader finds it, through Qt's AT-SPI bridge.

    arbol-accesible.py PROGRAMA [--leer]

Runs with Debian's /usr/bin/python3 (python3-pyatspi). On a display of its
own (Xvfb) and a session bus of its own (dbus-run-session, which starts the
accessibility bus of at-spi2-core), it starts PROGRAMA on a fresh copy of
the demo company, opens each window a user reaches (the main window, the
momentary opening, the history of one reconciliation and of all with its
chart, the account lookup, the date picker, and the connection dialog of a
start without parameters), walks what the bridge hands a screen reader and
fails listing every control a user works with (button, check box, text box,
list, table, tab, chart...) that has no name to be read. It also checks that
the main list's rows say their state in words and that Tab goes through the
main window in the order it is seen.

--leer prints what a screen reader reads of the main window and the opening
dialog: each control with its role and description, and the controls as Tab
reaches them.

Exit codes: 0 all named; 1 something is not (the list says what); 77 the
private bus or the display cannot start here (ctest counts it as skipped),
except where QUINTARO_ACCESIBILIDAD_EXIGIDA or CI is set (scripts/pruebas.sh,
the CI run), where that is a failure too.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SALTADA = 77
EN_BUS = 'QUINTARO_ARBOL_EN_BUS'
PLAZO = 60  # seconds to wait for a window

VENTANA_PRINCIPAL = 'Apertura Momentanea de Conciliaciones'
ESTADOS = {'Finalizada', 'Momentaneamente', 'Abierta'}
ORDEN_PRINCIPAL = ['Cargar', 'Reporte', 'Apertura Momentanea', 'Ver Historial de Acciones', 'Salir',
                   'Finalizadas', 'Abiertas Momentaneamente', 'Abiertas', 'Cuenta', 'Fecha', 'Conciliaciones']


def saltar(motivo):
    if os.environ.get('QUINTARO_ACCESIBILIDAD_EXIGIDA') or os.environ.get('CI'):
        print('FALLA: ' + motivo + ' (aquí esta prueba no se salta)')
        sys.exit(1)
    print('SALTADA: ' + motivo)
    sys.exit(SALTADA)


def lanzador_del_bus():
    for ruta in ('/usr/libexec/at-spi-bus-launcher', '/usr/lib/at-spi2-core/at-spi-bus-launcher',
                 '/usr/lib/x86_64-linux-gnu/at-spi-bus-launcher'):
        if os.path.exists(ruta):
            return ruta
    return None


# ---- The private session bus and display -------------------------------------------------

def en_un_bus_propio():
    """Runs this script again inside dbus-run-session, with nothing of the
    caller's buses, and exits with its code."""
    for programa in ('dbus-run-session', 'dbus-send', 'Xvfb', 'xdotool'):
        if not shutil.which(programa):
            saltar('falta ' + programa)
    if not lanzador_del_bus():
        saltar('falta at-spi-bus-launcher (at-spi2-core)')
    entorno = {k: v for k, v in os.environ.items()
               if k not in ('DBUS_SESSION_BUS_ADDRESS', 'AT_SPI_BUS_ADDRESS', 'DISPLAY', 'WAYLAND_DISPLAY')}
    entorno[EN_BUS] = '1'
    r = subprocess.run(['dbus-run-session', '--', sys.executable, os.path.abspath(__file__)] + sys.argv[1:],
                       env=entorno)
    sys.exit(r.returncode)


def bus_accesible_disponible():
    """Whether the session bus starts the accessibility bus (at-spi2-core)."""
    r = subprocess.run(['dbus-send', '--session', '--print-reply', '--reply-timeout=20000', '--dest=org.a11y.Bus',
                        '/org/a11y/bus', 'org.a11y.Bus.GetAddress'], capture_output=True, text=True)
    return r.returncode == 0, r.stderr.strip()


class Pantalla:
    """An X display of its own (Xvfb on the first free number)."""

    def __init__(self):
        lectura, escritura = os.pipe()
        self.proceso = subprocess.Popen(['Xvfb', '-displayfd', str(escritura), '-nolisten', 'tcp', '-screen', '0',
                                         '1280x1024x24'], pass_fds=(escritura,),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(escritura)
        with os.fdopen(lectura) as numero:
            self.nombre = ':' + numero.readline().strip()
        if self.nombre == ':':
            self.cerrar()
            saltar('Xvfb no arrancó')

    def cerrar(self):
        self.proceso.terminate()
        self.proceso.wait(timeout=10)


def xdotool(pantalla, *argumentos):
    return subprocess.run(['xdotool'] + list(argumentos), env=dict(os.environ, DISPLAY=pantalla.nombre),
                          capture_output=True, text=True, timeout=30)


def pulsar_en(pantalla, titulo, *teclas):
    """Gives the window titled `titulo` the keyboard and presses the keys."""
    ventanas = xdotool(pantalla, 'search', '--name', '^' + titulo + '$').stdout.split()
    if not ventanas:
        raise Fallo('no hay ventana de X "%s" para pulsar %s' % (titulo, ' '.join(teclas)))
    xdotool(pantalla, 'windowfocus', '--sync', ventanas[0])
    for tecla in teclas:
        xdotool(pantalla, 'key', '--clearmodifiers', tecla)


# ---- The program ------------------------------------------------------------------------------

class Fallo(Exception):
    pass


def entorno_del_programa(pantalla, carpeta, programa):
    raiz = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    scripts = os.path.join(os.path.dirname(os.path.abspath(programa)), 'demo-sql')
    if not os.path.isdir(scripts):
        scripts = os.path.join(raiz, 'demo')
    entorno = dict(os.environ)
    entorno.pop('QT_QPA_PLATFORM', None)
    entorno.update({
        'DISPLAY': pantalla.nombre,
        'QT_LINUX_ACCESSIBILITY_ALWAYS_ON': '1',
        'QUINTARO_CARPETA': carpeta + '/',
        'QUINTARO_DEMO_SQL': scripts + '/',
        'LANG': 'es_AR.UTF-8',
        'LC_ALL': 'es_AR.UTF-8',
    })
    return entorno


def esperar(condicion, que, plazo=PLAZO):
    fin = time.monotonic() + plazo
    while time.monotonic() < fin:
        try:
            hallado = condicion()
        except Exception:  # the tree changes while it is read: read it again
            hallado = None
        if hallado:
            return hallado
        time.sleep(0.3)
    raise Fallo('no apareció ' + que)


# ---- The tree as the reader gets it -------------------------------------------------------------

def roles_de_control(pyatspi):
    return {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
            pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_COMBO_BOX,
            pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_LIST,
            pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_CHART,
            pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER, pyatspi.ROLE_IMAGE}


def roles_de_elemento(pyatspi):
    return {pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TREE_ITEM, pyatspi.ROLE_TABLE_ROW,
            pyatspi.ROLE_TABLE_COLUMN_HEADER, pyatspi.ROLE_TABLE_ROW_HEADER, pyatspi.ROLE_COLUMN_HEADER,
            pyatspi.ROLE_ROW_HEADER}


class Arbol:
    """The visible nodes of a window, depth first: (level, node)."""

    HIJOS_DE_TABLA = 60  # the headings and the first rows are enough to read

    def __init__(self, pyatspi, ventana):
        self.pyatspi = pyatspi
        self.nodos = []
        self._recorrer(ventana, 0)

    def _recorrer(self, nodo, nivel):
        if nodo is None:
            return
        estado = nodo.getState()
        if not estado.contains(self.pyatspi.STATE_SHOWING) and nivel > 0:
            return
        self.nodos.append((nivel, nodo))
        cuantos = nodo.childCount
        if nodo.getRole() in (self.pyatspi.ROLE_TABLE, self.pyatspi.ROLE_TREE_TABLE, self.pyatspi.ROLE_TREE,
                              self.pyatspi.ROLE_LIST, self.pyatspi.ROLE_LIST_BOX):
            cuantos = min(cuantos, self.HIJOS_DE_TABLA)
        for i in range(cuantos):
            self._recorrer(nodo.getChildAtIndex(i), nivel + 1)

    def sin_nombre(self):
        """Every control, or anything else that takes the focus, with no name
        to read. A combo box reads its value as its name (Qt on Linux names
        it through its "labelled by" relation instead): it needs a label or
        a description that says what it is for."""
        controles = roles_de_control(self.pyatspi)
        elementos = roles_de_elemento(self.pyatspi)
        faltan = []
        for _, nodo in self.nodos:
            rol = nodo.getRole()
            if rol == self.pyatspi.ROLE_COMBO_BOX:
                nombrado = bool(rotulo(self.pyatspi, nodo).strip() or (nodo.description or '').strip())
            else:
                nombrado = bool((nodo.name or '').strip())
            if rol in elementos or nombrado:
                continue
            if rol in controles or nodo.getState().contains(self.pyatspi.STATE_FOCUSABLE):
                faltan.append('%s (%s)' % (nodo.getRoleName(), camino(self.pyatspi, nodo)))
        return faltan

    def buscar(self, nombre, rol=None):
        for _, nodo in self.nodos:
            if nodo.name == nombre and (rol is None or nodo.getRole() == rol):
                return nodo
        return None

    def lectura(self):
        lineas = []
        for nivel, nodo in self.nodos:
            if nodo.getRole() in roles_de_elemento(self.pyatspi) and nivel > 3:
                continue
            lineas.append('  ' * nivel + dicho(self.pyatspi, nodo))
        return '\n'.join(lineas)


def camino(pyatspi, nodo):
    """Where the node is: its name (or role) and its ancestors' up to the window."""
    partes = []
    while nodo is not None and nodo.getRole() != pyatspi.ROLE_APPLICATION:
        partes.append(nodo.name or nodo.getRoleName())
        nodo = nodo.parent
    return ' < '.join(partes)


def rotulo(pyatspi, nodo):
    """The texts of the labels that name the node ("labelled by")."""
    textos = []
    for relacion in nodo.getRelationSet():
        if relacion.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relacion.getNTargets()):
                textos.append(relacion.getTarget(i).name or '')
    return ' '.join(textos)


def dicho(pyatspi, nodo):
    """What a reader says of a node: its label, name, role, state and
    description."""
    texto = (nodo.name or '(sin nombre)') + ', ' + nodo.getLocalizedRoleName()
    etiqueta = rotulo(pyatspi, nodo)
    if etiqueta and etiqueta.rstrip(': ') != (nodo.name or ''):
        texto = etiqueta + ' ' + texto
    estado = nodo.getState()
    if nodo.getRole() == pyatspi.ROLE_CHECK_BOX:
        texto += ', marcada' if estado.contains(pyatspi.STATE_CHECKED) else ', sin marcar'
    if nodo.description:
        texto += '. ' + nodo.description
    return texto


def pulsar(revision, ventana, nodo):
    """Presses a button as its user does: the focus on it, then Space. (Its
    AT-SPI action would wait for the modal dialog it opens to close before
    answering.)"""
    pulsar_en(revision.pantalla, ventana.name)
    nodo.queryComponent().grabFocus()
    esperar(lambda: nodo.getState().contains(revision.pyatspi.STATE_FOCUSED), 'el foco en "%s"' % nodo.name, 10)
    pulsar_en(revision.pantalla, ventana.name, 'space')


def accion(nodo, *nombres):
    acciones = nodo.queryAction()
    for i in range(acciones.nActions):
        if acciones.getName(i) in nombres:
            acciones.doAction(i)
            return
    acciones.doAction(0)


# ---- The check ------------------------------------------------------------------------------------

class Revision:
    def __init__(self, pyatspi, pantalla, programa, leer):
        self.pyatspi = pyatspi
        self.pantalla = pantalla
        self.programa = programa
        self.leer = leer
        self.faltas = []

    def iniciar(self, carpeta, argumentos):
        """The program on the display, its error output kept for a failure's report."""
        self.errores = os.path.join(carpeta, 'errores-%d.txt' % len(argumentos))
        with open(self.errores, 'w') as salida:
            return subprocess.Popen([self.programa] + argumentos,
                                    env=entorno_del_programa(self.pantalla, carpeta, self.programa),
                                    stdout=subprocess.DEVNULL, stderr=salida)

    def errores_del_programa(self):
        try:
            with open(self.errores) as entrada:
                return entrada.read()[-3000:]
        except (OSError, AttributeError):
            return ''

    def aplicacion(self, proceso):
        def hallar():
            escritorio = self.pyatspi.Registry.getDesktop(0)
            for app in escritorio:
                if app is not None and app.get_process_id() == proceso.pid:
                    return app
            return None
        return esperar(hallar, 'la aplicación en el bus de accesibilidad')

    def ventana(self, app, titulo, plazo=PLAZO):
        def hallar():
            for v in app:
                if v is not None and v.name == titulo and v.getState().contains(self.pyatspi.STATE_SHOWING):
                    return v
            return None
        return esperar(hallar, 'la ventana "%s"' % titulo, plazo)

    def revisar(self, ventana, que):
        arbol = Arbol(self.pyatspi, ventana)
        for falta in arbol.sin_nombre():
            self.faltas.append('%s: %s sin nombre' % (que, falta))
        print('%s: %d nodos, %d sin nombre' % (que, len(arbol.nodos), len(arbol.sin_nombre())))
        return arbol

    def control(self, ventana, nombre, rol=None):
        nodo = Arbol(self.pyatspi, ventana).buscar(nombre, rol)
        if nodo is None:
            raise Fallo('no se encuentra "%s" en "%s"' % (nombre, ventana.name))
        return nodo

    def filas_con_estado(self, principal):
        lista = self.control(principal, 'Conciliaciones')
        tabla = lista.queryTable()
        if tabla.nRows == 0:
            self.faltas.append('la lista principal no tiene filas')
        for fila in range(tabla.nRows):
            icono = tabla.getAccessibleAt(fila, 0).name
            estado = tabla.getAccessibleAt(fila, 9).name
            if icono not in ESTADOS or icono != estado:
                self.faltas.append('fila %d de la lista: el icono se lee "%s" y el estado es "%s"'
                                   % (fila, icono, estado))
        print('lista principal: %d filas leen su estado' % tabla.nRows)

    def enfocado(self, ventana):
        for _, nodo in Arbol(self.pyatspi, ventana).nodos:
            if nodo.getState().contains(self.pyatspi.STATE_FOCUSED) and \
                    nodo.getRole() not in roles_de_elemento(self.pyatspi):
                return nodo
        return None

    def recorrido_con_tab(self, ventana, primero, pasos):
        """What the reader says as Tab goes from `primero` on."""
        pulsar_en(self.pantalla, ventana.name)  # the window active: its focus is the keyboard's
        primero.queryComponent().grabFocus()
        esperar(lambda: self.enfocado(ventana) is not None, 'el foco en "%s"' % primero.name, 10)
        dichos = []
        for _ in range(pasos):
            nodo = self.enfocado(ventana)
            dichos.append(nodo)
            pulsar_en(self.pantalla, ventana.name, 'Tab')
            time.sleep(0.3)
        return dichos

    def principal_y_dialogos(self, carpeta):
        proceso = self.iniciar(carpeta, ['--demo'])
        try:
            app = self.aplicacion(proceso)
            principal = self.ventana(app, VENTANA_PRINCIPAL)
            esperar(lambda: self.control(principal, 'Conciliaciones').queryTable().nRows > 0,
                    'la lista cargada')
            arbol = self.revisar(principal, 'ventana principal')
            self.filas_con_estado(principal)
            recorrido = self.recorrido_con_tab(principal, self.control(principal, 'Cargar'), len(ORDEN_PRINCIPAL))
            nombres = [n.name if n is not None else '(nada)' for n in recorrido]
            if nombres != ORDEN_PRINCIPAL:
                self.faltas.append('Tab en la ventana principal va por %s, no por %s' % (nombres, ORDEN_PRINCIPAL))
            if self.leer:
                print('\n== Ventana principal, como la recorre un lector ==\n' + arbol.lectura())
                print('\n== Ventana principal, con Tab ==')
                for n in recorrido:
                    print('  ' + (dicho(self.pyatspi, n) if n is not None else '(sin foco)'))

            # The momentary opening of the first row (finalised in the demo).
            pulsar(self, principal, self.control(principal, 'Apertura Momentanea'))
            apertura = self.ventana(app, 'Apertura Momentanea')
            arbol = self.revisar(apertura, 'apertura momentánea')
            if self.leer:
                print('\n== Apertura momentánea, como la recorre un lector ==\n' + arbol.lectura())
                print('\n== Apertura momentánea, con Tab ==')
                for n in self.recorrido_con_tab(apertura, self.control(apertura, 'Motivo de apertura'), 3):
                    print('  ' + (dicho(self.pyatspi, n) if n is not None else '(sin foco)'))
            accion(self.control(apertura, 'Cancelar'), 'Press')
            esperar(lambda: not any(v is not None and v.name == 'Apertura Momentanea' for v in app),
                    'el cierre de la apertura momentánea')

            # The history: one reconciliation, all of them, the chart.
            pulsar(self, principal, self.control(principal, 'Ver Historial de Acciones'))
            historial = self.ventana(app, 'Historial de Acciones')
            self.revisar(historial, 'historial de una conciliación')
            accion(self.control(historial, 'Todas las conciliaciones'), 'Toggle', 'Press')
            esperar(lambda: self.control(historial, 'Aperturas de todas las conciliaciones'),
                    'la grilla de todas las conciliaciones')
            self.revisar(historial, 'historial de todas las conciliaciones')
            accion(self.control(historial, 'Gráfico', self.pyatspi.ROLE_PAGE_TAB), 'Press', 'Switch')
            grafico = esperar(lambda: next((n for _, n in Arbol(self.pyatspi, historial).nodos
                                            if n.getRole() == self.pyatspi.ROLE_CHART), None), 'el gráfico')
            self.revisar(historial, 'historial: gráfico')
            print('gráfico: "%s" — %s' % (grafico.name, grafico.description))
            accion(self.control(historial, 'Salir'), 'Press')
            esperar(lambda: not any(v is not None and v.name == 'Historial de Acciones' for v in app),
                    'el cierre del historial')

            # F5 in the account box: the lookup; in the date box: the picker.
            for caja, titulo, que in (('Cuenta', 'Consulta...', 'consulta de cuentas'),
                                      ('Fecha', 'Fecha', 'selector de fecha')):
                pulsar_en(self.pantalla, VENTANA_PRINCIPAL)
                self.control(principal, caja, self.pyatspi.ROLE_TEXT).queryComponent().grabFocus()
                time.sleep(0.3)
                pulsar_en(self.pantalla, VENTANA_PRINCIPAL, 'F5')
                dialogo = self.ventana(app, titulo)
                self.revisar(dialogo, que)
                accion(self.control(dialogo, 'Cancelar'), 'Press')
                esperar(lambda: not any(v is not None and v.name == titulo and
                                        v.getState().contains(self.pyatspi.STATE_SHOWING) for v in app),
                        'el cierre de ' + que)

            pulsar(self, principal, self.control(principal, 'Salir'))
            proceso.wait(timeout=PLAZO)
        finally:
            terminar(proceso)

    def conexion(self, carpeta):
        """Started without the session's parameters, the program asks for them."""
        proceso = self.iniciar(carpeta, [])
        try:
            app = self.aplicacion(proceso)
            dialogo = self.ventana(app, 'Control de Acceso')
            arbol = self.revisar(dialogo, 'diálogo de conexión')
            if self.leer:
                print('\n== Diálogo de conexión, como lo recorre un lector ==\n' + arbol.lectura())
            accion(self.control(dialogo, 'Cancelar', self.pyatspi.ROLE_PUSH_BUTTON), 'Press')
            proceso.wait(timeout=PLAZO)
        finally:
            terminar(proceso)


def terminar(proceso):
    if proceso.poll() is None:
        proceso.terminate()
        try:
            proceso.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proceso.kill()
            proceso.wait()


def main():
    argumentos = [a for a in sys.argv[1:] if not a.startswith('--')]
    leer = '--leer' in sys.argv[1:]
    if len(argumentos) != 1:
        print(__doc__)
        return 2
    programa = os.path.abspath(argumentos[0])
    if os.environ.get(EN_BUS) != '1':
        en_un_bus_propio()
    try:
        import pyatspi
    except ImportError:
        saltar('falta python3-pyatspi')
    disponible, motivo = bus_accesible_disponible()
    if not disponible:
        saltar('el bus de accesibilidad no arranca: ' + motivo)

    pantalla = Pantalla()
    revision = Revision(pyatspi, pantalla, programa, leer)
    try:
        with tempfile.TemporaryDirectory(prefix='quintaro-arbol-') as carpeta:
            try:
                revision.principal_y_dialogos(carpeta)
                revision.conexion(carpeta)
            except Fallo as fallo:
                # What was found nameless so far, where the walk stopped and
                # what the program said.
                for falta in revision.faltas:
                    print('  ' + falta)
                print('FALLA: ' + str(fallo))
                errores = revision.errores_del_programa().strip()
                if errores:
                    print('El programa escribió:\n' + errores)
                return 1
    finally:
        pantalla.cerrar()
    if revision.faltas:
        print('\nFALLA: %d problemas:' % len(revision.faltas))
        for falta in revision.faltas:
            print('  ' + falta)
        return 1
    print('Todo control tiene nombre y la lista lee sus estados.')
    return 0


if __name__ == '__main__':
    sys.exit(main())
