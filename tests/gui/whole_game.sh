#!/usr/bin/env bash
# A whole game with walls at the fastest speed against a low table: three
# crash boxes, the game-over box, the name dialog (Escape, a close request, an
# empty name, a character the file cannot hold, the 9-character limit), the
# game-over animation, and the entry in the saved file.
source "$(dirname "$0")/lib.sh"

cfg write glowens.cfg walls=1 speed=0 scores=-1,-1,-1,-1,-1,-1,-1,-1,-1,-1 names=A,B,C,D,E,F,G,H,I,J
start_app
keys Return
game=$(wait_window '^Punkte: 0, Leben: 3$')

game_frame=$(picture_cells .##...#..#...#.### '#....#.#.##.##.##.' '#.##.###.#.#.#.#..' .##..#.#.#...#.### \
  .................. .................. .................. ..................)
over_frame=$(picture_cells .................. .................. .................. .................. \
  ..##..#.#.###.##.. .#..#.#.#.##..#.#. .#..#.###.#...##.. ..##...#..###.#.#.)

# Waits until the field has shown both animation frames.
see_both_frames() {
  local seen="" cells="" i
  for ((i = 0; i < 60 && ${#seen} < 8; i++)); do
    cells=$(lit_cells "$game")
    [[ "$cells" == "$game_frame" && "$seen" != *GAME* ]] && { seen+=GAME; shot "$1-game"; }
    [[ "$cells" == "$over_frame" && "$seen" != *OVER* ]] && { seen+=OVER; shot "$1-over"; }
    sleep 0.1
  done
  [[ "$seen" == *GAME* && "$seen" == *OVER* ]] || fail "$1: animation frames seen: [$seen], last field [$cells]"
}

# Close the crash boxes with Enter until the game-over box comes (the title
# then shows no lives left).
over_box=""
for ((i = 0; i < 600; i++)); do
  if [[ $(count '^glowenSnake$') -eq 2 ]]; then
    if [[ "$(title_of "$game")" == *"Leben: 0" ]]; then
      over_box=$(windows '^glowenSnake$' | grep -vx "$MAIN" | tail -1)
      break
    fi
    keys Return
  fi
  sleep 0.05
done
[[ -n "$over_box" ]] || fail "no game-over box"
# The animation already runs while the box is open: move the box off the
# game window and watch the field.
xdotool windowmove "$over_box" 0 0
see_both_frames during-game-over-box
focus "$over_box"
keys Return
name=$(wait_window '^Du hast eine Highscore!!!!$')
final=$(title_of "$game")
[[ "$final" =~ ^Punkte:\ (-?[0-9]+),\ Leben:\ 0$ ]] || fail "title at the end: [$final]"
score=${BASH_REMATCH[1]}
shot name-dialog

focus "$name"
keys Escape
close_box "$name"
sleep 0.3
expect_eq "$(count '^Du hast eine Highscore!!!!$')" 1 "name dialogs after Escape and a close request"
keys Return                      # empty name: "Gib deinen Namen ein!"
wait_count '^glowenSnake$' 2
keys Return
wait_count '^glowenSnake$' 1
focus "$name"
typed "Ω"                        # Greek capital omega: not in Windows-1252
keys Return
wait_count '^glowenSnake$' 2
shot refused-character
keys Return
wait_count '^glowenSnake$' 1
focus "$name"
keys ctrl+a BackSpace
typed "Jürgen12345"              # the edit stops after 9 characters
keys Return
wait_count '^Du hast eine Highscore!!!!$' 0

# The animation alternates GAME and OVER on the field.
see_both_frames after-name
focus "$game"
keys Escape
wait_count '^Punkte' 0
focus "$MAIN"
keys Escape          # the entry was saved right after the game
wait_exit
expect_eq "$(cfg get glowens.cfg name1 slot1)" "Jürgen123 4afc7267656e31323300" "first entry's name"
expect_eq "$(cfg get glowens.cfg scores)" "$score,-1,-1,-1,-1,-1,-1,-1,-1,-1" "scores after the game"
expect_eq "$(cfg get glowens.cfg names)" "Jürgen123,A,B,C,D,E,F,G,H,I" "names after the game"
expect_eq "$(cfg get glowens.cfg walls speed size)" "1 0 172" "settings kept"
