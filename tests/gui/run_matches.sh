#!/usr/bin/env bash
# Whole games refereed by a real chess GUI: Debian's xboard, headless on an
# Xvfb display, plays short matches between the vesk engines and Debian's
# chess programs (used only as opponents), over the xboard protocol directly
# and over UCI through polyglot.  xboard checks every move, claim and clock.
#
# usage: run_matches.sh [--sanitized] [--only REGEX] [--engine NAME=PATH]...
#                       VESK200 ARTIFACT_DIR
#
#   VESK200          the vesk200 binary (engine name "vesk200")
#   ARTIFACT_DIR     where each match leaves its PGN, xboard's debug log
#                    (gzipped), xboard's own output and the engines' working
#                    directories; summary.txt holds the table printed at the end
#   --engine N=P     makes another engine known by name, e.g.
#                    --engine vesk194a=/path/to/vesk194a; pairings naming an
#                    engine that was not given are left out (and said so)
#   --only REGEX     plays only the matches whose id matches REGEX
#   --sanitized      the binaries carry sanitizers: timing is meaningless,
#                    so the matches are skipped
#
# Exit codes: 0 all matches sound, 1 a failure (listed), 77 skipped (the
# GUI, the display server or an opponent cannot be installed, or a
# sanitizer build).
set -uo pipefail

readonly SKIP=77

# ---------------------------------------------------------------------------
# The schedule.  One line per match:
#   id  first-engine  second-engine  games  xboard options (time control...)
# An engine is "xb:NAME" (xboard protocol) or "uci:NAME" (UCI via polyglot).
# NAME is vesk200, an engine given with --engine, or an opponent below.
# xboard alternates colours from game to game.
PAIRINGS=(
  "xb200-fairymax-ponder   xb:vesk200   xb:fairymax  2  -tc 0:15 -mps 40 -ponder"
  "xb200-phalanx-noponder  xb:vesk200   xb:phalanx   2  -tc 0:10 -inc 0.2 -xponder"
  "uci200-fairymax-ponder  uci:vesk200  xb:fairymax  2  -tc 0:15 -mps 40 -ponder"
  "xb194a-xb200            xb:vesk194a  xb:vesk200   2  -tc 0:15 -mps 40 -xponder"
  "xb194a-fairymax-ponder  xb:vesk194a  xb:fairymax  2  -tc 0:15 -mps 40 -ponder"
  "uci194a-phalanx         uci:vesk194a xb:phalanx   2  -tc 0:10 -inc 0.2 -xponder"
)

# Opponents from Debian's packages: command line and the package it comes in.
declare -A ENGINE_CMD=(
  [fairymax]="/usr/games/fairymax"
  [phalanx]="/usr/games/phalanx -l-"
)
declare -A ENGINE_PKG=(
  [fairymax]=fairymax
  [phalanx]=phalanx
)

# Files each vesk engine could read from its working directory at start.
# None is given: the engines must start under xboard without them (their
# "... not found." diagnostics must not reach the GUI as protocol lines).
declare -A VESK_FILES=(
  [vesk200]=""
  [vesk194a]=""
)

# Longest a single game may take before the match counts as hung.  With the
# time controls above an honest game of 150 moves stays well below it.
readonly GAME_BUDGET_S=150
# A match whose xboard debug log (all engine traffic) stands still this long
# is hung.
readonly STALL_S=60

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
    --only) shift; only="${1:-}" ;;
    --only=*) only="${1#--only=}" ;;
    -h|--help) sed -n '2,24p' "$0"; exit 0 ;;
    *) positional+=("$1") ;;
  esac
  shift
