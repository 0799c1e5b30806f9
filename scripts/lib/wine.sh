# The project's own Wine prefixes. One is made once, in build/wine/template; the others are cheap copies of it.

wine_home=$root/build/wine

# Quiet, but for the loader's own account of a process that it could not start.
export WINEDEBUG=${WINEDEBUG:--all,err+module,err+virtual}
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

# Whether this machine runs 32-bit programs, which some kernels and containers forbid: it tries a tiny one (a 32-bit
# x86 Linux program that exits with 32), as Wine's 32-bit half is one too.
runs_32bit_programs() {
    local probe=$wine_home/runs-32-bit
    mkdir -p "$wine_home"
    [[ -x $probe ]] || {
        printf '\x7fELF\x01\x01\x01\0\0\0\0\0\0\0\0\0\x02\0\x03\0\x01\0\0\0\x54\x80\x04\x08\x34\0\0\0\0\0\0\0\0\0\0\0'
        printf '\x34\0\x20\0\x01\0\0\0\0\0\0\0\x01\0\0\0\0\0\0\0\0\x80\x04\x08\0\x80\x04\x08\x60\0\0\0\x60\0\0\0'
        printf '\x05\0\0\0\0\x10\0\0\xb8\x01\0\0\0\xbb\x20\0\0\0\xcd\x80' # exit(32)
    } >"$probe" && chmod +x "$probe"
    local status=0
    "$probe" 2>/dev/null || status=$?
    ((status == 32))
}

# Installs Wine's 32-bit half where it can run. Elsewhere it would break `wine`, which then starts every program
# through it, so it is left out and the answer is false.
need_wine32() {
    runs_32bit_programs || return 1
    need_packages "${wine32_packages[@]}"
}
