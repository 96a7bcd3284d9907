#!/usr/bin/env bash
# A whole game with walls at the fastest speed against a low table: three
# crash boxes, the game-over box, the name dialog (Escape, an empty name, a
# character the file cannot hold, the 9-character limit), the game-over
# animation, and the entry in the saved file.
source "$(dirname "$0")/lib.sh"

cfg write glowens.cfg walls=1 speed=0 scores=-1,-1,-1,-1,-1,-1,-1,-1,-1,-1 names=A,B,C,D,E,F,G,H,I,J
start_app
keys Return
game=$(wait_window '^Punkte: 0, Leben: 3$')

# Close every box with Enter until the name dialog comes.
for ((i = 0; i < 600; i++)); do
  [[ -n "$(windows '^Du hast eine Highscore!!!!$')" ]] && break
  if [[ $(count '^glowenSnake$') -eq 2 ]]; then keys Return; fi
  sleep 0.05
done
name=$(wait_window '^Du hast eine Highscore!!!!$')
final=$(title_of "$game")
[[ "$final" =~ ^Punkte:\ (-?[0-9]+),\ Leben:\ 0$ ]] || fail "title at the end: [$final]"
score=${BASH_REMATCH[1]}
shot name-dialog

focus "$name"
keys Escape
sleep 0.3
expect_eq "$(count '^Du hast eine Highscore!!!!$')" 1 "name dialogs after Escape"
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
game_frame=$(picture_cells .##...#..#...#.### '#....#.#.##.##.##.' '#.##.###.#.#.#.#..' .##..#.#.#...#.### \
  .................. .................. .................. ..................)
over_frame=$(picture_cells .................. .................. .................. .................. \
  ..##..#.#.###.##.. .#..#.#.#.##..#.#. .#..#.###.#...##.. ..##...#..###.#.#.)
seen=""
for ((i = 0; i < 60 && ${#seen} < 8; i++)); do
  cells=$(lit_cells "$game")
  [[ "$cells" == "$game_frame" && "$seen" != *GAME* ]] && { seen+=GAME; shot frame-game; }
  [[ "$cells" == "$over_frame" && "$seen" != *OVER* ]] && { seen+=OVER; shot frame-over; }
  sleep 0.1
done
[[ "$seen" == *GAME* && "$seen" == *OVER* ]] || fail "animation frames seen: [$seen], last field [$cells]"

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
