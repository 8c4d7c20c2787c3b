#!/usr/bin/env python3
"""Makes the table of page pictures that the decoder is checked against: JPEG files made by
ImageMagick, cjpeg and jpegtran, with djpeg's or ImageMagick's decode as the reference, and bitmap
files whose headers are built here byte by byte, with the pixels they hold as the reference (and
ImageMagick's decode checked against them where it reads the form). Every page is named NNN.jpg,
whatever it holds, so that the decoder must tell the format by content.

    make_pictures.py FOLDER

writes FOLDER/NNN.jpg, FOLDER/NNN.ppm (the reference, binary PPM) and FOLDER/table.txt, one line
per page: "NNN.jpg NNN.ppm TOLERANCE NAME" (TOLERANCE: largest difference allowed in a channel).
Pages that must not decode but leave the viewer running are listed as "NNN.jpg - -1 NAME"."""
import os
import struct
import subprocess
import sys

W, H = 97, 61  # odd sizes: row padding and partial chroma blocks
FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'


def run(*args, warnings=False, **kw):
    """A program's output; with warnings, exit status 2 (djpeg's "decoded with warnings") is fine."""
    done = subprocess.run(list(args), capture_output=True, **kw)
    if done.returncode != 0 and not (warnings and done.returncode == 2):
        raise subprocess.CalledProcessError(done.returncode, args, done.stdout, done.stderr)
    return done.stdout


