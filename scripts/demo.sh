#!/usr/bin/env bash
# Installs what is missing, builds, lays out a demo installation under
# build/demo (QIRA.INI, its folders, an embedded Firebird database made from
# db/) and starts the program on it. Extra arguments go to the program.
# KVO_DEMO_ANO=2018 opens the same body's exercise 2018 (the 2013 layout).
set -euo pipefail
source "$(dirname "$0")/common.sh"

install_packages
[ -f "$KVO_BUILD/CMakeCache.txt" ] || configure
build kvoqz kvoqz-leitor-planilha kvoqz-demo-setup kvo_template_db

DEMO=$KVO_BUILD/demo
ANO=${KVO_DEMO_ANO:-2026}
case $ANO in 2026|2018) ;; *) echo "KVO_DEMO_ANO: 2026 or 2018" >&2; exit 2 ;; esac
PROG=$DEMO/QIRA_8
BASE=$PROG/CIDADES/DEMO/
DATA=${BASE}ARQ$ANO

mkdir -p "$PROG" "$DATA" "$PROG/MORVIX" "${BASE}RTM" "$DEMO/fblock"
# A new database when there is none, when asked, or when db/ changed since the
# copy (the stamp file records when it was made; the database itself changes
# whenever the program runs).
STAMP=$DATA/.copiado-do-modelo
if [ ! -f "$DATA/QIRA$ANO.FDB" ] || [ "${KVO_DEMO_RESET:-0}" = 1 ] || [ ! -f "$STAMP" ] \
   || [ "$KVO_BUILD/db/kvoqz-template.fdb" -nt "$STAMP" ]; then
  echo "== demo database"
  cp "$KVO_BUILD/db/kvoqz-template.fdb" "$DATA/QIRA$ANO.FDB"
  if [ "$ANO" != 2026 ]; then
    FIREBIRD_LOCK=$DEMO/fblock isql-fb -q -bail -ch UTF8 -user SYSDBA "$DATA/QIRA$ANO.FDB" \
      -i "$KVO_ROOT/db/exercicio-$ANO.sql"
  fi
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
Usuario=MASTER
INI
fi
# The exercise opened is the one asked for.
sed -i -e "s/^ANO=.*/ANO=$ANO/" -e "s/^Usuario=ADMIN$/Usuario=MASTER/" "$PROG/QIRA.INI"
WORKBOOK=$PROG/MORVIX/Plano_de_Contas_PCASP_QZ.xls
if [ "$KVO_ROOT/scripts/make-demo-workbook.py" -nt "$WORKBOOK" ]; then /usr/bin/python3 "$KVO_ROOT/scripts/make-demo-workbook.py" "$WORKBOOK"; fi
"$KVO_BUILD/app/kvoqz-demo-setup" "$PROG" --tabelas "$WORKBOOK"
# Blank court templates for the annex catalogues (the entities' copies are the program's).
/usr/bin/python3 "$KVO_ROOT/scripts/make-demo-templates.py" "$PROG/MORVIX"
cp -f "$KVO_BUILD/app/kvoqz" "$PROG/kvoqz"
# The workbook reader runs as a process of its own, next to the program.
cp -f "$KVO_BUILD/app/kvoqz-leitor-planilha" "$PROG/kvoqz-leitor-planilha"
echo "== starting $PROG/kvoqz"
cd "$PROG"
# The embedded engine keeps its lock files apart from a server's.
export FIREBIRD_LOCK=$DEMO/fblock
mkdir -p "$FIREBIRD_LOCK"
exec ./kvoqz "$@"
