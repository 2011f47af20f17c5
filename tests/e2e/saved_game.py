#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a saved game (the "Data" value) into a settings folder, so that Continue brings back a
board whose one move is known: (3, 3) slides left into (3, 2) and makes a row of three. With
"stuck" the board has no move left, so that the game ends as soon as it is continued.

Usage: saved_game.py CONFIG_HOME [stuck]
"""
import os
import struct
import sys
import zlib

ROWS = ["bdfbdfbd", "cegcegce", "dfbdfbdf", "aagagceg", "fbdfbdfb", "gcegcegc", "bdfbdfbd", "cegcegce"]
if len(sys.argv) > 2 and sys.argv[2] == "stuck":
    ROWS[3] = "egcegceg"


def value_file(data):
    # The settings store's value file: magic, version 1, type 3 (binary), length and two CRC-32s.
    head = b"MGSV" + bytes([1, 3, 0, 0]) + struct.pack("<II", len(data), zlib.crc32(data))
    return head + struct.pack("<I", zlib.crc32(head)) + data


def saved_game():
    cells = b"".join(struct.pack("<iB3x", 119 + ord(c) - ord("a"), 1) for row in ROWS for c in row)
    # Classic, in play, 500 points, an empty bar, no hint cool-down, level 1.
    return cells + struct.pack("<iiiifi", 0, 0, 500, 0, 0.0, 0)


folder = os.path.join(sys.argv[1], "Quillfox Studios", "Mealgrid")
os.makedirs(folder, exist_ok=True)
with open(os.path.join(folder, "Data.value"), "wb") as f:
    f.write(value_file(saved_game()))
