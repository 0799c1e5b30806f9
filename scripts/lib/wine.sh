# The project's own Wine prefixes. One is made once, in build/wine/template; the others are cheap copies of it.

wine_home=$root/build/wine

export WINEDEBUG=${WINEDEBUG:--all}
# No download prompts, no debugger window after a crash, no entries in the user's own menus.
export WINEDLLOVERRIDES='mscoree,mshtml=;winedbg.exe,winemenubuilder.exe=d'
# Wine takes its encoding of Unix file names from the locale.
export LC_ALL=C.UTF-8

# Wine links Documents and its siblings to the real home folder; the program must not write there.
detach_from_home() {
    local link
    for link in "$WINEPREFIX"/drive_c/users/*/*; do
        if [[ -L $link ]]; then
            rm "$link"
            mkdir "$link"
        fi
    done
}

# Without a linked font Chinese text is drawn as boxes.
link_chinese_font() {
    local font
    for font in Tahoma 'Microsoft Sans Serif' Arial 'Liberation Sans' 'Liberation Sans Narrow' 'Courier New' 'Liberation Mono'; do
        wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /f \
            /v "$font" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei'
    done
}

smooth_fonts() {
    wine reg add 'HKCU\Control Panel\Desktop' /f /v FontSmoothing /t REG_SZ /d 2
    wine reg add 'HKCU\Control Panel\Desktop' /f /v FontSmoothingType /t REG_DWORD /d 1
}

prepare_template() (
    mkdir -p "$wine_home"
    exec 9>"$wine_home/lock"
    flock 9
    [[ ! -e $wine_home/template ]] || exit 0

    echo "Preparing Wine" >&2
    export WINEPREFIX=$wine_home/unfinished
    unset DISPLAY
    rm -rf "$WINEPREFIX"
    {
        wine wineboot --init
        link_chinese_font
        smooth_fonts
        wineserver --wait
    } >"$wine_home/log" 2>&1 9>&-
    detach_from_home
    mv "$WINEPREFIX" "$wine_home/template"
)

# Makes the prefix $1. It shares the template's 700 MB through hard links, except for the files that Wine rewrites.
clone_template() {
    prepare_template
    cp -al "$wine_home/template" "$1"
    (cd "$wine_home/template" && cp --parents --remove-destination ./*.reg drive_c/windows/*.ini "$1")
}
