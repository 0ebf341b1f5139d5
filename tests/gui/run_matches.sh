#!/usr/bin/env bash
# Whole games refereed by a real chess GUI: Debian's xboard, headless on an
# Xvfb display, plays short matches between the vesk engines and Debian's
# chess programs (used only as opponents), over the xboard protocol directly
# and over UCI through polyglot.  xboard checks every move, claim and clock.
#
# usage: run_matches.sh [--sanitized] [--only REGEX] [--engine NAME=PATH]...
#                       [--opponent NAME=COMMAND]... VESK200 ARTIFACT_DIR
#
#   VESK200          the vesk200 binary (engine name "vesk200")
#   ARTIFACT_DIR     where each run of a match leaves its PGN, xboard's debug
#                    log (gzipped), xboard's own output and the engines'
#                    working directories; summary.txt holds the table
#                    printed at the end
#   --engine N=P     makes another engine known by name, e.g.
#                    --engine vesk194a=/path/to/vesk194a; pairings naming an
#                    engine that was not given are left out (and said so)
#   --opponent N=C   the command line that starts opponent N (one of the
#                    opponents below, e.g. --opponent sjeng="/opt/sjeng")
#   --only REGEX     plays only the matches whose id matches REGEX
#   --sanitized      the binaries carry sanitizers: timing is meaningless,
#                    so the matches are skipped
#
# Each run of xboard is judged by judge.py, which lays every failure at the
# door of the program that failed.  A fault of a vesk engine (illegal move,
# false claim, loss on time, crash, hang, an error said to the GUI) fails.
# A game spoiled by the opponent (crash, illegal move, false claim) or by
# xboard itself is reported and the match is played again, at most
# MAX_RUNS times in all.
#
# Exit codes: 0 every scheduled game played out soundly; 1 a fault of a vesk
# engine (listed); 77 skipped: a sanitizer build, the GUI, the display server
# or an opponent cannot be had, or games were still spoiled by the opponents
# or the GUI after every run (listed).
set -uo pipefail

readonly SKIP=77

# ---------------------------------------------------------------------------
# The schedule.  One line per match:
#   id  first-engine  second-engine  games  xboard options (time control...)
# An engine is "xb:NAME" (xboard protocol) or "uci:NAME" (UCI via polyglot).
# NAME is vesk200, an engine given with --engine, or an opponent below.
# xboard alternates colours from game to game.  Runs start in this order as
# cores come free: the longest matches (two vesk engines play on to mate)
# stand first, so that the last runs to start are short ones.
PAIRINGS=(
  "xb177-xb185-ponder        xb:vesk177   xb:vesk185    2  -tc 0:15 -mps 40 -ponder"
  "xb185-xb200-ponder        xb:vesk185   xb:vesk200    2  -tc 0:15 -mps 40 -ponder"
  "xb194a-xb200              xb:vesk194a  xb:vesk200    2  -tc 0:15 -mps 40 -xponder"
  "xb173-xb177-ponder        xb:vesk173   xb:vesk177    1  -tc 0:10 -mps 40 -ponder"
  "uci177-hoichess-ponder    uci:vesk177  xb:hoichess   2  -tc 0:15 -mps 40 -ponder"
  "xb200-sjeng-ponder        xb:vesk200   xb:sjeng      2  -tc 0:15 -mps 40 -ponder"
  "xb200-phalanx-noponder    xb:vesk200   xb:phalanx    2  -tc 0:10 -inc 0.2 -xponder"
  "uci200-hoichess-ponder    uci:vesk200  xb:hoichess   2  -tc 0:15 -mps 40 -ponder"
  "xb194a-stockfish-ponder   xb:vesk194a  uci:stockfish 2  -tc 0:15 -mps 40 -ponder"
  "uci194a-sjeng             uci:vesk194a xb:sjeng      2  -tc 0:10 -inc 0.2 -xponder"
  "uci200-stockfish          uci:vesk200  uci:stockfish 2  -tc 0:10 -inc 0.2 -xponder"
  "xb194a-hoichess           xb:vesk194a  xb:hoichess   2  -tc 0:10 -inc 0.2 -xponder"
  "xb185-phalanx             xb:vesk185   xb:phalanx    2  -tc 0:10 -inc 0.2 -xponder"
  "uci185-sjeng-ponder       uci:vesk185  xb:sjeng      2  -tc 0:15 -mps 40 -ponder"
  "xb177-phalanx             xb:vesk177   xb:phalanx    2  -tc 0:10 -inc 0.2 -xponder"
  "uci173-sjeng-ponder       uci:vesk173  xb:sjeng      1  -tc 0:10 -mps 40 -ponder"
  "xb173-phalanx             xb:vesk173   xb:phalanx    1  -tc 0:10 -inc 0.2 -xponder"
  "xb161-xb173-ponder        xb:vesk161   xb:vesk173    1  -tc 0:10 -mps 40 -ponder"
  "uci161-sjeng-ponder       uci:vesk161  xb:sjeng      1  -tc 0:10 -mps 40 -ponder"
  "xb161-phalanx             xb:vesk161   xb:phalanx    1  -tc 0:10 -inc 0.2 -xponder"
)

