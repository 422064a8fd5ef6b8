# Opening a list file: about 100 MB of 2.5 million lines, in the ANSI code page and the same
# text in UTF-16 little-endian with a byte-order mark, against counting its lines with mawk.
load_lines=2500000
"$tools/tool_genlines" "$load_lines" 7 >"$work/load-ansi.lst"
{
    printf '\xff\xfe'
    iconv -f CP1251 -t UTF-16LE "$work/load-ansi.lst"
} >"$work/load-utf16.lst"
compare "load 2.5M lines (ANSI)" mawk "$tools/tool_loadlist $work/load-ansi.lst" \
    "mawk 'END{print NR}' $work/load-ansi.lst"
compare "load 2.5M lines (UTF-16)" mawk "$tools/tool_loadlist $work/load-utf16.lst" \
    "mawk 'END{print NR}' $work/load-utf16.lst"
rm -f "$work/load-ansi.lst" "$work/load-utf16.lst"
