#!/usr/bin/python3
# The top-left corner "X Y" of the first W x H rectangle whose top and
# bottom rows are black (#000000), in the picture $1 (a binary PPM, as
# `convert FILE ppm:-` writes it): where the zoomer's view is while it shows
# its hint, black round the text. Prints nothing where there is none.
import sys

path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(path, "rb") as f:
    data = f.read()
fields = data.split(maxsplit=4)
cols, rows = int(fields[1]), int(fields[2])
pixels = fields[4]
stride = cols * 3
run = b"\0" * (width * 3)
for y in range(rows - height + 1):
    row = pixels[y * stride:(y + 1) * stride]
    at = row.find(run)
    while at >= 0:
        if at % 3 == 0:
            bottom = pixels[(y + height - 1) * stride + at:(y + height - 1) * stride + at + len(run)]
            if bottom == run:
                print(at // 3, y)
                sys.exit(0)
        at = row.find(run, at + 1)
