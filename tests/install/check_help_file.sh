#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the compiled help file back with libchm's tools and checks that it
# holds every page of the help sources unchanged, with its contents, index and
# default page, that every link inside it leads to a page it holds, and that
# the pages cover what the programs show: the calculator's scales, messages
# and figures, and the planner's NEM 661 tolerances, worked example and files.
#
# usage: check_help_file.sh TOVREL_CHM HELP_SOURCE_DIR SCALE_TABLE_HEADER NEM661_SOURCE
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

chm=$1
sources=$2
scale_table=$3
nem661=$4

[[ -s $chm ]] || stop "no help file at $chm"
listing=$(enum_chmLib "$chm")
extract_chmLib "$chm" "$work/chm" >/dev/null
pages=$work/chm

# Every source page, the contents and the index: listed, and byte for byte.
for source in "$sources"/*.html "$sources"/tovrel.hhc "$sources"/tovrel.hhk; do
    name=$(basename "$source")
    grep -q "[[:space:]]/$name\$" <<<"$listing" || fail "$name is not listed in the help file"
    cmp -s "$source" "$pages/$name" || fail "$name in the help file differs from $source"
done

# The viewer opens on index.html with the contents and index of this project.
for setting in index.html tovrel.hhc tovrel.hhk "Tovrel Help"; do
    grep -qaF "$setting" "$pages/#SYSTEM" || fail "the help file's settings lack '$setting'"
done

# Links between pages and entries of the contents and index lead to pages
# inside the file; every page can be reached from the contents.
for page in "$pages"/*.html; do
    while read -r target; do
        [[ $target == http* || $target == mailto:* || $target == \#* ]] && continue
        [[ -f $pages/${target%%#*} ]] || fail "$(basename "$page") links to missing '$target'"
    done < <(grep -o 'href="[^"]*"' "$page" | sed 's/^href="//; s/"$//')
    grep -q "value=\"$(basename "$page")\"" "$pages/tovrel.hhc" ||
        fail "$(basename "$page") is not in the contents"
done
for sitemap in tovrel.hhc tovrel.hhk; do
    while read -r target; do
        [[ -f $pages/$target ]] || fail "$sitemap names missing page '$target'"
    done < <(grep -o '"Local" value="[^"]*"' "$pages/$sitemap" | sed 's/.*value="//; s/"$//')
done

expect() {  # page, text that must appear in it
    grep -qF -- "$2" "$pages/$1" || fail "$1 does not mention '$2'"
}

# The calculator's nine scales, taken from the program's own table.
scales=0
while IFS=$'\t' read -r text hundredths; do
    scales=$((scales + 1))
    expect scales.html "<td>$text</td>"
    ratio=$(awk -v h="$hundredths" 'BEGIN { r = sprintf("%.2f", h / 100); sub(/\.?0+$/, "", r); print r }')
    expect scales.html "<td>$ratio</td>"
done < <(sed -n 's/^ *{"\([^"]*\)", \([0-9]*\), SizeClass::[A-Za-z0-9]*, "[^"]*", true},$/\1\t\2/p' "$scale_table")
[[ $scales -eq 9 ]] || fail "read $scales scales from $scale_table, expected 9"

# Every message and error the program can show, word for word.
for message in \
    "Sorry, but what you typed is not a recognisable number." \
    "Floating point division by zero." \
    "Invalid floating point operation." \
    "Floating point overflow." \
    "List index out of bounds (-1)"; do
    expect messages.html "$message"
done
for code in 2 5 31 0; do
    expect messages.html "<tr><td>$code</td>"
done

# The worked examples from the opening values, and the About text.
for figure in 16500 "38&nbsp;:&nbsp;1" "10&nbsp;mm" "<b>13.64</b>" "<b>78</b>" "<b>39</b>" \
    "<b>14515</b>" "<b>13.73</b>" "<b>16605</b>" "<b>16499</b>"; do
    expect examples.html "$figure"
done
expect menus.html "Tovrel 1.0 by the Tovrel developers, 2026"
expect menus.html "https://tovrel.example.org/"
expect menus.html "xchm"
expect numbers.html "decimal symbol"
expect numbers.html "<b>13,64</b>"

# The planner: NEM 661's tolerances from the planning core's own table, the
# worked example's figures, the design files' type and the CSV header.
classes=0
while IFS=$'\t' read -r name percent; do
    classes=$((classes + 1))
    expect planner_results.html "<tr><td>$name</td><td>$percent&nbsp;%</td>"
done < <(sed -n 's/^ *{SizeClass::[A-Za-z0-9]*, "\([^"]*\)", \([0-9]*\)},$/\1\t\2/p' "$nem661")
[[ $classes -eq 7 ]] || fail "read $classes NEM 661 classes from $nem661, expected 7"
for figure in "14.11&nbsp;m/min" "40.1&nbsp;mph" "26.7&nbsp;:&nbsp;1" ".tovrelplan" "application/x-tovrel-plan" \
    "kind,ratio,model_m_min,scale_mph,scale_kmh,percent_of_target,nem661"; do
    expect planner_files.html "$figure"
done
expect planner.html "7350&nbsp;rpm"
expect planner_gears.html "12:24,w1:30"

finish "help file, $(grep -c '\.html$' <<<"$listing") pages"
