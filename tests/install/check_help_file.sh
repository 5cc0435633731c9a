#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the compiled help files back with libchm's tools: the calculator's
# tovrel.chm and the planner's tovrel-planner.chm. Each holds every page of the
# help sources unchanged, with the one contents tree (the calculator's pages
# under "Calculator", the planner's under "Planner") and the one index; each
# opens on its own program's first page; every link inside leads to a page it
# holds. The pages cover what the programs show: the calculator's scales,
# messages and figures, and the planner's NEM 661 tolerances, worked example,
# names and files.
#
# usage: check_help_file.sh TOVREL_CHM TOVREL_PLANNER_CHM HELP_SOURCE_DIR SCALE_TABLE_HEADER NEM661_SOURCE
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

calculator_chm=$1
planner_chm=$2
sources=$3
scale_table=$4
nem661=$5

# system_setting FOLDER CODE: a text setting from an extracted file's #SYSTEM
# (after its 4-byte version, records of a 2-byte code, a 2-byte length and
# the data; the texts end in NUL): 0 contents, 1 index, 2 default page, 3 title.
system_setting() {
    od -An -v -tu1 "$1/#SYSTEM" | awk -v want="$2" '
        { for (i = 1; i <= NF; i++) byte[n++] = $i }
        END {
            for (at = 4; at + 4 <= n; at += 4 + length_) {
                code = byte[at] + 256 * byte[at + 1]
                length_ = byte[at + 2] + 256 * byte[at + 3]
                if (code != want) continue
                text = ""
                for (i = at + 4; i < at + 4 + length_ && byte[i] != 0; i++) text = text sprintf("%c", byte[i])
                print text
                exit
            }
        }'
}

# contents_tree FOLDER: each page of the extracted contents file as
# "heading<TAB>page": the top-level entry it is under, or for a top-level entry
# the word "top"; a page nested deeper is printed with the heading "too deep".
contents_tree() {
    awk '
        /<UL>/ { depth++ }
        /<\/UL>/ { depth-- }
        /"Name" value="/ { name = $0; sub(/.*"Name" value="/, "", name); sub(/".*/, "", name) }
        /"Local" value="/ {
            page = $0; sub(/.*"Local" value="/, "", page); sub(/".*/, "", page)
            if (depth == 1) { heading = name; print "top\t" name "\t" page }
            else if (depth == 2) print heading "\t" page
            else print "too deep\t" page
        }' "$1/tovrel.hhc"
}

