# The scratch folder of a tests/end_to_end/ script, sourced. A script's
# cleanup ends what it started with end_processes, then remove_work_folder:
# the folder goes only once nothing writes into it any more (a reader saving
# its settings as it ends, a speech daemon its log), or its removal would
# fail a test that passed.

# ended PID: the process is gone, or only its exit status is left to collect.
ended() {
  local state
  state="$(ps -o stat= -p "$1" 2>/dev/null || true)"
  [ -z "$state" ] || [ "${state:0:1}" = Z ]
}

# end_processes PID...: asks each process to end, waits up to 10 s until it
# has, then kills what is left.
end_processes() {
  [ "$#" -gt 0 ] || return 0
  kill "$@" 2>/dev/null || true
  local pid alive
  for _ in $(seq 100); do
    alive=""
    for pid; do ended "$pid" || alive=1; done
    [ -z "$alive" ] && return 0
    sleep 0.1
  done
  kill -KILL "$@" 2>/dev/null || true
}

# The processes, other than this script, with their working folder or an
# open file under folder $1: daemons a tool started on its own.
processes_using() {
  local process link
  for process in /proc/[0-9]*; do
    [ "${process#/proc/}" = "$$" ] && continue
    for link in "$process"/cwd "$process"/fd/*; do
      case "$(readlink "$link" 2>/dev/null)" in
        "$1" | "$1"/*) echo "${process#/proc/}"; break ;;
      esac
    done
  done
}

# remove_work_folder FOLDER: ends the processes still using it, then removes it.
remove_work_folder() {
  local users
  mapfile -t users < <(processes_using "$1")
  end_processes "${users[@]}"
  for _ in $(seq 50); do
    rm -rf "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  rm -rf "$1"
}
