#!/usr/bin/env bash
# Holds the layers to their one direction: common -> platform -> ledgers -> programs.
# Each source file may include the project headers of the folders listed for it below
# and nothing else; a test folder may also include the test-only support libraries.
# Prints every include that runs the wrong way and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

programs="invoicing stock incoming cashbook launcher"
testing="platform/testing ledgers/stock/testing ledgers/cash/testing"

# The folders a source folder may include from (prefixes of the include path).
allowed() {
    local dir=$1
    case "$dir" in
        common*)               echo "common" ;;
        platform/db*)          echo "common platform/db" ;;
        platform/system*)      echo "common platform/db platform/system" ;;
        platform/widgets*)     echo "common platform/db platform/system platform/widgets" ;;
        platform/reports*)     echo "common platform/db platform/system platform/reports" ;;
        platform/testing*)     echo "common platform" ;;
        ledgers/*)             echo "common platform/db ledgers/${dir#ledgers/}" | sed 's|/tests$||; s|/testing$||' ;;
        invoicing/arithmetic*) echo "common invoicing/arithmetic" ;;
        invoicing/data*)       echo "common platform ledgers invoicing/arithmetic invoicing/data" ;;
        stock/data*)           echo "common platform ledgers stock/data" ;;
        cashbook/data*)        echo "common platform ledgers cashbook/data" ;;
        bench*)                echo "common platform ledgers $programs" ;;
        acceptance*)           echo "common platform ledgers $programs" ;;
        *)
            for p in $programs; do
                case "$dir" in "$p"*) echo "common platform ledgers $p"; return ;; esac
            done
            echo "" ;;
    esac
}

status=0
while IFS= read -r file; do
    dir=$(dirname "$file")
    allow=$(allowed "$dir")
    case "$dir" in */tests | */tests/*) allow="$allow $testing" ;; esac
    while IFS= read -r inc; do
        top=${inc%%/*}
        # Only the project's own folders are checked (Qt, gtest and the like are not).
        case " common platform ledgers $programs " in *" $top "*) ;; *) continue ;; esac
        ok=0
        for a in $allow; do
            case "$inc" in "$a"/*) ok=1; break ;; esac
        done
        if [ $ok = 0 ]; then
            echo "$file includes $inc"
            status=1
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files '*.h' '*.cpp' 2>/dev/null ||
         find common platform ledgers bench acceptance $programs \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null)

[ $status = 0 ] && echo "layers: every include runs one way"
exit $status
