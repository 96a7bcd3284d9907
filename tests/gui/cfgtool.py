#!/usr/bin/env python3
"""Writes and reads glowens.cfg for the window tests.

  cfgtool.py write FILE [speed=N] [walls=N] [screenoff=N] [port=N] [portsel=N]
                        [scores=a,b,...] [names=a,b,...]
      writes a 172-byte record: factory values unless given (names in UTF-8,
      stored as Windows-1252)
  cfgtool.py get FILE FIELD...
      prints the fields, separated by blanks: size, magic, length, speed, walls, screenoff, port,
      portsel, scores (comma list), names (comma list, UTF-8), name1..name10
      (UTF-8), slot1..slot10 (the slot's 10 bytes in hex)
"""
import struct
import sys

FMT = "<6s2si100s10iiiiii"
assert struct.calcsize(FMT) == 172


def factory():
    return {
        "magic": b"GWCFG\0", "reserved": b"\0\0", "length": 172,
        "slots": [b"Wendor".ljust(10, b"\0")] * 10,
        "scores": [1800 - 100 * i for i in range(10)],
        "speed": 0, "portsel": -1, "walls": 0, "screenoff": 0, "port": 888,
    }


def write(path, args):
    rec = factory()
    for arg in args:
        key, value = arg.split("=", 1)
        if key == "scores":
            rec["scores"] = [int(v) for v in value.split(",")]
        elif key == "names":
            rec["slots"] = [v.encode("cp1252")[:9].ljust(10, b"\0") for v in value.split(",")]
        else:
            rec[key] = int(value)
    data = struct.pack(FMT, rec["magic"], rec["reserved"], rec["length"], b"".join(rec["slots"]),
                       *rec["scores"], rec["speed"], rec["portsel"], rec["walls"], rec["screenoff"],
                       rec["port"])
    with open(path, "wb") as f:
        f.write(data)


def get(path, field):
    data = open(path, "rb").read()
    if field == "size":
        return str(len(data))
    vals = struct.unpack(FMT, data[:172])
    slots = [vals[3][10 * i:10 * i + 10] for i in range(10)]
    names = [s.split(b"\0", 1)[0][:9].decode("cp1252") for s in slots]
    simple = {"magic": vals[0].hex(), "length": vals[2], "speed": vals[14], "portsel": vals[15],
              "walls": vals[16], "screenoff": vals[17], "port": vals[18],
              "scores": ",".join(str(v) for v in vals[4:14]), "names": ",".join(names)}
    if field in simple:
        return str(simple[field])
    if field.startswith("name"):
        return names[int(field[4:]) - 1]
    if field.startswith("slot"):
        return slots[int(field[4:]) - 1].hex()
    raise SystemExit("unknown field " + field)


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2], sys.argv[3:])
    else:
        print(" ".join(get(sys.argv[2], field) for field in sys.argv[3:]))