# Opponents from Debian's packages: command line and the package it comes in.
# Each survives xboard's full command set ("memory", "force", pondering) in
# this Debian release.  Debian's Fairy-Max 5.0b does not (it dies at random
# after "memory" and "force"), and its GNU Chess 6 answers xboard's start-up
# only after xboard has given up on it.
declare -A ENGINE_CMD=(
  [phalanx]="/usr/games/phalanx -l-"
  [sjeng]="/usr/games/sjeng"
  [hoichess]="/usr/games/hoichess"
  [stockfish]="/usr/games/stockfish"
)
declare -A ENGINE_PKG=(
  [phalanx]=phalanx
  [sjeng]=sjeng
  [hoichess]=hoichess
  [stockfish]=stockfish
)

# Files each vesk engine could read from its working directory at start.
# None is given: the engines must start under xboard without them (their
# "... not found." diagnostics must not reach the GUI as protocol lines).
declare -A VESK_FILES=(
  [vesk200]=""
  [vesk194a]=""
  [vesk185]=""
  [vesk177]=""
  [vesk173]=""
  [vesk161]=""
)

# Longest a single game may take before the match counts as hung.  With the
# time controls above an honest game of 150 moves stays well below it.
readonly GAME_BUDGET_S=150
# A match whose xboard debug log (all engine traffic) stands still this long
# is hung.
readonly STALL_S=60
# Runs of one match at most: the first and two more for games that the
# opponent or the GUI spoiled.
readonly MAX_RUNS=3

here="$(cd "$(dirname "$0")" && pwd)"
say() { printf '%s\n' "$*"; }
fail_setup() { say "run_matches: $*" >&2; exit 1; }

# --- arguments ----------------------------------------------------------------
sanitized=0
only=""
declare -A VESK=()
positional=()
while (($#)); do
  case "$1" in
    --sanitized) sanitized=1 ;;
    --sanitized=*) [[ "${1#*=}" =~ ^(1|ON|on|TRUE|true|YES|yes)$ ]] && sanitized=1 ;;
    --engine) shift; [[ $# -gt 0 && "$1" == *=* ]] || fail_setup "--engine needs NAME=PATH"
              VESK[${1%%=*}]="${1#*=}" ;;
    --engine=*) a="${1#--engine=}"; [[ "$a" == *=* ]] || fail_setup "--engine needs NAME=PATH"
              VESK[${a%%=*}]="${a#*=}" ;;
    --opponent) shift; [[ $# -gt 0 && "$1" == *=* ]] || fail_setup "--opponent needs NAME=COMMAND"
              ENGINE_CMD[${1%%=*}]="${1#*=}"; unset "ENGINE_PKG[${1%%=*}]" ;;
    --opponent=*) a="${1#--opponent=}"; [[ "$a" == *=* ]] || fail_setup "--opponent needs NAME=COMMAND"
              ENGINE_CMD[${a%%=*}]="${a#*=}"; unset "ENGINE_PKG[${a%%=*}]" ;;
    --only) shift; only="${1:-}" ;;
    --only=*) only="${1#--only=}" ;;
    -h|--help) sed -n '2,35p' "$0"; exit 0 ;;
    *) positional+=("$1") ;;
  esac
  shift
