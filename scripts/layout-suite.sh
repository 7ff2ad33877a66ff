#!/usr/bin/env bash
# Lays out a runnable suite folder from a build:
#   SUITE/Corvane, SUITE/Belmisk/facturi, SUITE/Kestova/Kestova, SUITE/Ostrela/facturi,
#   SUITE/Dum_Trel/dumtrel, each program's db/ and report templates.
# Databases are created from their schema the first time only; an existing database
# or a template the user edited is never overwritten.
# Usage: scripts/layout-suite.sh BUILD_DIR SUITE_DIR
set -euo pipefail
here="${SUITE_SOURCE_DIR:-$(cd "$(dirname "$0")/.." && pwd)}"
build="$(cd "$1" && pwd)"
suite="$2"
bin="$build/bin"
mkdir -p "$suite"
suite="$(cd "$suite" && pwd)"

copy_program() { # source-name folder target-name
  local src="$bin/$1"
  [ -x "$src" ] || return 0
  mkdir -p "$suite/$2"
  install -m 755 "$src" "$suite/$2/$3"
}

copy_program corvane . Corvane
copy_program belmisk Belmisk facturi
copy_program kestova Kestova Kestova
copy_program ostrela Ostrela facturi
copy_program dumtrel Dum_Trel dumtrel

# Databases: one schema may come in several files (the incoming invoices add their
# tables to the stock database).
make_db() { # target schema-files...
  local target="$1"; shift
  local files=()
  for f in "$@"; do [ -f "$f" ] && files+=("$f"); done
  local tmp; tmp="$(mktemp)"
  if [ ${#files[@]} -eq 0 ]; then
    # The program that owns this database is not built yet, but the others open the
    # file at start: a database without tables stands in, replaced by the real one
    # later. (An empty file is no database: the programs refuse to open it.)
    [ -s "$target" ] && { rm -f "$tmp"; return 0; }
    echo 'PRAGMA user_version = 0;' > "$tmp"
  else
    cat "${files[@]}" > "$tmp"
  fi
  mkdir -p "$(dirname "$target")"
  "$bin/suite-createdb" "$tmp" "$target" >/dev/null
  rm -f "$tmp"
}

make_db "$suite/Belmisk/db/produse.db" "$here/invoicing/schema/produse.sql"
make_db "$suite/Kestova/db/baza.db" "$here/stock/schema/baza.sql" "$here/incoming/schema/baza.sql"
make_db "$suite/Dum_Trel/db/rc.db" "$here/cashbook/schema/rc.sql"

# Report templates: copied without replacing what is already there.
copy_templates() { # source-dir target-dir
  [ -d "$1" ] || return 0
  mkdir -p "$2"
  cp -R -n "$1/." "$2/"
}

copy_templates "$here/invoicing/templates" "$suite/Belmisk/Rapoarte"
copy_templates "$here/stock/templates" "$suite/Kestova/Rapoarte"
mkdir -p "$suite/Kestova/Rapoarte" # the stock reports are kept here, templates or not
copy_templates "$here/incoming/templates" "$suite/Ostrela/Rapoarte"
copy_templates "$here/cashbook/templates" "$suite/Dum_Trel/raport"
echo "Suite laid out in $suite"
