# Sourced first by every script: strict mode, the project's root and a way to give up.

set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# How many cores the build and the tests may use: all of them, unless KIV_JOBS says fewer.
jobs=${KIV_JOBS:-$(nproc)}

die() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

# Prints the comment at the head of the running script when the first argument asks for help.
offer_help() {
    case "${1:-}" in
    -h | --help)
        sed -n '2,/^[^#]/s/^# \?//p' "$0"
        exit 0
        ;;
    esac
}
