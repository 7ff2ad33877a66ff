#!/usr/bin/env bash
# The README's Performance table from one run: a busy firm laid out at 1x and at 4x
# (build/bin/suite-demo-firm), each program's start-up timed on both (bench/startup_time.sh,
# under $DISPLAY or a private Xvfb with openbox), the user-action and report benchmarks run
# at both sizes, and one markdown table printed: each action's CPU time at 1x and 4x
# beside its statements' time on raw SQLite in the same run (the start-up beside a bare Qt
# window), reports with the time to their first page and to the whole.
# Everything it makes (the two firms, the benchmarks' own firms) lives in one temporary
# folder, removed at the end.
# Usage: bench/performance-table.sh [BUILD_DIR] [STARTUP_RUNS]   (default: build, 5)
# The table goes to stdout; each benchmark's own report to $KEEP (a folder) when set.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
runs="${2:-5}"
bin="$build/bin"
for need in suite-demo-firm first-window-time bench_invoicing_actions; do
  [ -x "$bin/$need" ] || { echo "$bin/$need is missing: build the tree first" >&2; exit 2; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/performance-table.XXXXXX")"
xpids=()
cleanup() {
  for p in "${xpids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/tmp" "$work/out"
export TMPDIR="$work/tmp" # the benchmarks generate their firms in the temporary folder
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
started="$(date '+%d %B %Y %H:%M')"

# 1. The busy firm at 1x and 4x, laid out as a user's suite folder.
for scale in 1 4; do
  "$here/scripts/layout-suite.sh" "$build" "$work/firm$scale" >/dev/null
  "$bin/suite-demo-firm" --scale "$scale" "$work/firm$scale" >"$work/out/firm$scale.txt"
done

# 2. Start-up, exec to the first window mapped, on both firms.
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do [ -e "/tmp/.X11-unix/X$n" ] || { display=":$n"; break; }; done
  Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 & xpids+=($!)
  sleep 1
  DISPLAY="$display" openbox >/dev/null 2>&1 & xpids+=($!)
  sleep 1
  export DISPLAY="$display"
fi
for scale in 1 4; do
  QT_QPA_PLATFORM=xcb BUILD="$build" "$here/bench/startup_time.sh" "$work/firm$scale" "$runs" >"$work/out/startup$scale.txt"
done
rm -rf "$work/firm1" "$work/firm4"

# 3. The benchmarks, each at 1x and 4x (those that take --scale; cash_actions runs both
#    sizes itself). Only the benchmarks the table shows are run (a name goes on with the
#    run's settings, "/iterations:5/repeats:5").
declare -A filters=(
  [invoicing_actions]='^BM_(StartupToLogin|RawStartup|PasswordToMainWindow|PasswordCheckAlone|SwitchClient|RawSwitchClient|SearchClient|RawSearchClient|OpenSettings|RawOpenSettings|InvoicesPage|RawInvoicesPage|SortPartlyReadByDate|RawSortedFirstRowsByDate|ValidateInvoice50Lines|RawValidateInvoice50Lines|ValidateWithStockExitTraced|RawReplayValidateWithStockExit|PeriodTotalsOfAYearTraced|RawReplayPeriodTotalsOfAYear)(/|$)'
  [stock_window]='.'
  [incoming_actions]='.'
  [cashbook_actions]='.'
  [cash_actions]='.'
  [stock_reports]='^BM_(InventoryFill|RawInventoryFill|RawInventoryFirstRows|InventoryFirstPage|InventoryPrepared|RawInventoryRead)(/|$)'
  [period_report]='.'
)
for name in invoicing_actions stock_window incoming_actions cashbook_actions cash_actions stock_reports period_report; do
  exe="$bin/bench_$name"
  [ -x "$exe" ] || continue
  scales="1 4"
  [ "$name" = cash_actions ] && scales="both"
  for scale in $scales; do
    args=()
    if [ "$scale" = 4 ]; then
      # A benchmark that does not take --scale measures the 1x firm only.
      grep -qa -- '--scale=' "$exe" || continue
      args=(--scale 4)
    fi
    "$exe" "${args[@]}" --benchmark_filter="${filters[$name]}" \
      --benchmark_out="$work/out/$name-$scale.json" --benchmark_out_format=json \
      >"$work/out/$name-$scale.txt" 2>&1 || echo "bench_$name ($scale) failed" >&2
    rm -rf "${TMPDIR:?}"/* # its generated firm
  done
done
[ -n "${KEEP:-}" ] && mkdir -p "$KEEP" && cp "$work"/out/* "$KEEP"/
load_after="$(cut -d' ' -f1-3 /proc/loadavg)"

# 4. The table.
python3 - "$work/out" "$started" "$(nproc)" "$load_before" "$load_after" "$runs" <<'EOF'
import json, os, re, sys

out, started, cores, load_before, load_after, runs = sys.argv[1:]

def load(bench, scale):
    """CPU-time medians (ms) by benchmark name, from one run's JSON."""
    path = os.path.join(out, f"{bench}-{scale}.json")
    times = {}
    if not os.path.exists(path):
        return times
    with open(path) as f:
        data = json.load(f)
    unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        # Without the run's settings ("/iterations:5", "/repeats:5").
        name = "/".join(part for part in b.get("run_name", b["name"]).split("/") if ":" not in part)
        times[name] = b["cpu_time"] * unit[b.get("time_unit", "ns")]
    return times

def fmt(ms):
    if ms is None:
        return "–"
    text = f"{ms:.3g}" if ms < 10 else f"{ms:.0f}"
    return f"**{text}**" if ms > 100 else text

runs_by = {}
def timed(bench, scale, name):
    key = (bench, scale)
    if key not in runs_by:
        runs_by[key] = load(bench, scale)
    return runs_by[key].get(name)

def at(bench, scale, name):
    if bench == "cash_actions":
        return timed(bench, "both", f"{name}/{scale}x")
    return timed(bench, str(scale), name)

rows = []
def action(label, bench, name, raw):
    cells = [at(bench, s, n) for s in (1, 4) for n in (name, raw)]
    if all(c is None for c in cells):
        return
    rows.append(f"| {label} | {fmt(cells[0])} | {fmt(cells[1])} | {fmt(cells[2])} | {fmt(cells[3])} |")

def report(label, bench, first, whole, rawFirst, rawWhole):
    cells = []
    for s in (1, 4):
        cells.append(f"{fmt(at(bench, s, first))} / {fmt(at(bench, s, whole))}")
        cells.append(f"{fmt(at(bench, s, rawFirst))} / {fmt(at(bench, s, rawWhole))}")
    if all(c == "– / –" for c in cells):
        return
    rows.append(f"| {label} | " + " | ".join(cells) + " |")

# Start-up: exec to the first window mapped, CPU median of the runs, beside a bare Qt window.
def startup(scale):
    found = {}
    path = os.path.join(out, f"startup{scale}.txt")
    if os.path.exists(path):
        for line in open(path):
            m = re.match(r"(.+?)\s+wall median\s+(\S+) ms.*CPU median\s+(\S+) ms", line)
            if m:
                found[m.group(1).strip()] = (m.group(2), m.group(3))
    return found
s1, s4 = startup(1), startup(4)
bare = s1.get("bare Qt", ("–", "–"))
for key, label in [("Belmisk", "invoicing (login window)"), ("Kestova", "stock"), ("Ostrela", "incoming invoices"),
                   ("Dum_Trel", "cash book"), ("Corvane", "launcher")]:
    if key in s1 or key in s4:
        a, b = s1.get(key, ("–", "–")), s4.get(key, ("–", "–"))
        rows.append(f"| Start-up, exec to the first window mapped: {label} (wall ms; CPU ms) | {a[0]}; {a[1]} | "
                    f"bare Qt window {bare[0]}; {bare[1]} | {b[0]}; {b[1]} | |")

action("Invoicing: start-up to the login window, in-process (raw: every start-up list read whole)", "invoicing_actions", "BM_StartupToLogin", "BM_RawStartup")
action("Invoicing: password to the main window (raw: the password check alone)", "invoicing_actions", "BM_PasswordToMainWindow", "BM_PasswordCheckAlone")
action("Invoicing: a key down onto the busiest client", "invoicing_actions", "BM_SwitchClient", "BM_RawSwitchClient")
action("Invoicing: client search (\"popescu\", Enter)", "invoicing_actions", "BM_SearchClient", "BM_RawSearchClient")
action("Invoicing: open the settings window", "invoicing_actions", "BM_OpenSettings", "BM_RawOpenSettings")
action("Invoicing: its \"Facturi emise\" page", "invoicing_actions", "BM_InvoicesPage", "BM_RawInvoicesPage")
action("Invoicing: sort the invoice list just opened by date (raw: its first 256 rows)", "invoicing_actions", "BM_SortPartlyReadByDate", "BM_RawSortedFirstRowsByDate")
action("Invoicing: period totals of a year (raw: its statements replayed)", "invoicing_actions", "BM_PeriodTotalsOfAYearTraced", "BM_RawReplayPeriodTotalsOfAYear")
action("Invoicing: validate a 50-line invoice without stock (raw: hand-written)", "invoicing_actions", "BM_ValidateInvoice50Lines", "BM_RawValidateInvoice50Lines")
action("Invoicing: validate a 50-line invoice with its stock exit (raw: its statements replayed)", "invoicing_actions", "BM_ValidateWithStockExitTraced", "BM_RawReplayValidateWithStockExit")
action("Stock: start-up to the main window, in-process", "stock_window", "BM_StartupToMainWindow", "BM_RawStartup")
action("Stock: a step to a deep product (raw: replayed)", "stock_window", "BM_SwitchProductTraced", "BM_RawReplaySwitchProduct")
action("Stock: switch the warehouse", "stock_window", "BM_SwitchWarehouse", "BM_RawSwitchWarehouse")
action("Stock: change the month", "stock_window", "BM_ChangeMonth", "BM_RawChangeMonth")
action("Stock: open the goods-out picker", "stock_window", "BM_OpenGoodsOutPicker", "BM_RawOpenGoodsOutPicker")
action("Stock: confirm a voucher of 20 lines", "stock_window", "BM_ConfirmVoucher20Lines", "BM_RawConfirmVoucher20Lines")
action("Stock: fill the inventory table", "stock_reports", "BM_InventoryFill", "BM_RawInventoryFill")
report("Stock inventory report: first page / whole (raw: its first 256 rows / every row read and kept)", "stock_reports",
       "BM_InventoryFirstPage", "BM_InventoryPrepared", "BM_RawInventoryFirstRows", "BM_RawInventoryRead")
action("Incoming: switch to the busiest supplier", "incoming_actions", "BM_SwitchToBusiestSupplier", "BM_RawSwitchToBusiestSupplier")
action("Incoming: enter a supplier invoice", "incoming_actions", "BM_EnterSupplierInvoice", "BM_RawEnterSupplierInvoice")
action("Incoming: due list of a month", "incoming_actions", "BM_DueListOfAMonth", "BM_RawDueListOfAMonth")
action("Incoming: a cash payment booked into the cash book (raw: replayed)", "cash_actions", "Incoming_CashPayment", "Raw_CashPayment")
action("Incoming: its Save alone, the payment stored and booked (raw: replayed)", "cash_actions", "Incoming_SaveAndBook", "Raw_SaveAndBook")
action("Cash book: new operation", "cashbook_actions", "BM_NewCashOperation", "BM_RawNewCashOperation")
action("Cash book: month listing (840 rows)", "cashbook_actions", "BM_MonthListing840Rows", "BM_RawMonthListing840Rows")
action("Cash book: \"Reindexare\" from a month back (raw: replayed)", "cash_actions", "CashBook_ReindexMonthBack", "Raw_ReindexMonthBack")
action("Cash book: \"Reindexare\" from the first sheet (raw: replayed)", "cash_actions", "CashBook_ReindexFirstSheet", "Raw_ReindexFirstSheet")
report("Invoicing period report over every invoice: first page / whole (raw: its first 60 rows / every row)", "period_report",
       "BM_PeriodReportFirstPage", "BM_PeriodReportWhole", "BM_RawPeriodFirstRows", "BM_RawPeriodInvoices")

print(f"One run of `bench/performance-table.sh` ({started}; {cores} cores, load average {load_before} before, "
      f"{load_after} after). Figures are CPU time in milliseconds, medians of 5 repetitions (start-up: of {runs} starts, "
      "wall and CPU); **bold** is over 100 ms; \"raw\" is the same statements on plain sqlite3 in the same run; "
      "– where a benchmark does not measure that size.")
print()
print("| Action | 1x | raw 1x | 4x | raw 4x |")
print("|---|---|---|---|---|")
for r in rows:
    print(r)
EOF
