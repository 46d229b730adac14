# Counts, in a trace of Wine's server (WINEDEBUG=+server), the requests that one program's own
# threads sent between two lines of the trace, and the threads it started there. Its threads: the
# first one, which gives the program's process number, and each one a thread of it started in
# its own process.
#   awk -v pid=PID -v from=LINE -v to=LINE -v per=TICKS -f server-requests.awk TRACE
# Prints "server_requests_per_tick N", "server_threads_started N", and the most frequent requests
# to standard error.
{
    thread = substr($1, 1, length($1) - 1)
    name = $2
    sub(/\(.*/, "", name)
}
name == "init_first_thread" && index($0, "unix_pid=" pid ",") {
    ours[thread] = 1
}
!(thread in ours) || NR > to {
    next
}
$2 ~ /^[a-z_0-9]+\($/ {
    if (name == "new_thread" && index($0, "process=ffffffff,"))
        starting[thread] = 1
    if (NR > from) {
        requests++
        byName[name]++
        if (name == "new_thread")
            started++
    }
    next
}
name == "new_thread" && (thread in starting) {
    delete starting[thread]
    match($0, /tid=[0-9a-f]+/)
    ours[substr($0, RSTART + 4, RLENGTH - 4)] = 1
}
END {
    printf "server_requests_per_tick %.1f\n", requests / per
    printf "server_threads_started %d\n", started
    for (request in byName)
        printf "%8.1f %s\n", byName[request] / per, request | "sort -rn | head -n 12 >&2"
}
