#!/usr/bin/env bash
# A strength ladder: short matches refereed by Debian's xboard, headless on
# an Xvfb display, between the vesk engines (over the xboard protocol) and
# against Debian's chess programs, with the score of every pairing and each
# engine's total.  A development tool, not a test: nothing is judged but
# the results; run_matches.sh is the test.
#
# usage: ladder.sh BIN_DIR ART_DIR [GAMES] [TIME_CONTROL]
#
#   BIN_DIR        holds vesk200, vesk194a, vesk185, vesk177 (and vesk173,
#                  vesk161 when built); copy them out of build/ first if the
#                  tree will be rebuilt while the ladder runs
#   ART_DIR        one folder per pairing (games.pgn, xboard's output),
#                  ladder.txt with the table
#   GAMES          games a pairing (default 10; xboard alternates colours)
#   TIME_CONTROL   xboard options (default "-tc 0:10 -inc 0.1")
#
# LADDER_JOBS sets how many matches run side by side (default 4, one core
# each: nobody ponders).  LADDER_OPPONENTS lists the Debian opponents
# (default "phalanx sjeng hoichess").
set -uo pipefail

bin="$(cd "${1:?usage: ladder.sh BIN_DIR ART_DIR [GAMES] [TIME_CONTROL]}" && pwd)"
mkdir -p "${2:?usage: ladder.sh BIN_DIR ART_DIR [GAMES] [TIME_CONTROL]}"
art="$(cd "$2" && pwd)"
games="${3:-10}"
tc="${4:--tc 0:10 -inc 0.1}"
jobs="${LADDER_JOBS:-4}"
read -r -a opponents <<<"${LADDER_OPPONENTS:-phalanx sjeng hoichess}"

declare -A cmd=([phalanx]="/usr/games/phalanx -l-" [sjeng]=/usr/games/sjeng
                [hoichess]=/usr/games/hoichess)
vesk=()
for v in vesk200 vesk194a vesk185 vesk177 vesk173 vesk161; do
  [[ -x "$bin/$v" ]] && { vesk+=("$v"); cmd[$v]="$bin/$v"; }
done
for o in "${opponents[@]}"; do
  [[ -n "${cmd[$o]+x}" && -x "${cmd[$o]%% *}" ]] || { echo "ladder: no opponent $o" >&2; exit 1; }
done
[[ -x /usr/games/xboard ]] || { echo "ladder: xboard is not installed" >&2; exit 1; }

pairs=()
for ((i = 0; i < ${#vesk[@]}; i++)); do
  for ((k = i + 1; k < ${#vesk[@]}; k++)); do pairs+=("${vesk[i]} ${vesk[k]}"); done
  for o in "${opponents[@]}"; do pairs+=("${vesk[i]} $o"); done
done

scratch="$(mktemp -d)"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$scratch/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT
for _ in $(seq 100); do [[ -s "$scratch/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(tr -dc '0-9' <"$scratch/display")"
export HOME="$scratch"

play() {
  local a="$1" b="$2" dir="$art/$1-$2"
  rm -rf "$dir"
  mkdir -p "$dir/a" "$dir/b"
  # shellcheck disable=SC2086
  /usr/games/xboard -noGUI -xexit -saveSettingsOnExit false -soundProgram true \
    -fcp "${cmd[$a]}" -fd "$dir/a" -fn "$a" -scp "${cmd[$b]}" -sd "$dir/b" -sn "$b" \
    -mg "$games" $tc -xponder -autoCallFlag true -testLegality true -testClaims true \
    -sgf "$dir/games.pgn" >"$dir/xboard.out" 2>&1 </dev/null
}

echo "ladder: ${#pairs[@]} pairings of $games games at '$tc', $jobs at a time"
start=$SECONDS
# At most $jobs matches at once (waiting on the matches only, not on Xvfb).
matches=()
for p in "${pairs[@]}"; do
  read -r a b <<<"$p"
  while (($(jobs -rp | grep -vcx "$xvfb") >= jobs)); do sleep 1; done
  play "$a" "$b" &
  matches+=($!)
done
wait "${matches[@]}"

# Points of the first named engine of a pairing, from the PGN results.
score() {
  awk -v a="$1" '
    /^\[White "/ { w = $0; sub(/^\[White "/, "", w); sub(/"\]$/, "", w) }
    /^\[Result "/ { r = $0; sub(/^\[Result "/, "", r); sub(/"\]$/, "", r)
      if (r == "1/2-1/2") { p += 0.5; n++ }
      else if (r == "1-0") { p += (w == a); n++ }
      else if (r == "0-1") { p += (w != a); n++ } }
    END { printf "%s %d", p + 0, n }' "$2"
}

declare -A pts=() played=()
{
  echo "$games games a pairing, xboard options '$tc', $jobs matches side by side;"
  echo "points of the first engine, of the games finished:"
  for p in "${pairs[@]}"; do
    read -r a b <<<"$p"
    read -r s n < <(score "$a" "$art/$a-$b/games.pgn" 2>/dev/null || echo "0 0")
    printf '  %-9s - %-9s %5s / %s\n' "$a" "$b" "$s" "$n"
    pts[$a]=$(awk -v x="${pts[$a]:-0}" -v y="$s" 'BEGIN { print x + y }')
    pts[$b]=$(awk -v x="${pts[$b]:-0}" -v y="$s" -v n="$n" 'BEGIN { print x + n - y }')
    played[$a]=$((${played[$a]:-0} + n))
    played[$b]=$((${played[$b]:-0} + n))
  done
  echo "totals:"
  for e in "${vesk[@]}" "${opponents[@]}"; do
    printf '  %-9s %6s / %s\n' "$e" "${pts[$e]:-0}" "${played[$e]:-0}"
  done
  echo "in $((SECONDS - start)) s"
} | tee "$art/ladder.txt"
