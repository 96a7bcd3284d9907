#!/usr/bin/env bash
# A save that the disk cannot take ("Beenden" on a full disk): a stop box,
# the main dialog stays open, the file keeps its contents. The program runs
# with a preloaded write(2) that stores nothing in glowens.cfg.
source "$(dirname "$0")/lib.sh"
fullwrite=$3

cfg write glowens.cfg speed=20 walls=1
before=$(od -An -tx1 glowens.cfg)
LD_PRELOAD=$fullwrite start_app      # a valid file is only read at the start
keys Tab Tab Right                   # Start -> Info -> slider, one step slower
keys shift+Tab shift+Tab shift+Tab Return
wait_count '^glowenSnake$' 2
shot disk-full
keys Return
wait_count '^glowenSnake$' 1
sleep 0.3
kill -0 "$APP_PID" || fail "the program ended after a failed save"
expect_eq "$(od -An -tx1 glowens.cfg)" "$before" "file after the failed save"
focus "$MAIN"
keys Escape
wait_exit
expect_eq "$(ls -A | grep -vx -e glowens.cfg -e stderr -e px.png | tr '\n' ' ')" "" "files left beside glowens.cfg"
