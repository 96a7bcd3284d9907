#!/usr/bin/env bash
# The info dialog: the two columns, line for line, read back through the
# clipboard; Enter (OK), Escape and the close box all close it and the main
# dialog carries on.
source "$(dirname "$0")/lib.sh"

cfg write glowens.cfg names=Jürgen,,Zoë,Wendor,x,y,z,ABCDEFGHI,q,r \
  scores=2147483647,0,-5,1500,14,13,12,11,10,-2147483648
start_app
keys Tab                                   # "Start" -> "Info && HS"
for close in Escape Return close-box; do
  keys Return                              # the focus stays on "Info && HS"
  info=$(wait_window '^Info und Highscores$')
  focus "$info"
  shot "info-$close"
  keys Tab ctrl+a ctrl+c                   # OK -> names column
  names=$(xclip -o -selection clipboard | od -An -c | tr -s ' ')
  keys Tab ctrl+a ctrl+c                   # -> points column
  scores=$(xclip -o -selection clipboard | od -An -c | tr -s ' ')
  expected_names=$(printf 'Jürgen\r\n\r\nZoë\r\nWendor\r\nx\r\ny\r\nz\r\nABCDEFGHI\r\nq\r\nr\r\n' | od -An -c | tr -s ' ')
  expected_scores=$(printf '2147483647\r\n0\r\n-5\r\n1500\r\n14\r\n13\r\n12\r\n11\r\n10\r\n-2147483648\r\n' |
    od -An -c | tr -s ' ')
  expect_eq "$names" "$expected_names" "names column"
  expect_eq "$scores" "$expected_scores" "points column"
  if [[ "$close" == close-box ]]; then close_box "$info"; else keys "$close"; fi
  wait_count '^Info und Highscores$' 0
  focus "$MAIN"
done
keys Escape
wait_exit
