# The list operations on lists already in memory (as in the program), against the GNU tool
# doing the same job on the same list files. The set operations' GNU side sorts its inputs
# first, as comm needs them sorted and our lists are not.
for n in $sizes; do
    a="$work/a-$n.lst"
    b="$work/b-$n.lst"
    "$tools/tool_genlines" "$n" 1 >"$a"
    "$tools/tool_genlines" "$n" 2 >"$b"
    op="$tools/tool_listop"
    compare_inner "A...Z ($n)" "$op sort $a" "sort -f $a"
    compare_inner "0...9 ($n)" "$op sortnum $a" "sort -n $a"
    compare_inner "remove duplicates ($n)" "$op uniq $a" "awk '!seen[tolower(\$0)]++' $a"
    compare_inner "reverse ($n)" "$op reverse $a" "tac $a"
    compare_inner "random ($n)" "$op shuffle $a" "shuf $a"
    compare_inner "List1 AND List2 ($n)" "$op and $a $b" "comm -12 <(sort -u $a) <(sort -u $b)"
    compare_inner "List1 OR List2 ($n)" "$op or $a $b" "sort -fu $a $b"
    compare_inner "List1 XOR List2 ($n)" "$op xor $a $b" "comm -3 <(sort -u $a) <(sort -u $b)"
    compare_inner "List1 AND NOT List2 ($n)" "$op andnot $a $b" "comm -23 <(sort -u $a) <(sort -u $b)"
    rm -f "$a" "$b"
done
