#!/usr/bin/env bash
# The customer display's test on an X server with two screens, as a till with a screen facing
# the customer has: the display must land on the second and is photographed there.
# Usage: customer_display_under_xvfb.sh <tst_customer_display executable>
set -euo pipefail
for tool in xvfb-run xwd xwdtopnm pnmtopng; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24 -screen 1 800x480x24" "$1"
