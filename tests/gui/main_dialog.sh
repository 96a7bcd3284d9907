#!/usr/bin/env bash
# The main dialog: the first start, the settings going through the controls
# into the file, and Escape against "Beenden" and the close box.
source "$(dirname "$0")/lib.sh"

# First start without a file: the factory record is written at once; the
# port edit shows 888 (copied out through the clipboard); Escape saves nothing.
start_app
shot first-start
expect_eq "$(cfg get glowens.cfg size)" 172 "file size after the first start"
factory=$(cfg write /dev/stdout | od -An -tx1)
expect_eq "$(od -An -tx1 glowens.cfg)" "$factory" "file after the first start"
keys Tab Tab Tab Tab Tab ctrl+c      # Start -> Info, slider, walls, screen, port
expect_eq "$(xclip -o -selection clipboard)" 888 "port edit on the first start"
keys Escape
wait_exit
expect_eq "$(od -An -tx1 glowens.cfg)" "$factory" "file after Escape on the first start"

# Stored settings through the controls and back ("Beenden" stores the
# controls): the factory record shows the slider at the fast end and both
# boxes clear. Each row is
#   file fields | expected speed walls screenoff port portsel after Beenden
while IFS='|' read -r fields expected; do
  cfg write glowens.cfg $fields
  start_app
  keys shift+Tab Return
  wait_exit
  got=$(cfg get glowens.cfg speed walls screenoff port portsel)
  expect_eq "$got" "$expected" "settings after Beenden from [$fields]"
done <<'ROWS'
|0 0 0 888 -1
speed=150 walls=1 screenoff=1 port=632 portsel=2|99 1 1 632 -1
speed=-7 walls=0 screenoff=1 port=65000|0 0 1 65000 -1
speed=42 walls=2 screenoff=0 port=255|42 0 0 255 -1
ROWS

# Slider moved, then Escape: nothing is saved. The same move, then "Beenden":
# saved. Tab order from "Start": "Info && HS", then the slider.
cfg write glowens.cfg speed=20 walls=1
before=$(od -An -tx1 glowens.cfg)
start_app
keys Tab Tab Right Right Right Right Right
shot slider-moved
keys Escape
wait_exit
expect_eq "$(od -An -tx1 glowens.cfg)" "$before" "file after Escape"

start_app
keys Tab Tab Right Right Right Right Right
keys shift+Tab shift+Tab shift+Tab Return
wait_exit
expect_eq "$(cfg get glowens.cfg speed walls)" "25 1" "speed and walls saved by Beenden"

# The close box stores the controls as "Beenden" does.
start_app
keys Tab Tab Left Left Tab space
close_box "$MAIN"
wait_exit
expect_eq "$(cfg get glowens.cfg speed walls)" "23 0" "speed and walls saved by the close box"
