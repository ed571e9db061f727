#!/usr/bin/env bash
# Installs the Debian packages QUINTARO needs to build, run and test, when any
# is missing. Safe to run again: it does nothing when all are present.
set -euo pipefail

paquetes=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev            # Widgets, PrintSupport, Test
  qt6-svg-dev             # the window icon drawn from its SVG at every size
  qt6-translations-l10n   # Qt's own dialogs in Spanish
  qt6-l10n-tools          # lrelease: the Spanish texts Qt's own translation lacks
  qt6-charts-dev libqt6charts6  # the chart of openings per month in the history
  libqt6opengl6-dev       # Qt Charts' CMake files need it, and qt6-charts-dev does not bring it
  unixodbc unixodbc-dev   # the ODBC driver manager
  libsqliteodbc           # the embedded engine's ODBC driver ("SQLite3")
  postgresql              # the private server the tests start (scripts/servidor-postgres.sh)
  odbc-postgresql         # its ODBC driver ("PostgreSQL Unicode")
  libgtest-dev libbenchmark-dev
  libsqlite3-dev          # the engine itself: asked whether another workstation writes; the benchmarks read it directly
  libpq-dev               # the list benchmark reads the server through its own library, beside the program
  libxlsxwriter-dev       # spreadsheet export
  poppler-utils           # tests read the report's PDF back (pdftotext)
  python3-openpyxl        # tests read the exported workbook back
  fonts-dejavu-core       # text for the offscreen platform
  locales                 # es_AR.UTF-8, the workstations' regional settings
  dpkg-dev file           # the Debian package's dependencies (dpkg-shlibdeps)
  desktop-file-utils      # tests validate the menu entry
  lintian appstream man-db  # tests check the Debian package, its AppStream entry and its manual page
  xvfb xdotool            # tests run the installed copy on a display of their own
  # The screen-reader check (scripts/arbol-accesible.py) reads the program
  # through Qt's AT-SPI bridge on a session bus of its own: at-spi2-core
  # starts the accessibility bus and its registry, python3-pyatspi is the
  # reader's side, dbus-x11 brings dbus-run-session's bus for an X display.
  at-spi2-core python3-pyatspi dbus-x11
  clang-14 libfuzzer-14-dev libclang-rt-14-dev  # the parsers' fuzz targets (scripts/fuzz.sh)
  clang-format-14         # ctest formato_de_codigo holds the sources to .clang-format
)

faltan=()
for p in "${paquetes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
done

if ((${#faltan[@]})); then
  echo "Instalando: ${faltan[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${faltan[@]}"
fi

# The program and its tests run under Argentine Spanish regional settings.
if ! locale -a 2>/dev/null | grep -qi '^es_AR\.utf-\?8$'; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" sed -i 's/^# *\(es_AR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^es_AR.UTF-8 UTF-8' /etc/locale.gen || echo 'es_AR.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen es_AR.UTF-8 >/dev/null
fi
