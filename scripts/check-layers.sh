#!/usr/bin/env bash
# Holds the layers to their one direction: common -> platform -> ledgers -> programs, and
# inside each program the folder rules its README writes. Each source file may include the
# project headers of the folders listed for it below and nothing else; a test folder may
# also include the test-only support libraries.
# Prints every include that runs the wrong way and fails when there is one.
#
#   check-layers.sh              checks the project's sources
#   check-layers.sh --root DIR   checks the sources under DIR (files named as from the root)
#   check-layers.sh --self-test  shows that a forbidden include fails and an allowed one passes
set -euo pipefail
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
root="$(dirname "$0")/.."
mode=check
case "${1:-}" in
    --root) root=$2 ;;
    --self-test) mode=self-test ;;
    "") ;;
    *) echo "usage: $0 [--root DIR | --self-test]" >&2; exit 2 ;;
esac

programs="invoicing stock incoming cashbook launcher"
testing="platform/testing ledgers/stock/testing ledgers/cash/testing"

# The folders a source file may include from (prefixes of the include path), into $allow.
allowed() {
    local file=$1 dir feature
    dir=$(dirname "$file")
    feature=${dir#*/}
    feature=${feature%%/*}
    case "$dir" in
        common*)               allow="common" ;;
        platform/db*)          allow="common platform/db" ;;
        platform/system*)      allow="common platform/db platform/system" ;;
        platform/widgets*)     allow="common platform/db platform/system platform/widgets" ;;
        platform/reports*)     allow="common platform/db platform/system platform/reports" ;;
        platform/testing*)     allow="common platform" ;;
        ledgers/*)             allow="common platform/db ledgers/$feature" ;;
        invoicing/arithmetic*) allow="common invoicing/arithmetic" ;;
        invoicing/data*)       allow="common platform ledgers invoicing/arithmetic invoicing/data" ;;
        stock/data*)           allow="common platform ledgers stock/data" ;;
        incoming/data*)        allow="common platform ledgers incoming/data" ;;
        cashbook/data*)        allow="common platform ledgers cashbook/data" ;;
        # The stock program: a feature folder includes data/, the main window it plugs into
        # and, where one road runs through another feature, that feature (never the other
        # way round).
        stock/receipts*)        allow="common platform ledgers stock/data stock/shell stock/receipts stock/nomenclatures stock/products" ;;
        stock/receipt_listing*) allow="common platform ledgers stock/data stock/shell stock/receipt_listing stock/receipts" ;;
        stock/goods_out*)       allow="common platform ledgers stock/data stock/shell stock/goods_out stock/products" ;;
        stock/shell* | stock/tests*) allow="common platform ledgers stock" ;;
        stock/*)                allow="common platform ledgers stock/data stock/shell stock/$feature" ;;
        # The incoming-invoices program: the dialog and report folders include data/ and
        # never each other; shell/ includes them all.
        incoming/shell* | incoming/tests*) allow="common platform ledgers incoming" ;;
        incoming/*)             allow="common platform ledgers incoming/data incoming/$feature" ;;
        # The cash book: sheets/ and printing/ include data/; the period dialog of sheets/
        # prints through printing/ and sheet_dialogs plugs the dialogs into the main window.
        cashbook/printing*)     allow="common platform ledgers cashbook/data cashbook/printing" ;;
        cashbook/sheets*)
            allow="common platform ledgers cashbook/data cashbook/sheets"
            case "$file" in
                cashbook/sheets/period_dialog.*) allow="$allow cashbook/printing" ;;
                cashbook/sheets/sheet_dialogs.*) allow="$allow cashbook/shell" ;;
            esac ;;
        # The launcher: one flat folder on common/ and platform/system/.
        launcher*)             allow="common platform/system launcher" ;;
        bench*)                allow="common platform ledgers $programs" ;;
        acceptance*)           allow="common platform ledgers $programs" ;;
        *)
            allow=""
            for p in $programs; do
                case "$dir" in "$p"*) allow="common platform ledgers $p"; return ;; esac
            done ;;
    esac
    case "$dir" in */tests | */tests/*) allow="$allow $testing" ;; esac
}

check() {
    local root=$1 status=0 file inc top ok a last=""
    cd "$root"
    # One pass of grep over every source: "file:#include "path"" lines.
    while IFS= read -r line; do
        file=${line%%:*}
        inc=${line#*\"}
        inc=${inc%%\"*}
        top=${inc%%/*}
        # Only the project's own folders are checked (Qt, gtest and the like are not).
        case " common platform ledgers $programs " in *" $top "*) ;; *) continue ;; esac
        if [ "$file" != "$last" ]; then
            allowed "$file"
            last=$file
        fi
        ok=0
        for a in $allow; do
            case "$inc" in "$a"/*) ok=1; break ;; esac
        done
        if [ $ok = 0 ]; then
            echo "$file includes $inc"
            status=1
        fi
    done < <({ git ls-files '*.h' '*.cpp' 2>/dev/null ||
               find common platform ledgers bench acceptance $programs \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null; } |
             tr '\n' '\0' | xargs -0 -r grep -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' || true)
    [ $status = 0 ] && echo "layers: every include runs one way"
    return $status
}

# Each case: a source file, the include it gets, and whether the rules allow it. A file
# holding only that include is checked in a folder of its own.
self_test() {
    local failed=0 out rc file inc expect
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    while read -r file inc expect; do
        [ -z "$file" ] && continue
        rm -rf "${tmp:?}"/*
        mkdir -p "$tmp/$(dirname "$file")"
        printf '#include "%s"\n' "$inc" >"$tmp/$file"
        set +e
        out=$(bash "$script" --root "$tmp" 2>&1)
        rc=$?
        set -e
        if [ "$expect" = refused ] && { [ $rc = 0 ] || [[ "$out" != *"$file includes $inc"* ]]; }; then
            echo "not refused: $file including $inc (exit $rc): $out"
            failed=1
        elif [ "$expect" = allowed ] && [ $rc != 0 ]; then
            echo "refused: $file including $inc: $out"
            failed=1
        fi
    done <<'EOF'
common/format.cpp                              platform/db/connection.h                refused
platform/db/dataset.cpp                        platform/widgets/db_grid.h              refused
ledgers/cash/cash_ledger.cpp                   ledgers/stock/quantity.h                refused
invoicing/data/dm_events.cpp                   invoicing/invoices/invoice_rules.h      refused
incoming/data/cash_posting.cpp                 incoming/payments/payment_dialog.h      refused
incoming/data/cash_posting.cpp                 incoming/shell/main_window.h            refused
incoming/data/cash_posting.cpp                 cashbook/sheets/sheet_entry.h           refused
incoming/payments/payment_dialog.cpp           incoming/reports/report_queries.h       refused
incoming/reports/due_list_window.cpp           incoming/invoices/invoice_entry.h       refused
incoming/payments/payment_dialog.cpp           incoming/data/payment_records.h         allowed
incoming/shell/main_window.cpp                 incoming/payments/payment_dialog.h      allowed
cashbook/printing/sheet_printing.cpp           cashbook/sheets/sheet_entry.h           refused
cashbook/printing/sheet_printing.cpp           cashbook/shell/main_window.h            refused
cashbook/sheets/add_operation_dialog.cpp       cashbook/shell/main_window.h            refused
cashbook/sheets/new_sheet_dialog.cpp           cashbook/printing/sheet_printing.h      refused
cashbook/sheets/period_dialog.cpp              cashbook/printing/sheet_printing.h      allowed
cashbook/sheets/sheet_dialogs.cpp              cashbook/shell/main_window.h            allowed
stock/nomenclatures/nomenclatures_window.cpp   stock/receipts/receipt_wiring.h         refused
stock/receipts/receipt_wiring.cpp              stock/receipt_listing/receipt_print.h   refused
stock/reports/stock_reports.cpp                stock/goods_out/voucher.h               refused
stock/receipt_listing/receipt_listing_wiring.cpp stock/receipts/receipt_wiring.h       allowed
stock/receipts/nir_line_editor.cpp             stock/nomenclatures/new_product.h       allowed
launcher/main.cpp                              platform/db/connection.h                refused
launcher/main.cpp                              platform/system/dialogs.h               allowed
launcher/tests/launcher_windows_test.cpp       platform/testing/test_dialogs.h         allowed
cashbook/tests/main_window_test.cpp            stock/data/data_module.h                refused
EOF
    [ $failed = 0 ] && echo "layers self-test: forbidden includes fail, allowed ones pass"
    return $failed
}

if [ $mode = self-test ]; then
    self_test
else
    check "$root"
fi
