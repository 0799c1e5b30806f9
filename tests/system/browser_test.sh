#!/usr/bin/env bash
# Usage: browser_test.sh SYSTEM_TESTS_PROGRAM
# A browser's visit: the system test switches the web server on and waits, while headless Chromium loads the pages,
# keeps a screenshot, and steps the time base with the control page's form.
set -euo pipefail

exchange=$(mktemp -d)
trap 'rm -rf "$exchange"' EXIT
export KIV_BROWSER_EXCHANGE="Z:$exchange"
wine "$1" --gtest_also_run_disabled_tests --gtest_filter=WebServer.DISABLED_ServesAHeadlessBrowser &
test=$!

for _ in $(seq 600); do
    [[ -s $exchange/port ]] && break
    kill -0 "$test" 2>/dev/null || break
    sleep 0.1
done
# Where the system tests keep theirs: build/PRESET/screenshots.
screenshots=$(dirname "$1")/../screenshots
rm -f "$screenshots"/WebServer.ServesAHeadlessBrowser-*.png
port=$(cat "$exchange/port" 2>/dev/null || true)
if [[ -n $port ]]; then
    flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
           --disable-component-update --disable-sync --user-data-dir="$exchange/profile" --window-size=900,760)
    ((EUID == 0)) && flags+=(--no-sandbox)
    mkdir -p "$screenshots"
    timeout 120 chromium "${flags[@]}" --virtual-time-budget=10000 \
        --screenshot="$screenshots/WebServer.ServesAHeadlessBrowser-page.png" "http://127.0.0.1:$port/" \
        >"$exchange/page.log" 2>&1 || true
    timeout 120 chromium "${flags[@]}" --screenshot="$screenshots/WebServer.ServesAHeadlessBrowser-listing.png" \
        "http://127.0.0.1:$port/svradmin" >"$exchange/listing.log" 2>&1 || true
    # What the "Zoom Out(T)" button of the control page posts.
    form="<form method=POST action=http://127.0.0.1:$port/cgi-bin/KivCgi.exe>"
    form+="<input type=hidden name=TZOOMOUT value='Zoom Out(T)'></form><script>document.forms[0].submit()</script>"
    timeout 120 chromium "${flags[@]}" --virtual-time-budget=5000 --dump-dom "data:text/html,$form" \
        >"$exchange/form.html" 2>"$exchange/form.log" || true
fi
touch "$exchange/done"
wait "$test"

# The browser keeps no picture of a page that it could not load, such as one whose redirect names a host that does
# not resolve.
for visit in page listing; do
    if [[ ! -s $screenshots/WebServer.ServesAHeadlessBrowser-$visit.png ]]; then
        echo "The browser did not show the $visit:" >&2
        grep -v dbus/ "$exchange/$visit.log" >&2 || true
        exit 1
    fi
done
