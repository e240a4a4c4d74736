#!/usr/bin/python3
"""Reads two game windows as a screen reader does, over a real AT-SPI bus.

Usage: prueba_bus_accesible.py PROGRAM GAME

Starts its own X server, session bus and accessibility bus, runs PROGRAM
(ventanas_accesibles) for GAME, and checks what the accessibility tree says:
the board is a table of named cells, the focused cell follows the arrows, the
text boxes are named and read-only, the clocks tell nothing as they tick.
Everything it starts it stops. Exit 77 (skipped) when a tool is missing.
"""
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SALTAR = 77
LANZADOR = "/usr/libexec/at-spi-bus-launcher"
ACC = "org.a11y.atspi.Accessible"
PROPS = "org.freedesktop.DBus.Properties"
ESTADO_EDITABLE, ESTADO_ENFOCADO, ESTADO_SOLO_LECTURA = 7, 12, 43
ROL_CASILLA = 56  # ATSPI_ROLE_TABLE_CELL

try:
    import dbus
    import dbus.mainloop.glib
    from gi.repository import GLib
except ImportError as e:
    print(f"Falta python3-dbus o python3-gi ({e}): se salta la prueba.")
    sys.exit(SALTAR)
for herramienta in ("Xvfb", "dbus-daemon"):
    if not shutil.which(herramienta):
        print(f"Falta {herramienta}: se salta la prueba.")
        sys.exit(SALTAR)
if not os.access(LANZADOR, os.X_OK):
    print(f"Falta {LANZADOR} (at-spi2-core): se salta la prueba.")
    sys.exit(SALTAR)

programa, juego = sys.argv[1], sys.argv[2]
procesos = []
carpeta = tempfile.mkdtemp(prefix="quintaval-atspi-")
os.chmod(carpeta, 0o700)
fallos = []


def comprobar(condicion, texto):
    if not condicion:
        fallos.append(texto)
        print("FALLO:", texto)


def arrancar(orden, **opciones):
    # Each in a session of its own, so that stopping it stops what it started.
    p = subprocess.Popen(orden, start_new_session=True, **opciones)
    procesos.append(p)
    return p


def leer_linea(fd, plazo):
    """One line from fd, or None when the deadline passes first."""
    datos = b""
    while time.monotonic() < plazo:
        listos, _, _ = select.select([fd], [], [], max(0.0, plazo - time.monotonic()))
        if not listos:
            break
        trozo = os.read(fd, 1)
        if not trozo:
            break
        if trozo == b"\n":
            return datos.decode()
        datos += trozo
    return None


def esperar(condicion, segundos, que):
    plazo = time.monotonic() + segundos
    contexto = GLib.MainContext.default()
    while True:
        while contexto.iteration(False):
            pass
        valor = condicion()
        if valor:
            return valor
        if time.monotonic() > plazo:
            raise RuntimeError("no llega a tiempo: " + que)
        time.sleep(0.05)


