# The Debian packages that the project needs, by purpose.

build_packages=(
    cmake ninja-build ccache python3 librsvg2-bin fonts-liberation
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix googletest
    g++ mold libgtest-dev libgmock-dev
)
run_packages=(wine wine64 fonts-wine fonts-liberation fonts-wqy-microhei)
# The 32-bit half of Wine, which runs the 32-bit program; need_wine32 installs it where it can run.
wine32_packages=(wine32:i386)
desktop_packages=(xvfb openbox xdotool imagemagick)
test_packages=(git clang-format-19 chromium ghostscript)
bench_packages=(libbenchmark-dev libfftw3-dev)
clang_packages=(clang-19 clang-tidy-19 libclang-rt-19-dev)

# Installs those of the named packages that are missing. A name may carry its architecture, as wine32:i386 does.
need_packages() {
    local installed package missing=()
    installed=$(dpkg-query -W -f '${Package} ${db:Status-Status}\n${Package}:${Architecture} ${db:Status-Status}\n' \
        "$@" 2>/dev/null || true)
    for package in "$@"; do
        grep -qxF "$package installed" <<<"$installed" || missing+=("$package")
    done
    ((${#missing[@]} > 0)) || return 0

    local architectures=()
    for package in "${missing[@]}"; do
        [[ $package != *:* ]] || architectures+=("${package##*:}")
    done
    if ((EUID != 0)) && ! command -v sudo >/dev/null; then
        die "these packages are missing: ${missing[*]}. Install them as root with:" \
            "$(how_to_install "${architectures[@]}") apt-get install ${missing[*]}"
    fi

    echo "Installing ${missing[*]}"
    local as_root=(env DEBIAN_FRONTEND=noninteractive)
    ((EUID == 0)) || as_root=(sudo "${as_root[@]}")
    local architecture
    for architecture in "${architectures[@]}"; do
        known_architecture "$architecture" || "${as_root[@]}" dpkg --add-architecture "$architecture"
    done
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

known_architecture() {
    [[ $1 == "$(dpkg --print-architecture)" ]] || dpkg --print-foreign-architectures | grep -qxF "$1"
}

# The commands that come before apt-get install: adding the architectures that dpkg does not know yet.
how_to_install() {
    local architecture
    for architecture in "$@"; do
        known_architecture "$architecture" || printf 'dpkg --add-architecture %s && ' "$architecture"
    done
    printf 'apt-get update &&'
}
