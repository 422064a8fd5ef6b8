# File search: a tree of 100 thousand files in 5 thousand folders, three levels deep,
# half of the files named *.txt, searched with sub-folders included.
find_tree="$work/find-tree"
mkdir -p "$find_tree"
(
    cd "$find_tree"
    printf '%s\n' a{0..4}/b{0..9}/c{0..99} | xargs mkdir -p
    printf '%s\n' a{0..4}/b{0..9}/c{0..99}/note{0..9}.txt | xargs touch
    printf '%s\n' a{0..4}/b{0..9}/c{0..99}/data{0..9}.bin | xargs touch
)
compare "find *.txt in 100k files" find \
    "$tools/tool_findfiles $find_tree/ '*.txt' > /dev/null" \
    "find $find_tree -name '*.txt' > /dev/null"
