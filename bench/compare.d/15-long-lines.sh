# Long lines that agree on all but their last few bytes, where a sort reads deep into every
# key: the operations on lists in memory against sorting the same lines with sort -f.
op="$tools/tool_listop"
for shape in "--similar 65536 17" "--similar 65536 100" "--similar 269312 32" "--equal 65535 20"; do
    # shellcheck disable=SC2086 # the shape is words on purpose
    set -- $shape
    name="$3 x $2 $([ "$1" = --equal ] && echo "letters a" || echo "bytes alike")"
    a="$work/long-a.lst"
    b="$work/long-b.lst"
    "$tools/tool_genlines" "$@" 1 >"$a"
    "$tools/tool_genlines" "$@" 2 >"$b"
    compare_inner "A...Z ($name)" sort "$op sort $a" "sort -f $a"
    compare_inner "sorted-mode text ($name)" sort "$op sortedtext $a" "sort -f $a"
    compare_inner "remove duplicates ($name)" sort "$op uniq $a" "sort -f $a"
    compare_inner "List1 OR List2 ($name)" sort "$op or $a $b" "sort -f $a $b"
    rm -f "$a" "$b"
done
set --
