#!/usr/bin/env bash
# The game window: its title, the cells at their places and colours, pause,
# a crash box closed with Enter, and Escape ending the window.
source "$(dirname "$0")/lib.sh"

lit_colour=250,40,40
unlit_colour=200,200,200

# First game of a run with walls at the slowest speed: the snake starts at
# (2,5) heading right, the food sits at (14,2). P stops the moves at once.
cfg write glowens.cfg walls=1 speed=99
start_app
keys Return
game=$(wait_window '^Punkte: 0, Leben: 3$')
focus "$game"
keys p
read -r width height < <(xdotool getwindowgeometry "$game" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
((width >= 271 && height >= 123)) || fail "client area ${width}x${height} cannot hold the field"

# The field while paused: snake cells in row 5 only, from column 3 on.
snake=$(lit_cells "$game" | tr ' ' '\n' | grep -v '^14,2$' | tr '\n' ' ')
[[ "$snake" =~ ^(3,5 |[0-9]+,5 [0-9]+,5 )$ ]] || fail "snake cells after the first moves: [$snake]"

# Exact squares, from one screenshot taken while the blink shows the food:
# corners lit/unlit, the pixel beside each edge neither.
#   cell (14,2) x 192..204 y 20..32; (1,1) x 10..22 y 6..18; (18,8) x 248..260 y 104..116
for ((i = 0; i < 40; i++)); do
  read -r -a px <<<"$(pixels "$game" 192,20 204,32 191,20 205,32 192,19 204,33 \
    10,6 22,18 9,6 23,18 10,5 22,19 248,104 260,116 261,116 260,117)"
  [[ "${px[0]}" == "$lit_colour" ]] && break
  sleep 0.05
done
shot paused
expect_eq "${px[0]} ${px[1]}" "$lit_colour $lit_colour" "corners of the lit food cell"
expect_eq "${px[6]} ${px[7]} ${px[12]} ${px[13]}" \
  "$unlit_colour $unlit_colour $unlit_colour $unlit_colour" "corners of the unlit cells (1,1) and (18,8)"
for k in 2 3 4 5 8 9 10 11 14 15; do
  [[ "${px[$k]}" != "$lit_colour" && "${px[$k]}" != "$unlit_colour" ]] ||
    fail "pixel beside a cell edge (#$k) is painted: ${px[$k]}"
done

# Paused: the snake stays where it is (the food goes on blinking).
sleep 0.4
later=$(lit_cells "$game" | tr ' ' '\n' | grep -v '^14,2$' | tr '\n' ' ')
expect_eq "$later" "$snake" "snake cells during the pause"
keys Escape
wait_count '^Punkte' 0
focus "$MAIN"
keys Escape
wait_exit

# Steering keys reach the game: first game of a run without walls, the snake
# starts at (14,2) heading right (food at (14,1)). Each key is pressed once;
# a turn down takes the snake out of row 2.
# (The third column is pressed in the main dialog first. With Num Lock on,
# the keypad key that gives KP_Down arrives as the keypad's 2; asking xdotool
# for KP_2 itself would press Num Lock in the game, which uses up the move
# period's steering like any key.)
while IFS='|' read -r key expected before; do
  cfg write glowens.cfg walls=0 speed=99
  start_app
  [[ -z "$before" ]] || keys "$before"
  keys Return
  game=$(wait_window '^Punkte: 0, Leben: 3$')
  focus "$game"
  keys "$key"
  sleep 0.7
  keys p
  snake=$(lit_cells "$game" | tr ' ' '\n' | grep -v '^14,1$' | tr '\n' ' ')
  [[ -n "$snake" ]] || fail "no snake cells after [$key]"
  if [[ "$snake" =~ ^([0-9]+,2\ )+$ ]]; then got=row2; else got=down; fi
  expect_eq "$got" "$expected" "course after [$key] (snake cells $snake)"
  keys Escape
  wait_count '^Punkte' 0
  focus "$MAIN"
  keys Escape
  wait_exit
done <<'ROWS'
Down|down
s|down
KP_Down|down
KP_Down|down|Num_Lock
a|row2
space|row2
ROWS

# Fastest speed with walls: the snake runs into the right wall after 17
# moves. The box waits; the life is taken when Enter closes it.
cfg write glowens.cfg walls=1 speed=0
start_app
keys Return
game=$(wait_window '^Punkte: 0, Leben: 3$')
wait_count '^glowenSnake$' 2
shot crash-box
expect_eq "$(title_of "$game")" "Punkte: 0, Leben: 3" "title while the crash box is open"
keys Return
wait_title "$game" "Punkte: 0, Leben: 2"
wait_count '^glowenSnake$' 1
focus "$game"
keys Return        # Enter ends the game window as well
wait_count '^Punkte' 0
focus "$MAIN"
keys Escape
wait_exit
