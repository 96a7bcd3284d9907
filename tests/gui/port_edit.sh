#!/usr/bin/env bash
# The port edit: each value is typed, then Enter (the default button
# "Start"). Out of range or not a number: a message box, no game, and the
# edit keeps the focus with its text selected, so the next typing replaces it.
# Only digits can be typed: capital letters, shifted signs and letters of
# other alphabets do not reach the edit.
source "$(dirname "$0")/lib.sh"

to_port_edit() { keys Tab Tab Tab Tab Tab; }  # Start -> Info, slider, walls, screen, port

cfg write glowens.cfg walls=0 speed=99   # no wall to crash into
before=$(od -An -tx1 glowens.cfg)
while IFS='|' read -r value outcome; do
  start_app
  to_port_edit
  if [[ -n "$value" ]]; then typed "$value"; else keys BackSpace; fi
  keys Return
  if [[ "$outcome" == refused ]]; then
    wait_count '^glowenSnake$' 2          # the message box beside the dialog
    shot "refused-$value"
    expect_eq "$(count '^Punkte')" 0 "game windows after [$value]"
    keys Return
    wait_count '^glowenSnake$' 1
    typed 300                             # replaces the selected text
    keys Return
  fi
  game=$(wait_window '^Punkte: 0, Leben: 3$')
  focus "$game"
  keys Escape
  wait_count '^Punkte' 0
  focus "$MAIN"
  keys Escape
  wait_exit
  expect_eq "$(od -An -tx1 glowens.cfg)" "$before" "file after a game started with [$value]"
done <<'ROWS'
254|refused
65001|refused
|refused
12abc|refused
255|accepted
65000|accepted
3A!д00|accepted
ROWS

# "Beenden" or the close box with an invalid port: the message once, the
# dialog stays open and nothing is saved.
for way in Beenden close-box; do
  start_app
  to_port_edit
  typed 65001
  if [[ "$way" == Beenden ]]; then
    keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab Return
  else
    close_box "$MAIN"
  fi
  wait_count '^glowenSnake$' 2
  keys Return
  wait_count '^glowenSnake$' 1
  sleep 0.3
  kill -0 "$APP_PID" || fail "the program ended after $way with an invalid port"
  expect_eq "$(count '^glowenSnake$')" 1 "windows after the message of $way"
  expect_eq "$(od -An -tx1 glowens.cfg)" "$before" "file after $way with port 65001"
  focus "$MAIN"
  keys Escape
  wait_exit
done
