#!/usr/bin/env bash
# Installs what is missing, builds, lays out a demo installation under
# build/demo (QIRA.INI, its folders, an embedded Firebird database made from
# db/) and starts the program on it. Extra arguments go to the program.
set -euo pipefail
source "$(dirname "$0")/common.sh"

install_packages
[ -f "$KVO_BUILD/CMakeCache.txt" ] || configure
build kvoqz kvoqz-leitor-planilha kvoqz-demo-setup kvo_template_db

DEMO=$KVO_BUILD/demo
ANO=2026
PROG=$DEMO/QIRA_8
BASE=$PROG/CIDADES/DEMO/
DATA=${BASE}ARQ$ANO

mkdir -p "$PROG" "$DATA" "$PROG/MORVIX" "${BASE}RTM"
# A new database when there is none, when asked, or when db/ changed since the
# copy (the stamp file records when it was made; the database itself changes
# whenever the program runs).
STAMP=$DATA/.copiado-do-modelo
if [ ! -f "$DATA/QIRA$ANO.FDB" ] || [ "${KVO_DEMO_RESET:-0}" = 1 ] || [ ! -f "$STAMP" ] \
   || [ "$KVO_BUILD/db/kvoqz-template.fdb" -nt "$STAMP" ]; then
  echo "== demo database"
  cp "$KVO_BUILD/db/kvoqz-template.fdb" "$DATA/QIRA$ANO.FDB"
  touch "$STAMP"
fi
if [ ! -f "$PROG/QIRA.INI" ]; then
  cat > "$PROG/QIRA.INI" <<INI
[QIRA]
ANO=$ANO
DLL=
Servidor=
Caminho_Base_Dados=$BASE
TERMINAL_SERVICES=N
[LOGIN]
Usuario=ADMIN
INI
fi
WORKBOOK=$PROG/MORVIX/Plano_de_Contas_PCASP_QZ.xls
if [ "$KVO_ROOT/scripts/make-demo-workbook.py" -nt "$WORKBOOK" ]; then /usr/bin/python3 "$KVO_ROOT/scripts/make-demo-workbook.py" "$WORKBOOK"; fi
"$KVO_BUILD/app/kvoqz-demo-setup" "$PROG" --tabelas "$WORKBOOK"
cp -f "$KVO_BUILD/app/kvoqz" "$PROG/kvoqz"
# The workbook reader runs as a process of its own, next to the program.
cp -f "$KVO_BUILD/app/kvoqz-leitor-planilha" "$PROG/kvoqz-leitor-planilha"
echo "== starting $PROG/kvoqz"
cd "$PROG"
# The embedded engine keeps its lock files apart from a server's.
export FIREBIRD_LOCK=$DEMO/fblock
mkdir -p "$FIREBIRD_LOCK"
exec ./kvoqz "$@"