def read_pnm(data):
    """(width, height, rgb bytes) of a binary PGM or PPM with maxval 255."""
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b'#':
            pos = data.index(b'\n', pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    kind, w, h, maxval = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    assert maxval == 255, maxval
    pixels = data[pos:]
    if kind == b'P5':
        pixels = bytes(v for g in pixels[:w * h] for v in (g, g, g))
    else:
        assert kind == b'P6', kind
        pixels = pixels[:w * h * 3]
    return w, h, pixels


def write_ppm(path, w, h, rgb):
    with open(path, 'wb') as f:
        f.write(b'P6\n%d %d\n255\n' % (w, h) + bytes(rgb))


def source(folder):
    """The picture every page shows: a gradient with shapes and text, as RGB rows."""
    path = os.path.join(folder, 'source.ppm')
    run('convert', '-size', f'{W}x{H}', 'gradient:#f0d080-#2050c0', '-fill', '#c02020', '-draw', 'circle 30,30 30,12',
        '-fill', '#10a040', '-draw', 'rectangle 60,8 90,40', '-font', FONT, '-pointsize', '14', '-fill', 'black',
        '-annotate', '+8+56', 'Pg', '-depth', '8', path)
    with open(path, 'rb') as f:
        return read_pnm(f.read())[2]


# --- Bitmaps, built byte by byte -------------------------------------------------------------

PALETTE16 = [(0, 0, 0), (255, 255, 255), (200, 30, 30), (20, 160, 60), (30, 60, 200), (240, 210, 120),
             (128, 128, 128), (90, 40, 140), (250, 140, 20), (0, 200, 200), (200, 0, 200), (60, 60, 60),
             (180, 220, 90), (250, 250, 0), (100, 70, 30), (160, 190, 250)]


def quantize(rgb, palette):
    """Indices of the nearest palette colours, row by row (top first)."""
    out = []
    for i in range(0, len(rgb), 3):
        r, g, b = rgb[i:i + 3]
        out.append(min(range(len(palette)),
                       key=lambda k: (palette[k][0] - r) ** 2 + (palette[k][1] - g) ** 2 + (palette[k][2] - b) ** 2))
    return [out[y * W:(y + 1) * W] for y in range(H)]


def expand(rows, palette):
    return bytes(c for row in rows for i in row for c in (palette[i] if i < len(palette) else (0, 0, 0)))


def pack_rows(rows, bits):
    """Stored rows of palette indices or of bytes per pixel, each padded to four bytes."""
    out = []
    for row in rows:
        if bits <= 8:
            acc, n, line = 0, 0, bytearray()
            for i in row:
                acc = (acc << bits) | i
                n += bits
                if n == 8:
                    line.append(acc)
                    acc, n = 0, 0
            if n:
                line.append(acc << (8 - n))
        else:
            line = bytearray(row)
        line += b'\0' * (-len(line) % 4)
        out.append(bytes(line))
    return out


def info_header(w, h, bits, compression=0, used=0, size=40, extra=b''):
    header = struct.pack('<IiiHHIIiiII', size, w, h, 1, bits, compression, 0, 2835, 2835, used, 0) + extra
    return header + b'\0' * (size - len(header))


def bitmap(header, palette, rows, top_down=False, offset=None, file_size=None, between=b''):
    """File header, then the given header, palette bytes, anything between, and the rows
    (bottom row first unless top_down)."""
    data = b''.join(rows if top_down else reversed(rows))
    start = 14 + len(header) + len(palette) + len(between)
    size = start + len(data)
    return (b'BM' + struct.pack('<IHHI', size if file_size is None else file_size, 0, 0,
                                start if offset is None else offset) + header + palette + between + data)


def quad_palette(palette, count=None):
    return b''.join(bytes((b, g, r, 0)) for r, g, b in palette[:count])


def widen(v, bits):
    """A channel of fewer than eight bits widened as the reader does: the bits repeated."""
    out, n = 0, 0
    while n < 8:
        out = (out << bits) | v
        n += bits
    return out >> (n - 8)


def channel_pixels(rgb, masks, size):
    """(stored rows, expected rgb) of true-colour pixels packed under three masks."""
    def place(v, mask):
        shift = (mask & -mask).bit_length() - 1
        bits = bin(mask).count('1')
        return ((v >> (8 - bits)) << shift), widen(v >> (8 - bits), bits)
    rows, expected = [], bytearray()
    for y in range(H):
        line = bytearray()
        for x in range(W):
            r, g, b = rgb[(y * W + x) * 3:(y * W + x) * 3 + 3]
            pr, er = place(r, masks[0])
            pg, eg = place(g, masks[1])
            pb, eb = place(b, masks[2])
            line += struct.pack('<I', pr | pg | pb)[:size]
            expected += bytes((er, eg, eb))
        line += b'\0' * (-len(line) % 4)
        rows.append(bytes(line))
    return rows, bytes(expected)


def rle8(rows):
    """Rows of 8-bit indices as run-length data with encoded runs and absolute runs, a delta that
    skips pixels (they keep palette colour 0) and lines ended early; returns (data, shown rows)."""
    out = bytearray()
    shown = [list(r) for r in rows]
    stored = list(reversed(rows))
    y = 0
    while y < H:
        row = stored[y]
        picture_y = H - 1 - y
        if y == 5:  # a delta: 10 pixels right and 2 rows up, from the line's start
            out += bytes((0, 2, 10, 2))
            for yy in range(y, y + 2):
                shown[H - 1 - yy] = [0] * W
            shown[picture_y - 2][:10] = [0] * 10
            y += 2
            row = stored[y][10:]
            start = 10
        else:
            start = 0
        if y % 7 == 3:  # a line ended early: the rest of it keeps colour 0
            row = row[:W // 2]
            shown[H - 1 - y][start + len(row):] = [0] * (W - start - len(row))
        x = 0
        while x < len(row):
            n = 1
            while x + n < len(row) and n < 255 and row[x + n] == row[x]:
                n += 1
            if n >= 3 or len(row) - x < 3:
                out += bytes((n, row[x]))
                x += n
            else:
                n = min(len(row) - x, 40)
                out += bytes((0, n)) + bytes(row[x:x + n]) + (b'\0' if n % 2 else b'')
                x += n
        out += bytes((0, 0))
        y += 1
    out += bytes((0, 1))
    return bytes(out), shown


def rle4(rows):
    """Rows of 4-bit indices as run-length data (runs of two alternating colours and absolute
    runs), ended early: the rows after the end keep palette colour 0."""
    out = bytearray()
    shown = [[0] * W for _ in range(H)]
    stored = list(reversed(rows))
    for y in range(H - 10):
        row = stored[y]
        shown[H - 1 - y] = list(row)
        x = 0
        while x < W:
            if x + 4 <= W and row[x] == row[x + 2] and row[x + 1] == row[x + 3]:
                n = 4
                while x + n < W and n < 255 and row[x + n] == row[x + n % 2]:
                    n += 1
                out += bytes((n, row[x] << 4 | row[x + 1]))
            else:
                n = min(W - x, 9)
                if n < 3:
                    out += bytes((n, row[x] << 4 | (row[x + 1] if n > 1 else 0)))
                else:
                    nibbles = row[x:x + n] + [0] * (n % 2)
                    data = bytes(nibbles[i] << 4 | nibbles[i + 1] for i in range(0, len(nibbles), 2))
                    out += bytes((0, n)) + data + (b'\0' if len(data) % 2 else b'')
            x += n
        out += bytes((0, 0))
    out += bytes((0, 1))
    return bytes(out), shown


def bitmaps(rgb):
    """(name, file bytes, expected rgb, checked against ImageMagick) for every bitmap form."""
    idx16 = quantize(rgb, PALETTE16)
    idx2 = [[1 if PALETTE16[i][0] + PALETTE16[i][1] + PALETTE16[i][2] > 380 else 0 for i in row] for row in idx16]
    two = [(20, 20, 60), (250, 240, 200)]
    pal16 = quad_palette(PALETTE16)
    rows24 = [bytes(c for x in range(W) for c in reversed(rgb[(y * W + x) * 3:(y * W + x) * 3 + 3])) for y in range(H)]
    rows24 = pack_rows(rows24, 24)
    rows32 = [bytes(c for x in range(W) for c in (*reversed(rgb[(y * W + x) * 3:(y * W + x) * 3 + 3]), 0x7F))
              for y in range(H)]
    out = []

    def add(name, data, expected, magick=True):
        out.append((name, data, expected, magick))

    add('bitmap info 24 bits', bitmap(info_header(W, H, 24), b'', rows24), rgb)
    add('bitmap info 32 bits', bitmap(info_header(W, H, 32), b'', rows32), rgb)
    add('bitmap info 8 bits', bitmap(info_header(W, H, 8, used=16), pal16, pack_rows(idx16, 8)), expand(idx16, PALETTE16))
    add('bitmap info 4 bits', bitmap(info_header(W, H, 4), pal16, pack_rows(idx16, 4)), expand(idx16, PALETTE16))
    add('bitmap info 1 bit', bitmap(info_header(W, H, 1), quad_palette(two), pack_rows(idx2, 1)), expand(idx2, two))
    core = lambda bits: struct.pack('<IHHHH', 12, W, H, 1, bits)
    triple = lambda pal: b''.join(bytes((b, g, r)) for r, g, b in pal)
    add('bitmap core 24 bits', bitmap(core(24), b'', rows24), rgb)
    add('bitmap core 8 bits', bitmap(core(8), triple(PALETTE16 + [(0, 0, 0)] * 240), pack_rows(idx16, 8)),
        expand(idx16, PALETTE16))
    add('bitmap core 1 bit', bitmap(core(1), triple(two), pack_rows(idx2, 1)), expand(idx2, two))
    rows, expected = channel_pixels(rgb, (0x7C00, 0x03E0, 0x001F), 2)
    add('bitmap 16 bits 5-5-5', bitmap(info_header(W, H, 16), b'', rows), expected)
    rows, expected = channel_pixels(rgb, (0xF800, 0x07E0, 0x001F), 2)
    add('bitmap 16 bits bit fields 5-6-5',
        bitmap(info_header(W, H, 16, 3), b'', rows, between=struct.pack('<III', 0xF800, 0x07E0, 0x001F)), expected)
    masks = (0x0000FF00, 0x00FF0000, 0xFF000000)
    rows, expected = channel_pixels(rgb, masks, 4)
    add('bitmap 32 bits bit fields, channels moved',
        bitmap(info_header(W, H, 32, 3), b'', rows, between=struct.pack('<III', *masks)), expected, magick=False)
    rows, expected = channel_pixels(rgb, (0xFF0000, 0xFF00, 0xFF), 4)
    add('bitmap 32 bits alpha bit fields',
        bitmap(info_header(W, H, 32, 6), b'', rows, between=struct.pack('<IIII', 0xFF0000, 0xFF00, 0xFF, 0)),
        expected, magick=False)
    v4 = info_header(W, H, 32, 3, size=108, extra=struct.pack('<IIII', 0xFF0000, 0xFF00, 0xFF, 0xFF000000))
    add('bitmap V4 header 32 bits', bitmap(v4, b'', rows32), rgb)
    v5 = info_header(W, H, 24, size=124)
    add('bitmap V5 header 24 bits', bitmap(v5, b'', rows24), rgb)
    add('bitmap top-down 24 bits', bitmap(info_header(W, -H, 24), b'', rows24, top_down=True), rgb)
    add('bitmap top-down 8 bits', bitmap(info_header(W, -H, 8), quad_palette(PALETTE16 + [(0, 0, 0)] * 240),
                                         pack_rows(idx16, 8), top_down=True), expand(idx16, PALETTE16))
    data, shown = rle8(idx16)
    add('bitmap run-length 8 bits, delta and early line ends',
        bitmap(info_header(W, H, 8, 1, used=16), pal16, [data]), expand(shown, PALETTE16), magick=False)
    data, shown = rle4(idx16)
    add('bitmap run-length 4 bits, ended early', bitmap(info_header(W, H, 4, 2), pal16, [data]),
        expand(shown, PALETTE16), magick=False)
    # A palette of 16 entries for 8 bits whose pixels use more: the others are black.
    idx = [[(i + x) % 20 for x, i in enumerate(row)] for row in idx16]
    add('bitmap short palette', bitmap(info_header(W, H, 8, used=16), pal16, pack_rows(idx, 8)),
        expand(idx, PALETTE16), magick=False)
    # 256 entries declared and stored for 4 bits: the first 16 count, the pixels follow all.
    add('bitmap over-long palette', bitmap(info_header(W, H, 4, used=256), quad_palette(PALETTE16 * 16),
                                           pack_rows(idx16, 4)), expand(idx16, PALETTE16), magick=False)
    add('bitmap 24 bits with an unused palette',
        bitmap(info_header(W, H, 24, used=4), quad_palette(PALETTE16, 4), rows24), rgb)
    add('bitmap with sizes and offset zero', bitmap(info_header(W, H, 24), b'', rows24, offset=0, file_size=0), rgb,
        magick=False)
    add('bitmap with an offset past its end', bitmap(info_header(W, H, 8), pal16 * 16, pack_rows(idx16, 8),
                                                     offset=1 << 20, file_size=12), expand(idx16, PALETTE16), magick=False)
    return out


# --- JPEG pages --------------------------------------------------------------------------------

def jpegs(folder, rgb):
    """(name, file bytes, reference rgb, tolerance)."""
    src = os.path.join(folder, 'source.ppm')
    out = []

    def djpeg(data, *options):
        return read_pnm(run('djpeg', *options, input=data, warnings=True))[2]

    def add(name, data, reference=None, tolerance=2):
        out.append((name, data, djpeg(data) if reference is None else reference, tolerance))

    with open(src, 'rb') as f:
        ppm = f.read()
    for sample in ('2x2', '2x1', '1x1', '1x2', '4x1'):
        add(f'jpeg baseline, sampling {sample}', run('cjpeg', '-quality', '90', '-sample', sample, input=ppm))
    base = run('cjpeg', '-quality', '90', input=ppm)
    add('jpeg progressive (jpegtran)', run('jpegtran', '-progressive', input=base))
    add('jpeg arithmetic (jpegtran)', run('jpegtran', '-arithmetic', input=base))
    add('jpeg restart markers every row (jpegtran)', run('jpegtran', '-restart', '1', input=base))
    add('jpeg progressive arithmetic', run('jpegtran', '-progressive', '-arithmetic', input=base))
    add('jpeg grayscale', run('cjpeg', '-grayscale', input=ppm))
    add('jpeg by ImageMagick', run('convert', src, '-quality', '85', 'jpg:-'))
    cmyk = run('convert', src, '-colorspace', 'CMYK', '-quality', '95', 'jpg:-')
    add('jpeg CMYK (Adobe, inverted)', cmyk,
        read_pnm(run('convert', 'jpg:-', '-colorspace', 'sRGB', '-depth', '8', 'ppm:-', input=cmyk))[2], 3)
    add('jpeg cut short (the rest grey)', base[:len(base) * 3 // 5])
    return out


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    rgb = source(folder)
    lines, n = [], 0

    def page(name, data, reference, tolerance):
        nonlocal n
        n += 1
        stem = f'{n:03d}'
        with open(os.path.join(folder, stem + '.jpg'), 'wb') as f:
            f.write(data)
        if reference is None:
            lines.append(f'{stem}.jpg - -1 {name}')
            return
        write_ppm(os.path.join(folder, stem + '.ppm'), W, H, reference)
        lines.append(f'{stem}.jpg {stem}.ppm {tolerance} {name}')

    for name, data, reference, tolerance in jpegs(folder, rgb):
        page(name, data, reference, tolerance)
    for name, data, expected, magick in bitmaps(rgb):
        if magick:
            seen = read_pnm(run('convert', 'bmp:-', '-depth', '8', 'ppm:-', input=data))[2]
            if seen != expected:
                sys.exit(f'ImageMagick reads "{name}" otherwise than the pixels it was built from')
        page(name, data, expected, 0)
    # Pages that are no picture: the viewer goes on.
    base = run('cjpeg', input=open(os.path.join(folder, 'source.ppm'), 'rb').read())
    page('not a picture: text', b'plain text saved as a page\r\n', None, -1)
    page('not a picture: jpeg header only', base[:200], None, -1)
    garbage = bytearray(base)
    for i in range(400, len(garbage), 37):
        garbage[i] = (garbage[i] * 7 + 13) & 0xFF
    page('corrupt jpeg data (shown as far as it decodes)', bytes(garbage), None, -1)
    with open(os.path.join(folder, 'table.txt'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
