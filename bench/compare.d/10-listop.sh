# The list operations against the GNU tool doing the same job on the same list files, first on
# lists already in memory (as in the program), then as whole processes: ours opens the files,
# operates and saves the result as the program saves a list; GNU's writes its output to a
# file. The set operations' GNU side sorts its inputs first, as comm needs them sorted and our
# lists are not.
for n in $sizes; do
    a="$work/a-$n.lst"
    b="$work/b-$n.lst"
    out="$work/out-$n.lst"
    "$tools/tool_genlines" "$n" 1 >"$a"
    "$tools/tool_genlines" "$n" 2 >"$b"
    op="$tools/tool_listop"
    compare_inner "A...Z ($n)" sort "$op sort $a" "sort -f $a"
    compare_inner "0...9 ($n)" sort "$op sortnum $a" "sort -n $a"
    compare_inner "remove duplicates ($n)" mawk "$op uniq $a" "mawk '!seen[tolower(\$0)]++' $a"
    compare_inner "reverse ($n)" tac "$op reverse $a" "tac $a"
    compare_inner "random ($n)" shuf "$op shuffle $a" "shuf $a"
    compare_inner "List1 AND List2 ($n)" sort+comm "$op and $a $b" "comm -12 <(sort -u $a) <(sort -u $b)"
    compare_inner "List1 OR List2 ($n)" sort "$op or $a $b" "sort -fu $a $b"
    compare_inner "List1 XOR List2 ($n)" sort+comm "$op xor $a $b" "comm -3 <(sort -u $a) <(sort -u $b)"
    compare_inner "List1 AND NOT List2 ($n)" sort+comm "$op andnot $a $b" "comm -23 <(sort -u $a) <(sort -u $b)"

    compare "open, A...Z, save ($n)" sort "$op -o $out sort $a" "sort -f $a >$out"
    compare "open, 0...9, save ($n)" sort "$op -o $out sortnum $a" "sort -n $a >$out"
    compare "open, remove duplicates, save ($n)" mawk "$op -o $out uniq $a" \
        "mawk '!seen[tolower(\$0)]++' $a >$out"
    compare "open, reverse, save ($n)" tac "$op -o $out reverse $a" "tac $a >$out"
    compare "open, random, save ($n)" shuf "$op -o $out shuffle $a" "shuf $a >$out"
    compare "open, AND, save ($n)" sort+comm "$op -o $out and $a $b" \
        "comm -12 <(sort -u $a) <(sort -u $b) >$out"
    compare "open, OR, save ($n)" sort "$op -o $out or $a $b" "sort -fu $a $b >$out"
    compare "open, XOR, save ($n)" sort+comm "$op -o $out xor $a $b" \
        "comm -3 <(sort -u $a) <(sort -u $b) >$out"
    compare "open, AND NOT, save ($n)" sort+comm "$op -o $out andnot $a $b" \
        "comm -23 <(sort -u $a) <(sort -u $b) >$out"
    rm -f "$a" "$b" "$out"
done
