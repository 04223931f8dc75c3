#!/usr/bin/env bash
# release_archive_test.sh ARCH ARCHIVE SAMPLE_GAME BUILD_BIN ENGINE_BIN WORK_FOLDER
# The release archive as an operator meets it: unpacked into a clean folder and
# installed over a copy of the sample game (folders merged whatever the case
# of their names, as Windows does), then run in a new Wine prefix: the help of
# hostdeck-cli, a dry-run server launch over the MapList and Modes folders,
# ZARNDetect from the game's maps folder, the pass-through launcher, and the
# packages loaded from the game's system folder as the game loads them and
# run through their cases. The win32 archive's packages have the game's C++
# ABI (Microsoft's, from msvc32): they import only msvcrt.dll, kernel32.dll
# and the engine's three libraries, the engine's members by their Microsoft
# names, name their safe exception handlers, and no MinGW runtime lies
# beside them. Nothing but the game's own
# files comes from the build: stand-ins from BUILD_BIN (programs) and
# ENGINE_BIN (the engine libraries of the packages' ABI and the case runner).
# Everything, the Wine prefix too, lives in a folder made in WORK_FOLDER (the
# build folder) and removed at the end. Prints one line a check; exits 1 when
# any failed.
set -u
arch=$1 archive=$2 sample=$3 bin=$4 engine_bin=$5 work_folder=$6
. "$(dirname "$0")/../scripts/wine-prefix.sh"

failures=0
check() {  # check WHAT COMMAND...: runs COMMAND, reports WHAT
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }

[ -f "$archive" ] || { echo "FAILED: no release archive $archive (build the package target)"; exit 1; }
work=$(mktemp -d "$work_folder/release-archive.XXXXXX")
trap 'wine_down; rm -rf "$work"' EXIT
wine_prefix "$arch" "$work/prefix" || exit 1
wine_up

# run LIMIT PROGRAM ARGS...: the program under Wine, its output in $work/out.
run() {
  local limit=$1
  shift
  timeout -k 5 "$limit" "$wine" "$@" </dev/null >"$work/out" 2>&1
  local status=$?
  tr -d '\r' <"$work/out" >"$work/out.txt"
  [ "$status" = 0 ] || { echo "  exit code $status:"; sed 's/^/  | /' "$work/out.txt"; }
  return "$status"
}
printed() { grep -qF -- "$1" "$work/out.txt" || { echo "  missing: $1"; return 1; }; }

