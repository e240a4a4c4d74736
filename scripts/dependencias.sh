# shellcheck shell=bash disable=SC2034  # the package lists are used by the scripts that source this one
# Sourced by the other scripts: installs the Debian packages the build needs.
PAQUETES=(cmake ninja-build g++ pkg-config libgl-dev qt6-base-dev qt6-qpa-plugins qt6-multimedia-dev qt6-translations-l10n fonts-liberation
          libgtest-dev libavahi-client-dev libminiupnpc-dev libnatpmp-dev)
# Only for the tests: the validators of the desktop entry and the software-centre
# metadata, man, which checks the manual page, and a private D-Bus, an Avahi
# daemon, its browser and `ip` for the discovery test, which runs them in a
# network namespace of its own; `nft`, with which the lost-link test silences
# the game's port in a namespace of its own; miniupnpd (its nftables build) and
# upnpc for the port-mapping test, which runs its own router in namespaces of its
# own (Debian installs miniupnpd's service disabled and does not start it unless
# debconf is told to); an X server, the accessibility bus and Python's D-Bus
# bindings for the test that reads the windows as a screen reader does, on a
# display and buses of its own.
PAQUETES_PRUEBAS=(desktop-file-utils appstream man-db dbus-daemon avahi-daemon avahi-utils iproute2 nftables
                  miniupnpd miniupnpd-nftables miniupnpc xvfb at-spi2-core python3-dbus python3-gi)
# node and npm, with which the test set-up installs chess.js (pinned) into the
# build folder to read the chess window's PGN and FEN back. Only when the commands
# are missing: a node from elsewhere (NodeSource's) brings its own npm and
# conflicts with Debian's.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    PAQUETES_PRUEBAS+=(nodejs npm)
fi
# For the package, and for the test that makes one: dpkg-shlibdeps and the `file`
# it needs to find the binary's libraries, and lintian, Debian's package checker.
PAQUETES_PAQUETE=(dpkg-dev file lintian)
# Only for running the benchmarks (banco_perft.sh): Stockfish, the engine the chess
# move generator is measured against. Neither the program nor its tests need it.
PAQUETES_BANCO=(stockfish)

instalar_dependencias() {
    local faltan=()
    for p in "${PAQUETES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
    done
    [ ${#faltan[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Instalando: ${faltan[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${faltan[@]}"
    else
        echo "Faltan paquetes. Instálelos con:"
        echo "  sudo apt-get install -y ${faltan[*]}"
        exit 1
    fi
}