done
((${#positional[@]} == 2)) || fail_setup "usage: $0 [--sanitized] [--only REGEX] [--engine NAME=PATH]... [--opponent NAME=COMMAND]... VESK200 ARTIFACT_DIR"
VESK[vesk200]="${positional[0]}"
ART="${positional[1]}"

if ((sanitized)); then
  say "SKIPPED: sanitizer build; GUI matches with clocks run only in the release build"
  exit $SKIP
fi

for name in "${!VESK[@]}"; do
  path="${VESK[$name]}"
  [[ -x "$path" && -f "$path" ]] || fail_setup "engine $name: '$path' is not an executable file"
  VESK[$name]="$(cd "$(dirname "$path")" && pwd)/$(basename "$path")"
done
for name in "${!ENGINE_CMD[@]}"; do
  [[ "${name,,}" != vesk* ]] || fail_setup "opponent $name: a name starting with vesk is ours"
done
command -v python3 >/dev/null 2>&1 || { say "SKIPPED: python3, which judges the games, is missing"; exit $SKIP; }

# --- the schedule that can be played --------------------------------------------
engine_name() { local s="$1"; printf '%s' "${s#*:}"; }
known_engine() { [[ -n "${VESK[$1]+x}" || -n "${ENGINE_CMD[$1]+x}" ]]; }
# The name xboard shows for an engine (and judge.py reads): vesk names keep
# the protocol, so the table tells vesk200-xb from vesk200-uci.
shown_name() {
  local n
  n="$(engine_name "$1")"
  if [[ -n "${VESK[$n]+x}" ]]; then printf '%s-%s' "$n" "${1%%:*}"; else printf '%s' "$n"; fi
}

schedule=()
# Debian package -> a file it installs, present when the package is.
declare -A need_pkg=([xboard]=/usr/games/xboard [xvfb]=/usr/bin/Xvfb)
for line in "${PAIRINGS[@]}"; do
  read -r id first second games opts <<<"$line"
  [[ -n "$only" && ! "$id" =~ $only ]] && continue
  missing=""
  for spec in "$first" "$second"; do
    n="$(engine_name "$spec")"
    known_engine "$n" || missing+=" $n"
  done
  if [[ -n "$missing" ]]; then
    say "note: match $id left out: no binary given for$missing"
    continue
  fi
  schedule+=("$line")
  for spec in "$first" "$second"; do
    n="$(engine_name "$spec")"
    [[ "$spec" == uci:* ]] && need_pkg[polyglot]=/usr/games/polyglot
    [[ -n "${ENGINE_PKG[$n]+x}" ]] && need_pkg[${ENGINE_PKG[$n]}]="${ENGINE_CMD[$n]%% *}"
  done
done
((${#schedule[@]} > 0)) || fail_setup "no match can be played"

# --- packages -------------------------------------------------------------------
missing_pkgs() {
  local p out=()
  for p in "${!need_pkg[@]}"; do [[ -x "${need_pkg[$p]}" ]] || out+=("$p"); done
  ((${#out[@]})) && printf '%s\n' "${out[@]}" | sort | tr '\n' ' '
  return 0
}

todo="$(missing_pkgs)"
if [[ -n "${todo// /}" ]]; then
  if [[ "$(id -u)" != 0 ]] || ! command -v apt-get >/dev/null 2>&1; then
    say "SKIPPED: missing Debian packages: $todo(not root, or no apt-get, to install them)"
    exit $SKIP
  fi
  say "installing: $todo"
  apt_log="$(mktemp)"
  export DEBIAN_FRONTEND=noninteractive
  # shellcheck disable=SC2086
  if ! apt-get install -y -qq -o DPkg::Lock::Timeout=120 --no-install-recommends $todo >"$apt_log" 2>&1; then
    apt-get update -qq >>"$apt_log" 2>&1
    # shellcheck disable=SC2086
    apt-get install -y -qq -o DPkg::Lock::Timeout=120 --no-install-recommends $todo >>"$apt_log" 2>&1
  fi
  todo="$(missing_pkgs)"
  if [[ -n "${todo// /}" ]]; then
    say "SKIPPED: cannot install Debian packages: $todo"
    tail -n 5 "$apt_log" | sed 's/^/  apt-get: /'
    rm -f "$apt_log"
    exit $SKIP
  fi
  rm -f "$apt_log"
fi

# --- the display and the scratch home -----------------------------------------------
mkdir -p "$ART" || fail_setup "cannot create $ART"
ART="$(cd "$ART" && pwd)"
scratch="$(mktemp -d)"
xvfb_pid=""
declare -A run_pid=()

cleanup() {
  local key
  for key in "${!run_pid[@]}"; do
    kill -TERM -- "-${run_pid[$key]}" 2>/dev/null
  done
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$scratch/display" \
  >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s "$scratch/display" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
display_no="$(tr -dc '0-9' <"$scratch/display")"
if [[ -z "$display_no" ]]; then
  say "SKIPPED: Xvfb did not start:"
  sed 's/^/  Xvfb: /' "$scratch/xvfb.log"
  exit $SKIP
fi
export DISPLAY=":$display_no"
export PATH="$PATH:/usr/games"   # xboard starts polyglot by its bare name
mkdir -p "$scratch/home"
export HOME="$scratch/home"   # xboard reads and may write ~/.xboardrc

# --- one run of a match --------------------------------------------------------------
# A run is "ID#N", the Nth run of match ID; its artifacts are in run_dir.
run_dir() { local id="${1%#*}" n="${1##*#}"; ((n == 1)) && echo "$ART/$id" || echo "$ART/$id.run$n"; }
run_label() { local id="${1%#*}" n="${1##*#}"; ((n == 1)) && echo "$id" || echo "$id (run $n)"; }

# Engine options for xboard: side is "f" (first) or "s" (second).
engine_args() {
  local side="$1" spec="$2" dir="$3" n long
  n="$(engine_name "$spec")"
  long=$([[ $side == f ]] && echo first || echo second)
  mkdir -p "$dir"
  if [[ -n "${VESK[$n]+x}" ]]; then
    local f
    for f in ${VESK_FILES[$n]:-}; do
      case "$f" in
        *.ini) printf 'hash_size=32\n' >"$dir/$f" ;;
        *) : >"$dir/$f" ;;
      esac
    done
    printf '%s\n' "-${side}cp" "${VESK[$n]}"
  else
    printf '%s\n' "-${side}cp" "${ENGINE_CMD[$n]}"
  fi
  printf '%s\n' "-${side}d" "$dir" "-${side}n" "$(shown_name "$spec")"
  [[ "$spec" == uci:* ]] && printf '%s\n' "-${long}IsUCI" true
  return 0
}

declare -A run_start=() run_budget=() run_rc=() run_hung=() run_err=() run_end=() \
  run_size=() run_grew=() run_weight=() run_ended=() run_upto=()

start_run() {
  local key="$1" first="$2" second="$3" games="$4" opts="$5"
  local dir args=()
  dir="$(run_dir "$key")"
  rm -rf "$dir"
  mkdir -p "$dir"
  mapfile -t fa < <(engine_args f "$first" "$dir/first")
  mapfile -t sa < <(engine_args s "$second" "$dir/second")
  # shellcheck disable=SC2206
  args=(-noGUI -xexit -saveSettingsOnExit false -soundProgram true
        "${fa[@]}" "${sa[@]}" -mg "$games" $opts
        -autoCallFlag true -testLegality true -testClaims true
        -sgf "$dir/games.pgn" -debug -nameOfDebugFile "$dir/xboard.debug"
        -adapterCommand 'polyglot -noini -log true -lf "%fd/polyglot.log" -ec "%fcp" -ed "%fd"')
  printf '%q ' /usr/games/xboard "${args[@]}" >"$dir/command"
  echo >>"$dir/command"
  # Its own session, so the whole run (xboard and its engines) can be ended.
  setsid /usr/games/xboard "${args[@]}" >"$dir/xboard.out" 2>&1 </dev/null &
  run_pid[$key]=$!
  run_start[$key]=$SECONDS
  run_budget[$key]=$((games * GAME_BUDGET_S + 30))
}

# xboard's own messages: anything but the closing score is an error it met
# (an engine that failed to start, exited unexpectedly, ...).  Without a
# window xboard may sit on such a message for good.
gui_errors() {
  grep -a -E '(^|: )xboard: ' "$1" 2>/dev/null |
    grep -a -v -E 'xboard: Match .* final score' | sed 's/^sh: [0-9]*: //'
}

# Ends a run that did not end by itself.  What xboard and its engines write
# once they are told to stop is no evidence: judge.py reads the PGN, xboard's
# output and its debug log only up to here.
end_run() {
  local key="$1" pid="${run_pid[$1]}" dir f
  dir="$(run_dir "$key")"
  run_upto[$key]=""
  for f in games.pgn xboard.out xboard.debug; do
    run_upto[$key]+="upto.$f=$(stat -c %s "$dir/$f" 2>/dev/null || echo 0)"$'\n'
  done
  run_ended[$key]=harness
  kill -TERM -- "-$pid" 2>/dev/null
  sleep 2
  kill -KILL -- "-$pid" 2>/dev/null
  wait "$pid"; run_rc[$key]=$?
  run_end[$key]=$SECONDS
  unset "run_pid[$key]"
}

# Polls the running runs; a run that outlives its budget, or whose xboard
# reported an error, is ended.  Prints the keys of the runs that finished.
reap() {
  local key pid rc size dir
  for key in "${!run_pid[@]}"; do
    pid="${run_pid[$key]}"
    dir="$(run_dir "$key")"
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"; rc=$?
      run_rc[$key]=$rc
      run_ended[$key]=itself
      run_end[$key]=$SECONDS
      unset "run_pid[$key]"
    elif [[ -n "$(gui_errors "$dir/xboard.out")" ]]; then
      if [[ -z "${run_err[$key]:-}" ]]; then
        run_err[$key]=$SECONDS
      elif ((SECONDS - run_err[$key] >= 5)); then
        end_run "$key"
      fi
    elif ((SECONDS - run_start[$key] > run_budget[$key])); then
      run_hung[$key]="still running after ${run_budget[$key]} s"
      end_run "$key"
    else
      # xboard logs every command and every line of engine thinking; a log
      # that stops growing means nobody is moving any more.
      size="$(stat -c %s "$dir/xboard.debug" 2>/dev/null || echo 0)"
      if [[ "$size" != "${run_size[$key]:-}" ]]; then
        run_size[$key]=$size
        run_grew[$key]=$SECONDS
      elif ((SECONDS - run_grew[$key] > STALL_S)); then
        run_hung[$key]="no word from xboard or its engines for $STALL_S s"
        end_run "$key"
      fi
    fi
  done
}

# --- judging one run ------------------------------------------------------------------
declare -A match_line=() match_sound=() match_faults=() match_runs=()
faults=()
spoiled=()
summary="$ART/summary.txt"
: >"$summary"

judge_run() {
  local key="$1" id="${1%#*}" n="${1##*#}" dir kind text first second games opts label
  read -r _ first second games opts <<<"${match_line[$id]}"
  dir="$(run_dir "$key")"
  label="$(run_label "$key")"
  printf 'rc=%s\nended=%s\nhang=%s\n%s' "${run_rc[$key]:-}" "${run_ended[$key]:-itself}" \
    "${run_hung[$key]:-}" "${run_upto[$key]:-}" >"$dir/run.status"
  printf '%s  (%s vs %s, %s; %s s)\n' "$label" \
    "$first" "$second" "$opts" "$((${run_end[$key]:-$SECONDS} - ${run_start[$key]}))" >>"$summary"
  local spoiled_here=0
  while IFS=$'\t' read -r kind text; do
    case "$kind" in
      game) printf '  %s\n' "$text" >>"$summary" ;;
      sound) [[ " ${match_sound[$id]:-} " == *" $text "* ]] || match_sound[$id]+=" $text" ;;
      fault) faults+=("$label: $text")
             match_faults[$id]=$((${match_faults[$id]:-0} + 1))
             printf '  FAULT: %s\n' "$text" >>"$summary" ;;
      spoiled) spoiled_here=1
               spoiled+=("$label: $text")
               printf '  spoiled (not ours): %s\n' "$text" >>"$summary" ;;
      note) printf '  note: %s\n' "$text" >>"$summary" ;;
    esac
  done < <(python3 "$here/judge.py" "$dir" "$(shown_name "$first")" "$(shown_name "$second")" "$games")
  ((spoiled_here)) && say "  $label spoiled by the opponent or the GUI (see the summary)"
  local f
  for f in "$dir"/first/polyglot.log "$dir"/second/polyglot.log "$dir/xboard.debug"; do
    [[ -f "$f" ]] && gzip -9f "$f"
  done
  return 0
}

# Games of match ID not yet played out soundly in any run.
unplayed() {
  local id="$1" games r rounds=""
  read -r _ _ _ games _ <<<"${match_line[$id]}"
  for ((r = 1; r <= games; r++)); do
    [[ " ${match_sound[$id]:-} " == *" $r "* ]] || rounds+=" $r"
  done
  printf '%s' "${rounds# }"
}

# --- the runs ---------------------------------------------------------------------------
# Runs go side by side as long as their engines have a core each: a
# pondering match keeps two busy, one without pondering about one.
cores="$(nproc 2>/dev/null || echo 2)"
weight_of() { [[ " $1 " == *" -ponder "* ]] && echo 2 || echo 1; }
running_weight() {
  local key w=0
  for key in "${!run_pid[@]}"; do w=$((w + run_weight[$key])); done
  echo "$w"
}

say "GUI matches: xboard $(dpkg-query -W -f='${Version}' xboard 2>/dev/null), display $DISPLAY, $cores cores"
t0=$SECONDS
pending=()
for line in "${schedule[@]}"; do
  read -r id _ <<<"$line"
  match_line[$id]="$line"
  match_runs[$id]=1
  pending+=("$id#1")
done
while ((${#pending[@]} > 0 || ${#run_pid[@]} > 0)); do
  waiting=()
  for key in "${pending[@]}"; do
    read -r id first second games opts <<<"${match_line[${key%#*}]}"
    w="$(weight_of "$opts")"
    if ((${#run_pid[@]} > 0 && $(running_weight) + w > cores)); then
      waiting+=("$key")
      continue
    fi
    say "  start $(run_label "$key"): $first vs $second, $games games, $opts"
    start_run "$key" "$first" "$second" "$games" "$opts"
    run_weight[$key]=$w
  done
  pending=("${waiting[@]}")
  sleep 1
  before=("${!run_pid[@]}")
  reap
  for key in "${before[@]}"; do
    [[ -n "${run_pid[$key]+x}" ]] && continue
    id="${key%#*}"
    judge_run "$key"
    # Played once more when the opponent or the GUI spoiled a game and no
    # fault of ours has turned up in this match.
    if [[ -n "$(unplayed "$id")" && -z "${match_faults[$id]:-}" ]] &&
       ((match_runs[$id] < MAX_RUNS)); then
      match_runs[$id]=$((match_runs[$id] + 1))
      pending+=("$id#${match_runs[$id]}")
    fi
  done
done
elapsed=$((SECONDS - t0))

# --- the verdict ---------------------------------------------------------------------------
total_games=0
total_sound=0
not_judged=()
for line in "${schedule[@]}"; do
  read -r id _ _ games _ <<<"$line"
  total_games=$((total_games + games))
  left="$(unplayed "$id")"
  read -r -a left_rounds <<<"$left"
  total_sound=$((total_sound + games - ${#left_rounds[@]}))
  [[ -n "$left" && -z "${match_faults[$id]:-}" ]] &&
    not_judged+=("$id: game $left not played out soundly in ${match_runs[$id]} runs")
done

say ""
say "GUI match results (artifacts in $ART):"
cat "$summary"
say "$total_sound of $total_games scheduled games played out soundly in ${elapsed} s" | tee -a "$summary"
if ((${#spoiled[@]})); then
  say ""
  say "Spoiled by an opponent or the GUI (not counted against the vesk engines; the match is played again, $MAX_RUNS runs at most):"
  printf '  %s\n' "${spoiled[@]}"
fi
if ((${#faults[@]})); then
  say ""
  say "FAILED: faults of the vesk engines:"
  printf '  %s\n' "${faults[@]}" | tee -a "$summary"
  exit 1
fi
if ((${#not_judged[@]})); then
  say ""
  say "SKIPPED: no fault of the vesk engines, but the opponents or the GUI left games unjudged:"
  printf '  %s\n' "${not_judged[@]}" | tee -a "$summary"
  exit $SKIP
fi
say "all games sound: no illegal move, false claim, time forfeit, crash or hang of a vesk engine" |
  tee -a "$summary"
exit 0
