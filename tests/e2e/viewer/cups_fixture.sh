#!/usr/bin/env bash
# A CUPS server of the test run's own, with cups-pdf as its default queue "PaginaPDF": its
# configuration, spool, logs and socket live in one folder of the build, and it is stopped by its
# own pid. Wine finds it through CUPS_SERVER=<folder>/cups.sock. cups-pdf writes the PDF files
# to its own default place, ~/PDF of the printing user.
# Usage: cups_fixture.sh start|stop <folder>
set -euo pipefail
cmd=${1:?start or stop}
dir=${2:?folder}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
pidfile=$dir/cupsd.pid

stop() {
  if [ -f "$pidfile" ]; then
    pid=$(cat "$pidfile")
    if [ "$(cat /proc/"$pid"/comm 2>/dev/null)" = cupsd ]; then
      kill "$pid"
      for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    rm -f "$pidfile"
  fi
}

if [ "$cmd" = stop ]; then
  stop
  exit 0
fi

stop
rm -rf "$dir/spool" "$dir/state" "$dir/cache" "$dir/ppd"
mkdir -p "$dir/spool/tmp" "$dir/state" "$dir/cache" "$dir/log" "$dir/ppd"
cat >"$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel warn
MaxLogSize 0
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
FileDevice No
Sandboxing Relaxed
CONF
/usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >>"$dir/log/cupsd.out" 2>&1 &
echo $! >"$pidfile"
export CUPS_SERVER=$dir/cups.sock
for _ in $(seq 1 100); do
  [ -S "$dir/cups.sock" ] && lpstat -r >/dev/null 2>&1 && break
  sleep 0.1
done
lpstat -r >/dev/null 2>&1 || { echo "cups_fixture: cupsd did not start (see $dir/log)" >&2; stop; exit 1; }
lpadmin -p PaginaPDF -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
lpadmin -d PaginaPDF
lpstat -d
