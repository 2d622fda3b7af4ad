"""Reads the colour at a pixel of an 8-bit, non-interlaced PNG (what Chromium's screenshots
are), with the standard library's zlib."""
import struct
import zlib


class Image:
    def __init__(self, data):
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError("not a PNG")
        at, chunks, idat = 8, {}, b""
        while at < len(data):
            length, kind = struct.unpack(">I4s", data[at:at + 8])
            body = data[at + 8:at + 8 + length]
            if kind == b"IDAT":
                idat += body
            else:
                chunks[kind] = body
            at += 12 + length
        self.width, self.height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
        channels = {2: 3, 6: 4}.get(colour)
        if depth != 8 or channels is None or interlace:
            raise ValueError("PNG of depth %d, colour type %d, interlace %d" % (depth, colour, interlace))
        self.channels = channels
        raw = zlib.decompress(idat)
        stride = self.width * channels
        rows, previous = [], bytearray(stride)
        for y in range(self.height):
            kind = raw[y * (stride + 1)]
            line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                up = previous[i]
                corner = previous[i - channels] if i >= channels else 0
                if kind == 1:
                    line[i] = (line[i] + left) & 255
                elif kind == 2:
                    line[i] = (line[i] + up) & 255
                elif kind == 3:
                    line[i] = (line[i] + ((left + up) >> 1)) & 255
                elif kind == 4:
                    p = left + up - corner
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                    pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                    line[i] = (line[i] + pred) & 255
            rows.append(bytes(line))
            previous = line
        self._rows = rows

    def pixel(self, x, y):
        """(r, g, b) at the pixel, top-left origin."""
        row = self._rows[int(y)]
        i = int(x) * self.channels
        return tuple(row[i:i + 3])