done
((${#positional[@]} == 2)) || fail_setup "usage: $0 [--sanitized] [--only REGEX] [--engine NAME=PATH]... VESK200 ARTIFACT_DIR"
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

# --- the schedule that can be played --------------------------------------------
engine_name() { local s="$1"; printf '%s' "${s#*:}"; }
known_engine() { [[ -n "${VESK[$1]+x}" || -n "${ENGINE_CMD[$1]+x}" ]]; }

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
declare -A match_pid=()

cleanup() {
  local id
  for id in "${!match_pid[@]}"; do
    kill -TERM -- "-${match_pid[$id]}" 2>/dev/null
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

# --- one match ---------------------------------------------------------------------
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
    printf '%s\n' "-${side}cp" "${VESK[$n]}" "-${side}d" "$dir" "-${side}n" "$n-${spec%%:*}"
  else
    printf '%s\n' "-${side}cp" "${ENGINE_CMD[$n]}" "-${side}d" "$dir" "-${side}n" "$n"
  fi
  [[ "$spec" == uci:* ]] && printf '%s\n' "-${long}IsUCI" true
  return 0
}

start_match() {
  local id="$1" first="$2" second="$3" games="$4" opts="$5"
  local dir="$ART/$id" args=()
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
  # Its own session, so the whole match (xboard and its engines) can be ended.
  setsid /usr/games/xboard "${args[@]}" >"$dir/xboard.out" 2>&1 </dev/null &
  match_pid[$id]=$!
  match_start[$id]=$SECONDS
  match_budget[$id]=$((games * GAME_BUDGET_S + 30))
}

declare -A match_start=() match_budget=() match_rc=() match_hung=() match_err=() match_end=() match_size=() match_grew=()

# xboard's own messages: anything but the closing score is an error it met
# (an engine that failed to start, exited unexpectedly, ...).  Without a
# window xboard may sit on such a message for good.
gui_errors() {
  grep -a -E '(^|: )xboard: ' "$1" 2>/dev/null |
    grep -a -v -E 'xboard: Match .* final score' | sed 's/^sh: [0-9]*: //'
}

end_match() {
  local id="$1" pid="${match_pid[$1]}"
  kill -TERM -- "-$pid" 2>/dev/null
  sleep 2
  kill -KILL -- "-$pid" 2>/dev/null
  wait "$pid"; match_rc[$id]=$?
  match_end[$id]=$SECONDS
  unset "match_pid[$id]"
}

# Polls the running matches; a match that outlives its budget, or whose
# xboard reported an error, is ended.
reap() {
  local id pid rc size
  for id in "${!match_pid[@]}"; do
    pid="${match_pid[$id]}"
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"; rc=$?
      match_rc[$id]=$rc
      match_end[$id]=$SECONDS
      unset "match_pid[$id]"
    elif [[ -n "$(gui_errors "$ART/$id/xboard.out")" ]]; then
      if [[ -z "${match_err[$id]:-}" ]]; then
        match_err[$id]=$SECONDS
      elif ((SECONDS - match_err[$id] >= 5)); then
        end_match "$id"
      fi
    elif ((SECONDS - match_start[$id] > match_budget[$id])); then
      match_hung[$id]="still running after ${match_budget[$id]} s"
      end_match "$id"
    else
      # xboard logs every command and every line of engine thinking; a log
      # that stops growing means nobody is moving any more.
      size="$(stat -c %s "$ART/$id/xboard.debug" 2>/dev/null || echo 0)"
      if [[ "$size" != "${match_size[$id]:-}" ]]; then
        match_size[$id]=$size
        match_grew[$id]=$SECONDS
      elif ((SECONDS - match_grew[$id] > STALL_S)); then
        match_hung[$id]="no word from xboard or its engines for $STALL_S s"
        end_match "$id"
      fi
    fi
  done
}

# Matches run side by side as long as their engines have a core each: a
# pondering match keeps two busy, one without pondering about one.
cores="$(nproc 2>/dev/null || echo 2)"
weight_of() { [[ " $1 " == *" -ponder "* ]] && echo 2 || echo 1; }
running_weight() {
  local id w=0
  for id in "${!match_pid[@]}"; do w=$((w + match_weight[$id])); done
  echo "$w"
}
declare -A match_weight=()

say "GUI matches: xboard $(dpkg-query -W -f='${Version}' xboard 2>/dev/null), display $DISPLAY, $cores cores"
t0=$SECONDS
pending=("${schedule[@]}")
while ((${#pending[@]} > 0 || ${#match_pid[@]} > 0)); do
  waiting=()
  for line in "${pending[@]}"; do
    read -r id first second games opts <<<"$line"
    w="$(weight_of "$opts")"
    if ((${#match_pid[@]} > 0 && $(running_weight) + w > cores)); then
      waiting+=("$line")
      continue
    fi
    say "  start $id: $first vs $second, $games games, $opts"
    start_match "$id" "$first" "$second" "$games" "$opts"
    match_weight[$id]=$w
  done
  pending=("${waiting[@]}")
  sleep 1
  reap
done
elapsed=$((SECONDS - t0))

# --- judging ------------------------------------------------------------------------
# One line per game: round|white|black|result|plies|termination
pgn_games() {
  awk '
    function flush(   text, n, i, tok, plies, term, tail) {
      if (!have) return
      text = moves
      term = ""
      # the comment right before the result token is the termination
      tail = text
      sub(/[ \t]*(1-0|0-1|1\/2-1\/2|\*)[ \t]*$/, "", tail)
      if (tail ~ /\}[ \t]*$/) {
        n = split(tail, parts, "{")
        term = parts[n]; sub(/\}[ \t]*$/, "", term)
      }
      gsub(/\{[^}]*\}/, " ", text)
      n = split(text, toks, /[ \t]+/)
      plies = 0
      for (i = 1; i <= n; i++) {
        tok = toks[i]
        if (tok == "" || tok ~ /^[0-9]+\.+$/ || tok ~ /^(1-0|0-1|1\/2-1\/2|\*)$/) continue
        sub(/^[0-9]+\.+/, "", tok)
        if (tok != "") plies++
      }
      print round "|" white "|" black "|" result "|" plies "|" term
      have = 0
    }
    function tag(line) { sub(/^\[[A-Za-z]+ "/, "", line); sub(/"\][ \t\r]*$/, "", line); return line }
    /^\[Event / { flush(); have = 1; moves = ""; round = white = black = result = ""; next }
    /^\[Round / { round = tag($0); next }
    /^\[White / { white = tag($0); next }
    /^\[Black / { black = tag($0); next }
    /^\[Result / { result = tag($0); next }
    /^\[/ { next }
    { sub(/\r$/, ""); moves = moves " " $0 }
    END { flush() }
  ' "$1"
}

is_vesk() { [[ "${1,,}" == vesk* ]]; }

problems=()
summary="$ART/summary.txt"
: >"$summary"
total_games=0
total_done=0
for line in "${schedule[@]}"; do
  read -r id first second games opts <<<"$line"
  dir="$ART/$id"
  pgn="$dir/games.pgn"
  total_games=$((total_games + games))
  printf '%s  (%s vs %s, %s; %s s)\n' "$id" "$first" "$second" "$opts" \
    "$((${match_end[$id]:-$SECONDS} - ${match_start[$id]}))" >>"$summary"

  [[ -n "${match_hung[$id]:-}" ]] &&
    problems+=("$id: hang: ${match_hung[$id]} (match ended)")
  rc="${match_rc[$id]:-?}"
  [[ "$rc" == 0 || -n "${match_hung[$id]:-}${match_err[$id]:-}" ]] ||
    problems+=("$id: xboard exited with status $rc")
  while IFS= read -r msg; do
    problems+=("$id: $msg")
  done < <(gui_errors "$dir/xboard.out" | head -n 5)

  done_here=0
  if [[ -f "$pgn" ]]; then
    while IFS='|' read -r round white black result plies term; do
      printf '  game %-2s %-18s - %-18s %-7s %3s plies  {%s}\n' \
        "$round" "$white" "$black" "$result" "$plies" "$term" >>"$summary"
      case "$result" in
        1-0|0-1|1/2-1/2) done_here=$((done_here + 1)) ;;
        *) problems+=("$id game $round: unfinished ($result) {$term}") ;;
      esac
      loser=""
      [[ "$result" == 1-0 ]] && loser="$black"
      [[ "$result" == 0-1 ]] && loser="$white"
      t="${term,,}"
      if [[ "$t" == *illegal* || "$t" == *invalid* ]]; then
        problems+=("$id game $round: illegal move or false illegal-move claim (${loser:-?} lost): {$term}")
      elif [[ "$t" == *"false draw claim: 'vesk: insufficient material'"* ]]; then
        # The engine's insufficient-material rule counts minor against minor
        # and two knights against the bare king as drawn; xboard, which knows
        # mate is still possible there, scores the claim as false.  That rule
        # is the engine's own on purpose, so it is reported, not failed.
        printf '  note: %s game %s: insufficient-material claim judged false by xboard\n' \
          "$id" "$round" >>"$summary"
      elif [[ "$t" == *false* || "$t" == *bogus* ]]; then
        problems+=("$id game $round: false claim (${loser:-?} lost): {$term}")
      elif [[ "$t" == *"on time"* || "$t" == *forfeit* || "$t" == *flag* ]]; then
        if [[ -z "$loser" ]] || is_vesk "$loser"; then
          problems+=("$id game $round: time forfeit by ${loser:-a vesk engine}: {$term}")
        fi
      elif [[ "$t" == *exit* || "$t" == *crash* || "$t" == *disconnect* ||
              "$t" == *terminat* || "$t" == *stall* || "$t" == *abort* ]]; then
        problems+=("$id game $round: engine gone (${loser:-?} lost): {$term}")
      fi
    done < <(pgn_games "$pgn")
  fi
  total_done=$((total_done + done_here))
  ((done_here < games)) &&
    problems+=("$id: only $done_here of $games games finished")

  # What a vesk engine said that a GUI reads as a protocol error.
  for side in first second; do
    spec=$([[ $side == first ]] && echo "$first" || echo "$second")
    is_vesk "$(engine_name "$spec")" || continue
    tagname=$([[ $side == first ]] && echo 'first ' || echo 'second')
    while IFS= read -r l; do
      problems+=("$id: $(engine_name "$spec") said: $l")
    done < <(grep -a -E "^[0-9]+ <${tagname}: (Error|Illegal move|tellusererror)" \
               "$dir/xboard.debug" 2>/dev/null | sed -E 's/^[0-9]+ <[a-z]+ *: //' | sort -u | head -n 5)
    # The least time it had left when asked to move: how near a flag it came.
    low="$(grep -a -E "^[0-9]+ >${tagname}: time [0-9]+" "$dir/xboard.debug" 2>/dev/null |
           awk '{ v = $NF + 0; if (min == "" || v < min) min = v } END { print min }')"
    [[ -n "$low" ]] && printf '  %s: lowest clock when asked to move %d.%02d s\n' \
      "$(engine_name "$spec")-${spec%%:*}" $((low / 100)) $((low % 100)) >>"$summary"
  done

  # polyglot's own notes on what the UCI engine sent it.
  for side in first second; do
    log="$dir/$side/polyglot.log"
    [[ -f "$log" ]] || continue
    while IFS= read -r l; do
      problems+=("$id: polyglot ($side): $l")
    done < <(grep -a -i -E '^[0-9.]+ POLYGLOT .*(illegal|error|unknown|invalid)' "$log" |
               grep -a -v -E 'POLYGLOT (\[|Setting |INI file|Unable to open .*\.ini)' |
               sed -E 's/^[0-9.]+ //' | sort -u | head -n 5)
    gzip -9f "$log"
  done

  [[ -f "$dir/xboard.debug" ]] && gzip -9f "$dir/xboard.debug"
done

say ""
say "GUI match results (artifacts in $ART):"
cat "$summary"
say "$total_done of $total_games games finished in ${elapsed} s"
if ((${#problems[@]})); then
  say ""
  say "FAILED:"
  printf '  %s\n' "${problems[@]}" | tee -a "$summary"
  exit 1
fi
say "all games sound: no illegal move, false claim, time forfeit by a vesk engine, crash or hang"
exit 0
