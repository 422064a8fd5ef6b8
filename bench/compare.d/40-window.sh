# Requests in the real window (offscreen), each timed as the whole request as a user starts
# it, against `sort -f` of the same items: no command of the window may take longer.
n=1000000
a="$work/window-a.lst"
b="$work/window-b.lst"
"$tools/tool_genlines" "$n" 1 >"$a"
"$tools/tool_genlines" "$n" 2 >"$b"
win="$tools/tool_window"
for op in reverse dedup az za 09 90 random; do
    compare_inner "window: $op ($n) vs sort -f" "$win $op $a" "sort -f $a"
done
compare_inner "window: AND into a third ($n) vs sort -f" "$win and $a $b" "sort -f $a"
compare_inner "window: copy parts ($n) vs sort -f" "$win copyparts $a" "sort -f $a"
compare_inner "window: exchange parts ($n) vs sort -f" "$win exchangeparts $a $b" "sort -f $a"
for op in copyparts exchangeparts; do
    printf '%-34s %9s\n' "window: $op peak / lists' memory" \
        "$(QUORV_BENCH_MEMORY=1 "$win" $op "$a" "$b" 2>/dev/null)"
done
# A project of ten lists of n/10 items each: saving it (which leaves $a.qvp) and opening it.
compare_inner "window: save project ($n) vs sort -f" "$win saveproject $a" "sort -f $a"
compare_inner "window: open project ($n) vs sort -f" "$win openproject $a.qvp" "sort -f $a"
printf '%-34s %9s\n' "window: open project peak / lists' memory" \
    "$(QUORV_BENCH_MEMORY=1 "$win" openproject "$a.qvp" 2>/dev/null)"
rm -f "$a" "$b" "$a.qvp"