# Merges the tree $1 into $2, matching each name to an existing one ignoring case.
install_into() {
  local from=$1 to=$2 entry name target
  for entry in "$from"/*; do
    name=$(basename "$entry")
    target=$(find "$to" -mindepth 1 -maxdepth 1 -iname "$name" -print -quit)
    [ -n "$target" ] || target="$to/$name"
    if [ -d "$entry" ]; then
      mkdir -p "$target" && install_into "$entry" "$target"
    else
      cp "$entry" "$target"
    fi
  done
}

mkdir -p "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$archive") || { echo "FAILED: cannot unpack $archive"; exit 1; }
# CPack puts everything into one folder named as the archive.
release=$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d -print -quit)
# Where the game is by default: a folder with blanks.
game="$work/Program Files/Halvane/ZARN"
mkdir -p "$(dirname "$game")"
cp -r "$sample" "$game"
install_into "$release" "$game"
system=$(find "$game" -mindepth 1 -maxdepth 1 -iname system -print -quit)
maps=$(find "$game" -mindepth 1 -maxdepth 1 -iname maps -print -quit)

help_lists_commands() { run 60 "$game/hostdeck-cli.exe" --help && printed "hostdeck-cli launch"; }
check "hostdeck-cli.exe --help" help_lists_commands

dry_run_launch() {
  run 60 "$game/hostdeck-cli.exe" path "$(windows_path "$game")" &&
    run 60 "$game/hostdeck-cli.exe" map "Winslow Bank" &&
    run 60 "$game/hostdeck-cli.exe" mode "Team Deathmatch" || return 1
  # The dry run checks the port too: one that no server on this machine holds.
  local try
  for try in 1 2 3 4 5; do
    run 60 "$game/hostdeck-cli.exe" launch txtAccountName=operator txtAccountPassword=secret \
      "txtPort=$((20000 + RANDOM % 40000))" --dry-run && break
    grep -q 'is already in use' "$work/out.txt" && [ "$try" != 5 ] || return 1
  done
  printed "\"$(windows_path "$game")\\system\\ucc.exe\" server DM_Banque.unr?" &&
    printed 'Game=ZARNMP.ZARNMPTeamGameInfo' && printed 'GSPassword=***'
}
check "hostdeck-cli.exe dry-run launch of the sample game (map from MapList, mode from Modes)" \
  dry_run_launch

downloads_switched_on() {
  run 60 "$maps/ZARNDetect.exe" &&
    grep -q '^AllowDownloads=True' "$system/ZARN.ini" &&
    grep -q '^AllowDownloads=True' "$system/Default.ini"
}
check "maps/ZARNDetect.exe on the sample installation switches map downloads on" \
  downloads_switched_on

game_gets_its_arguments() {
  cp "$bin/record_args.exe" "$system/ZARN.exe"
  run 60 "$game/ZARN14/ZARN.exe" -windowed "two words" &&
    for _ in $(seq 100); do [ -f "$system/ZARN.exe.args" ] && break; sleep 0.1; done &&
    [ "$(cat "$system/ZARN.exe.args" 2>/dev/null)" = $'-windowed\ntwo words' ]
}
check "ZARN14/ZARN.exe starts the game with its arguments" game_gets_its_arguments

packages_run() {
  cp "$engine_bin/Core.dll" "$engine_bin/Engine.dll" "$engine_bin/ZADPawn.dll" \
    "$engine_bin/package_cases.exe" "$system/"
  run 120 "$system/package_cases.exe" "$(windows_path "$system")" && printed " 0 failed"
}
check "system/Zarn.dll and system/ZADCine.dll load in the game's engine and pass their cases" \
  packages_run

# Every import of the packages as "DLL SYMBOL" lines.
imports_of() {
  "$readobj" --coff-imports "$1" |
    awk '/^ *Name: /{dll=$2} /^ *Symbol: /{print dll, $2}'
}
packages_have_the_engines_abi() {
  local dll line bad=0
  [ -n "$readobj" ] || { echo "  no llvm-readobj (Debian's llvm-14)"; return 1; }
  for dll in Zarn.dll ZADCine.dll; do
    imports_of "$system/$dll" >"$work/imports" || return 1
    [ -s "$work/imports" ] || { echo "  $dll: no imports read"; bad=1; }
    while read -r line; do
      case $line in
        "msvcrt.dll "* | "kernel32.dll "*) ;;
        "Core.dll ?"* | "Engine.dll ?"* | "ZADPawn.dll ?"*) ;;
        *) echo "  $dll imports $line"; bad=1 ;;
      esac
    done <"$work/imports"
  done
  grep -qx 'Core.dll ?Step@FFrame@@QAEXPAVUObject@@QAX@Z' "$work/imports" ||
    { echo "  ZADCine.dll does not import FFrame::Step by its Microsoft name"; bad=1; }
  # Windows runs C++ exception handling only through handlers that an image's
  # load configuration names (Wine does not look).
  for dll in Zarn.dll ZADCine.dll; do
    "$readobj" --file-headers --coff-load-config "$system/$dll" >"$work/headers" || return 1
    if grep -q 'NO_SEH' "$work/headers" || ! grep -Eq 'SEHandlerCount: [1-9]' "$work/headers"; then
      echo "  $dll names no safe exception handlers"
      bad=1
    fi
  done
  for dll in "$system"/*; do
    case ${dll##*/} in
      libstdc++* | libgcc* | libwinpthread*) echo "  MinGW runtime in system: ${dll##*/}"; bad=1 ;;
    esac
  done
  [ "$bad" = 0 ]
}
if [ "$arch" = win32 ]; then
  readobj=$(command -v llvm-readobj-14 || command -v llvm-readobj)
  check "system's packages import only msvcrt.dll, kernel32.dll and the engine, by Microsoft names" \
    packages_have_the_engines_abi
fi

[ "$failures" = 0 ]