# check_help_file CHM TITLE DEFAULT_PAGE: extracts the file into $work and
# checks it; the folder is left for the page checks below.
check_help_file() {
    local chm=$1 title=$2 default_page=$3
    local name
    name=$(basename "$chm")
    [[ -s $chm ]] || stop "no help file at $chm"
    local listing
    listing=$(enum_chmLib "$chm")
    local pages=$work/$name
    extract_chmLib "$chm" "$pages" >/dev/null

    # Every source page, the contents and the index: listed, and byte for byte.
    local source page
    for source in "$sources"/*.html "$sources"/tovrel.hhc "$sources"/tovrel.hhk; do
        page=$(basename "$source")
        grep -q "[[:space:]]/$page\$" <<<"$listing" || fail "$page is not listed in $name"
        cmp -s "$source" "$pages/$page" || fail "$page in $name differs from $source"
    done
    local held
    held=$(grep -c '\.html$' <<<"$listing")
    [[ $held -eq $(ls "$sources"/*.html | wc -l) ]] || fail "$name holds $held pages, the sources other ones"

    # The viewer opens on the program's own first page, with this project's
    # contents, index and title.
    [[ $(system_setting "$pages" 2) == "$default_page" ]] ||
        fail "$name opens on '$(system_setting "$pages" 2)', not $default_page"
    [[ $(system_setting "$pages" 3) == "$title" ]] || fail "$name is titled '$(system_setting "$pages" 3)'"
    [[ $(system_setting "$pages" 0) == tovrel.hhc ]] || fail "$name's contents are '$(system_setting "$pages" 0)'"
    [[ $(system_setting "$pages" 1) == tovrel.hhk ]] || fail "$name's index is '$(system_setting "$pages" 1)'"

    # Links between pages and entries of the contents and index lead to pages
    # inside the file.
    local target sitemap
    for page in "$pages"/*.html; do
        while read -r target; do
            [[ $target == http* || $target == mailto:* || $target == \#* ]] && continue
            [[ -f $pages/${target%%#*} ]] || fail "$name: $(basename "$page") links to missing '$target'"
        done < <(grep -o 'href="[^"]*"' "$page" | sed 's/^href="//; s/"$//')
    done
    for sitemap in tovrel.hhc tovrel.hhk; do
        while read -r target; do
            [[ -f $pages/$target ]] || fail "$name: $sitemap names missing page '$target'"
        done < <(grep -o '"Local" value="[^"]*"' "$pages/$sitemap" | sed 's/.*value="//; s/"$//')
    done

    # The contents are a tree of two headings, each its program's first page,
    # with that program's other pages under it; every page is in it once.
    local tree
    tree=$(contents_tree "$pages")
    [[ $(grep '^top' <<<"$tree") == $'top\tCalculator\tindex.html\ntop\tPlanner\tplanner.html' ]] ||
        fail "$name's contents do not start at the headings Calculator (index.html) and Planner (planner.html):
$(grep '^top' <<<"$tree")"
    local expected_heading
    for page in "$pages"/*.html; do
        page=$(basename "$page")
        [[ $(grep -c "[[:space:]]$page\$" <<<"$tree") -eq 1 ]] || fail "$name's contents hold $page other than once"
        case $page in
            index.html | planner.html) continue ;;
            planner*.html) expected_heading=Planner ;;
            *) expected_heading=Calculator ;;
        esac
        grep -qx "$expected_heading"$'\t'"$page" <<<"$tree" || fail "$name's contents do not put $page under $expected_heading"
    done
}

check_help_file "$calculator_chm" "Tovrel Help" index.html
check_help_file "$planner_chm" "Tovrel Planner Help" planner.html
# Both files hold the same pages, checked above against the sources; the
# pages' contents are checked once, as the calculator's file holds them.
pages=$work/$(basename "$calculator_chm")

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
# worked example's figures, the names builders type, the design files' type
# and the CSV sections.
classes=0
while IFS=$'\t' read -r name percent; do
    classes=$((classes + 1))
    expect planner_results.html "<tr><td>$name</td><td>$percent&nbsp;%</td>"
done < <(sed -n 's/^ *{SizeClass::[A-Za-z0-9]*, "\([^"]*\)", \([0-9]*\)},$/\1\t\2/p' "$nem661")
[[ $classes -eq 7 ]] || fail "read $classes NEM 661 classes from $nem661, expected 7"

# The worked example, worked here from its inputs: 4mm scale (1:76.2), a
# 4 ft 7 in (55 in, 1397 mm) prototype wheel, so a 55 x 25.4 / 76.2 = 18 1/3 mm
# model wheel; 60 mph is 1,609,344 mm a minute at full size, 21,120 mm a
# minute on the model; the wheel turns 21,120 / (pi x 18 1/3) = 1152 / pi
# times a minute. A motor at 9,800 rpm at top speed: 9800 pi / 1152 = 26.7254
# : 1. No-load 9,800 rpm at 12 V on 12 V, 75 % used: 7,350 rpm, 20.0440 : 1,
# a third less. On a 40 : 1 gearbox the 9,800 rpm motor turns the wheel 245
# times a minute: 245 pi x 18 1/3 mm = 14.111 m/min, a scale 40.09 mph.
read -r ideal_under_load ideal_no_load share_rpm model_m_min scale_mph < <(awk 'BEGIN {
    pi = atan2(0, -1)
    wheel_mm = 55 * 25.4 / 76.2
    wheel_rpm = 60 * 1609344 / 60 / 76.2 / (pi * wheel_mm)
    share_rpm = 9800 * 12 / 12 * 0.75
    model_m_min = 9800 / 40 * pi * wheel_mm / 1000
    printf "%.2f %.2f %d,%03d %.2f %.1f\n", 9800 / wheel_rpm, share_rpm / wheel_rpm,
        int(share_rpm / 1000), share_rpm % 1000, model_m_min, model_m_min * 76.2 * 60 / 1609.344
}')
[[ "$ideal_under_load $ideal_no_load $share_rpm" == "26.73 20.04 7,350" ]] ||
    fail "the worked example works out as $ideal_under_load, $ideal_no_load and $share_rpm rpm here"
for page in planner.html planner_files.html; do
    expect $page "$ideal_under_load&nbsp;:&nbsp;1"
    expect $page "$ideal_no_load&nbsp;:&nbsp;1"
done
for figure in "9,800&nbsp;rpm" "$share_rpm&nbsp;rpm" "75&nbsp;%" "70&ndash;80&nbsp;%" "a third apart" \
    "no-load" "Motor speed at the loco's top speed, under load" \
    "4mm / OO, EM, P4, S4 (1:76.2)" "H0 / HO (1:87)" "the letter O and the digit 0" \
    "9,800 in English, 9.800 in German" "<tt>12:24,w1:30</tt>" "tovrel-planner.chm"; do
    expect planner.html "$figure"
done
for figure in "$model_m_min&nbsp;m/min" "$scale_mph&nbsp;mph" ".tovrelplan" "application/x-tovrel-plan" \
    "kind,ratio,model_m_min,scale_mph,scale_kmh,percent_of_target,nem661" "input,value,unit" \
    "--scale OO" "--no-load 9,800" "--ratios 30,38,40" "--train 12:24,w1:30" \
    "<tt>4'7\"</tt>" "<tt>4' 7&frac12;\"</tt>" "<tt>4ft 7 1/2in</tt>"; do
    expect planner_files.html "$figure"
done
for figure in "two decimals at least" "Ctrl+C" "Ctrl+A" "tab-separated" "header" \
    "only the exact ideal"; do
    expect planner_results.html "$figure"
done
# Trains as built, from the motor: a worm first. The worked example's first
# rows, and the wheel that fouls the rail (0.3 × 55 = 16.5 mm).
for figure in "<tt>w1:26,12:20</tt>" "<tt>w2:53</tt>" "26.5&nbsp;:&nbsp;1" "16.5&nbsp;mm" "ISO&nbsp;53" \
    "DIN&nbsp;3975"; do
    expect planner_gears.html "$figure"
done
for figure in "NMRA standard for DCC" "S-9.2.2" "2.496&nbsp;s to 3.243&nbsp;s" "CV67&nbsp;=&nbsp;23" \
    "CV94&nbsp;=&nbsp;201" "momentum"; do
    expect planner_measure.html "$figure"
done
for figure in "parts.json" "green" "amber" "out of the motor's reach" "43/16" "--export-pdf"; do
    expect planner_workbench.html "$figure"
done
for figure in "grams-force" "900&nbsp;g" "460&nbsp;g" "54.35&nbsp;mph" "0.8&nbsp;lb per ton per degree" \
    "self-locking"; do
    expect planner_pulling.html "$figure"
done

finish "help files $(basename "$calculator_chm") and $(basename "$planner_chm")"