def parar():
    for p in reversed(procesos):
        if p.poll() is None:
            try:
                os.killpg(p.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
        else:
            # Whatever it left behind in its session goes too.
            try:
                os.killpg(p.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
    shutil.rmtree(carpeta, ignore_errors=True)


class Lector:
    """The tree of one application on the accessibility bus."""

    def __init__(self, bus):
        self.bus = bus

    def obj(self, ref):
        return self.bus.get_object(ref[0], ref[1], introspect=False)

    def prop(self, ref, interfaz, nombre):
        return self.obj(ref).Get(interfaz, nombre, dbus_interface=PROPS)

    def nombre(self, ref):
        return str(self.prop(ref, ACC, "Name"))

    def rol(self, ref):
        return str(self.obj(ref).GetRoleName(dbus_interface=ACC))

    def estados(self, ref):
        palabras = self.obj(ref).GetState(dbus_interface=ACC)
        return {i for i in range(64) if palabras[i // 32] & (1 << (i % 32))}

    def interfaces(self, ref):
        return {str(i) for i in self.obj(ref).GetInterfaces(dbus_interface=ACC)}

    def hijos(self, ref):
        return [(str(n), str(p)) for n, p in self.obj(ref).GetChildren(dbus_interface=ACC)]

    def texto(self, ref):
        return str(self.obj(ref).GetText(0, -1, dbus_interface="org.a11y.atspi.Text"))

    def todos(self, ref):
        """Every object under ref but the cells of tables (read through the table)."""
        salida = [ref]
        if self.rol(ref) != "table":
            for h in self.hijos(ref):
                salida += self.todos(h)
        return salida

    def celda(self, tabla, fila, columna):
        n, p = self.obj(tabla).GetAccessibleAt(fila, columna, dbus_interface="org.a11y.atspi.Table")
        return (str(n), str(p))

    def dimensiones(self, tabla):
        t = "org.a11y.atspi.Table"
        return int(self.prop(tabla, t, "NRows")), int(self.prop(tabla, t, "NColumns"))

    def enfocada(self, tabla):
        filas, columnas = self.dimensiones(tabla)
        for f in range(filas):
            for c in range(columnas):
                if ESTADO_ENFOCADO in self.estados(self.celda(tabla, f, c)):
                    return (f, c)
        return None

    def nombres(self, tabla):
        filas, columnas = self.dimensiones(tabla)
        return [[self.nombre(self.celda(tabla, f, c)) for c in range(columnas)] for f in range(filas)]


# What each game's opening leaves, by window: (table name, row, column) -> cell name.
CELDAS = {
    "TRES EN RAYA": {
        "Ana": {("Tablero", 1, 1): "B2, ficha X", ("Tablero", 0, 0): "A1, ficha O",
                ("Tablero", 0, 2): "C1, ficha X", ("Tablero", 2, 2): "C3"},
    },
    "BATALLA NAVAL": {
        "Ana": {("Tablero", 10, 10): "J10, agua", ("Tablero", 1, 1): "A1, impacto",
                ("Tablero", 7, 3): "C7, impacto", ("Tablero", 6, 2): "B6, agua",
                ("Tablero", 0, 1): "A", ("Tablero", 10, 0): "10", ("Flota", 1, 1): "A1, portaaviones"},
        "Luis": {("Tablero", 6, 5): "E6, agua", ("Flota", 1, 1): "A1, portaaviones, impacto",
                 ("Flota", 7, 4): "D7, destructor, impacto", ("Flota", 9, 1): "A9, destructor"},
    },
    "Ajedrez": {
        "Ana": {("Tablero", 5, 5): "E4, peón blanco", ("Tablero", 6, 6): "F3, caballo blanco",
                ("Tablero", 7, 5): "E2", ("Tablero", 0, 1): "A", ("Tablero", 8, 0): "1"},
        # Black sees the board turned: e5 is in grid row 5, column 4.
        "Luis": {("Tablero", 5, 4): "E5, peón negro", ("Tablero", 6, 6): "C6, caballo negro",
                 ("Tablero", 0, 1): "H"},
    },
}
DIMENSIONES = {"TRES EN RAYA": (3, 3), "BATALLA NAVAL": (11, 11), "Mini-Estratega": (9, 8),
               "Estratega": (11, 11), "Ajedrez": (9, 9)}


def revisar_ventana(lector, ventana, quien, orden):
    objetos = lector.todos(ventana)
    por_nombre = {}
    for o in objetos:
        por_nombre.setdefault(lector.nombre(o), o)
    tablas = {lector.nombre(o): o for o in objetos if lector.rol(o) == "table"}
    comprobar("Tablero" in tablas, f"{quien}: no hay tabla «Tablero» (hay {sorted(tablas)})")
    if "Tablero" not in tablas:
        return
    tablero = tablas["Tablero"]
    comprobar(lector.dimensiones(tablero) == DIMENSIONES[juego],
              f"{quien}: el tablero tiene {lector.dimensiones(tablero)} celdas")
    comprobar(len(lector.hijos(tablero)) == DIMENSIONES[juego][0] * DIMENSIONES[juego][1],
              f"{quien}: el tablero tiene {len(lector.hijos(tablero))} hijos")
    casilla = lector.celda(tablero, 1, 1)
    comprobar(lector.obj(casilla).GetRole(dbus_interface=ACC) == ROL_CASILLA,
              f"{quien}: una casilla tiene el papel {lector.rol(casilla)}")

    for (tabla, fila, columna), esperado in CELDAS.get(juego, {}).get(quien, {}).items():
        comprobar(tabla in tablas, f"{quien}: no hay tabla «{tabla}»")
        if tabla in tablas:
            dicho = lector.nombre(lector.celda(tablas[tabla], fila, columna))
            comprobar(dicho == esperado, f"{quien}: {tabla} ({fila}, {columna}) dice «{dicho}», no «{esperado}»")

    if juego in ("Mini-Estratega", "Estratega"):
        nombres = [n for fila in lector.nombres(tablero) for n in fila]
        propio, ajeno = ("roja", "azul") if quien == "Ana" else ("azul", "roja")
        comprobar(sum(n.endswith(", bandera " + propio) for n in nombres) == 1,
                  f"{quien}: su bandera no está una vez")
        comprobar(not any(n.endswith(", bandera " + ajeno) for n in nombres),
                  f"{quien}: la bandera del otro se deja oír")
        comprobar(any(n.endswith(", pieza " + ajeno) for n in nombres), f"{quien}: no se oyen las piezas del otro")
        comprobar(lector.nombre(lector.celda(tablero, 0, 1)) == "A", f"{quien}: la cabecera no dice A")
        comprobar(lector.rol(lector.celda(tablero, 0, 1)) == "column header",
                  f"{quien}: la cabecera tiene el papel {lector.rol(lector.celda(tablero, 0, 1))}")

    cajas = ["Estado", "Mensajes"] + {"BATALLA NAVAL": ["Barcos"], "Ajedrez": ["Relojes", "Jugadas"]}.get(juego, [])
    for caja in cajas:
        comprobar(caja in por_nombre, f"{quien}: no hay caja «{caja}»")
        if caja not in por_nombre:
            continue
        o = por_nombre[caja]
        estados = lector.estados(o)
        comprobar(ESTADO_EDITABLE not in estados, f"{quien}: «{caja}» se ofrece editable")
        comprobar(ESTADO_SOLO_LECTURA in estados, f"{quien}: «{caja}» no dice que es de solo lectura")
        comprobar("org.a11y.atspi.EditableText" not in lector.interfaces(o), f"{quien}: «{caja}» se deja editar")
        comprobar("org.a11y.atspi.Text" in lector.interfaces(o), f"{quien}: «{caja}» no deja leer su texto")
    if juego == "Ajedrez" and "Jugadas" in por_nombre:
        jugadas = lector.texto(por_nombre["Jugadas"])
        comprobar("1. e2-e4, e7-e5" in jugadas, f"{quien}: las jugadas dicen «{jugadas}»")

    # The focused cell follows the arrows, with a focus event for the cell.
    ventana = "servidor" if quien == "Ana" else "cliente"
    orden(f"tecla {ventana} Right")
    inicio = esperar(lambda: lector.enfocada(tablero), 10, f"{quien}: una casilla enfocada")
    filas, _ = lector.dimensiones(tablero)
    focos.clear()
    if inicio[0] + 1 < filas:
        orden(f"tecla {ventana} Down")
        abajo = (inicio[0] + 1, inicio[1])
    else:
        orden(f"tecla {ventana} Up")
        abajo = (inicio[0] - 1, inicio[1])
    try:
        esperar(lambda: lector.enfocada(tablero) == abajo, 10, f"{quien}: el foco en {abajo}")
    except RuntimeError as e:
        comprobar(False, f"{e}; está en {lector.enfocada(tablero)}")
    destino = lector.celda(tablero, *abajo)[1]
    try:
        esperar(lambda: destino in focos, 10, f"{quien}: el aviso de foco de {abajo}")
    except RuntimeError as e:
        comprobar(False, str(e))


focos = []
textos = []
try:
    # An X server of its own: AT-SPI is not offered by the offscreen platform.
    lectura, escritura = os.pipe()
    arrancar(["Xvfb", "-displayfd", str(escritura), "-nolisten", "tcp", "-screen", "0", "1600x1200x24"],
             pass_fds=(escritura,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(escritura)
    pantalla = leer_linea(lectura, time.monotonic() + 20)
    os.close(lectura)
    if not pantalla:
        raise RuntimeError("Xvfb no dice su pantalla")
    sesion = arrancar(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE,
                      stderr=subprocess.DEVNULL)
    direccion = leer_linea(sesion.stdout.fileno(), time.monotonic() + 20)
    if not direccion:
        raise RuntimeError("el bus de sesión no dice su dirección")
    entorno = dict(os.environ, DISPLAY=":" + pantalla.strip(), DBUS_SESSION_BUS_ADDRESS=direccion,
                   XDG_RUNTIME_DIR=carpeta, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    entorno.pop("QT_ACCESSIBILITY", None)
    arrancar([LANZADOR, "--launch-immediately"], env=entorno, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus_sesion = dbus.bus.BusConnection(direccion)
    a11y = esperar(lambda: bus_sesion.name_has_owner("org.a11y.Bus") and str(bus_sesion.get_object(
        "org.a11y.Bus", "/org/a11y/bus").GetAddress(dbus_interface="org.a11y.Bus")), 20, "el bus de accesibilidad")
    bus = dbus.bus.BusConnection(a11y)
    registro = bus.get_object("org.a11y.atspi.Registry", "/org/a11y/atspi/registry")
    # As a screen reader does: say which events it listens to, so that the program sends them.
    for suceso in ("focus:", "object:state-changed:focused", "object:text-changed"):
        registro.RegisterEvent(suceso, dbus.Array([], signature="s"), "", dbus_interface="org.a11y.atspi.Registry")
    bus.add_signal_receiver(lambda *a, **k: focos.append(k["camino"]), signal_name="Focus",
                            dbus_interface="org.a11y.atspi.Event.Focus", path_keyword="camino")
    bus.add_signal_receiver(lambda *a, **k: textos.append(k["camino"]), signal_name="TextChanged",
                            dbus_interface="org.a11y.atspi.Event.Object", path_keyword="camino")

    ventanas = arrancar([programa, juego], env=entorno, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    salida = ventanas.stdout.fileno()
    plazo_total = time.monotonic() + 90
    linea = ""
    while linea is not None and linea != "listo":
        linea = leer_linea(salida, plazo_total)
        if linea and linea != "listo":
            print(linea)  # what the program says when its opening fails
    if linea != "listo":
        raise RuntimeError(f"las ventanas no llegan a estar listas (salida {ventanas.poll()})")

    def orden(texto):
        ventanas.stdin.write((texto + "\n").encode())
        ventanas.stdin.flush()
        # The program answers once the key is handled; meanwhile the bus is served.
        plazo = time.monotonic() + 20
        while True:
            while GLib.MainContext.default().iteration(False):
                pass
            listos, _, _ = select.select([salida], [], [], 0.05)
            if listos:
                respuesta = leer_linea(salida, plazo)
                if respuesta == "hecho":
                    return
            if time.monotonic() > plazo:
                raise RuntimeError("sin respuesta a " + texto)

    lector = Lector(bus)
    raiz = bus.get_object("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
    apps = esperar(lambda: [(str(n), str(p)) for n, p in raiz.GetChildren(dbus_interface=ACC)], 20,
                   "la aplicación en el bus")
    app = apps[0]
    ventanas_app = esperar(lambda: [v for v in lector.hijos(app) if lector.nombre(v).startswith(("Ana", "Luis"))]
                           if len(lector.hijos(app)) >= 2 else None, 20, "las dos ventanas")
    for v in ventanas_app:
        quien = "Ana" if lector.nombre(v).startswith("Ana") else "Luis"
        revisar_ventana(lector, v, quien, orden)

    if juego == "TRES EN RAYA":
        # The client's move reaches the server's window as one text event, on its log.
        servidor = next(v for v in ventanas_app if lector.nombre(v).startswith("Ana"))
        objetos = lector.todos(servidor)
        cajas = {o[1] for o in objetos if lector.nombre(o) in ("Estado", "Mensajes")}
        tablero = next(o for o in objetos if lector.rol(o) == "table")
        textos.clear()
        orden("clic cliente 2 2")
        esperar(lambda: lector.nombre(lector.celda(tablero, 2, 2)) == "C3, ficha O", 10, "la jugada del otro")
        while GLib.MainContext.default().iteration(False):
            pass
        avisos = [p for p in textos if p in cajas]
        comprobar(len(avisos) == 1, f"la jugada del otro se cuenta {len(avisos)} veces")

    if juego == "Ajedrez":
        # The clocks run once White has moved: wait for a new time, and no text event of theirs may have come.
        servidor = next(v for v in ventanas_app if lector.nombre(v).startswith("Ana"))
        relojes = next(o for o in lector.todos(servidor) if lector.nombre(o) == "Relojes")
        antes = lector.texto(relojes)
        textos.clear()
        esperar(lambda: lector.texto(relojes) != antes, 10, "el reloj avanza")
        comprobar(relojes[1] not in textos, "los relojes avisan cada segundo")

    ventanas.stdin.write(b"fin\n")
    ventanas.stdin.close()
    try:
        comprobar(ventanas.wait(timeout=20) == 0, f"las ventanas acaban con {ventanas.returncode}")
    except subprocess.TimeoutExpired:
        fallos.append("las ventanas no se cierran")
except (RuntimeError, dbus.DBusException) as e:
    fallos.append(str(e))
    print("FALLO:", e)
finally:
    parar()

if fallos:
    print(f"{len(fallos)} fallos en {juego}")
    sys.exit(1)
print(f"{juego}: lo que oye un lector de pantalla es correcto")
