# The Debian packages that the project needs, by purpose.

build_packages=(
    cmake ninja-build ccache python3 librsvg2-bin fonts-liberation
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix googletest
    g++ mold libgtest-dev libgmock-dev
)
# Not wine32: where it cannot run it breaks `wine` too.
run_packages=(wine wine64 fonts-wine fonts-liberation fonts-wqy-microhei)
desktop_packages=(xvfb openbox xdotool imagemagick)
test_packages=(git clang-format-19 chromium ghostscript)
bench_packages=(libbenchmark-dev libfftw3-dev)
clang_packages=(clang-19 clang-tidy-19 libclang-rt-19-dev)

# Installs those of the named packages that are missing.
need_packages() {
    local installed package missing=()
    installed=$(dpkg-query -W -f '${Package} ${db:Status-Status}\n' "$@" 2>/dev/null || true)
    for package in "$@"; do
        grep -qxF "$package installed" <<<"$installed" || missing+=("$package")
    done
    ((${#missing[@]} > 0)) || return 0

    echo "Installing ${missing[*]}"
    local as_root=(env DEBIAN_FRONTEND=noninteractive)
    ((EUID == 0)) || as_root=(sudo "${as_root[@]}")
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
