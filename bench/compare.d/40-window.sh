# Requests in the real window (offscreen), each timed as the whole request as a user starts
# it (dialogs answered, cards refreshed, status written), against `sort -f` of the same items:
# no command of the window may take longer.
n=1000000
a="$work/window-a.lst"
b="$work/window-b.lst"
"$tools/tool_genlines" "$n" 1 >"$a"
"$tools/tool_genlines" "$n" 2 >"$b"
win="$tools/tool_window"

# window NAME OP [FILE...]: one request of the tool against sort -f of list a.
window() {
    local name=$1
    shift
    compare_inner "window: $name ($n)" "sort -f" "$win $*" "sort -f $a"
}
# memory NAME OP [FILE...]: the peak a request needs beyond the lists, as a multiple of them.
memory() {
    local name=$1
    shift
    printf '%-52s %9s\n' "window: $name: peak / lists' memory" \
        "$(QUORV_BENCH_MEMORY=1 "$win" "$@" 2>/dev/null)"
}

for op in reverse dedup az za 09 90 random; do
    window "$op" "$op" "$a"
done
window "AND into a third" and "$a" "$b"
window "copy parts" copyparts "$a"
window "exchange parts" exchangeparts "$a" "$b"
memory "copy parts" copyparts "$a"
memory "exchange parts" exchangeparts "$a" "$b"
# A project of ten lists of n/10 items each: saving it (which leaves $a.qvp) and opening it.
window "save project" saveproject "$a"
window "open project" openproject "$a.qvp"
memory "open project" openproject "$a.qvp"
# The clipboard, the cards' links and the HTML export of a list of n items.
window "copy, paste" copypaste "$a"
window "copy as line, paste as line" copylinepasteline "$a"
window "Edit... and OK" edit "$a"
memory "Edit... and OK" edit "$a"
window "Open..." openlist "$a"
window "Save..." savelist "$a"
window "HTML export" html "$a"
rm -f "$a" "$b" "$a.qvp" "$a.out.lst" "$a.htm"
