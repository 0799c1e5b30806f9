# The one way the program folder is laid out: for the user by scripts/run, and by scripts/in-desktop for the system
# tests and the benchmarks that run the program. What they run is what a user copies to a PC.

# install_program PRESET FOLDER: copies the program folder of a build (build/PRESET/bin) into FOLDER as it is, every
# file whatever its name or case. The program keeps its data beside itself, so what FOLDER holds besides is left.
install_program() {
    local built=$root/build/$1/bin
    [[ -f $built/KIV.exe ]] || die "there is no program in build/$1/bin to install; build it with: scripts/build $1"
    mkdir -p "$2"
    cp --recursive --preserve=timestamps --remove-destination "$built/." "$2"
}
