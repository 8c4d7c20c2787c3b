"""The real PaginaV1.exe under Wine shows every page of the picture table (tests/viewer/pictures:
JPEG forms made by ImageMagick, cjpeg and jpegtran, hand-built bitmaps of every header and pixel
form, all named *.jpg whatever they hold) equal to its reference decode: the picture cut from a
screenshot of the window, pixel for pixel for bitmaps and within the table's tolerance for JPEG.
Pages that are no picture or are damaged leave the viewer running and answering: the next turn
still shows its page and its number. Screenshots of every page are kept."""
import os
import subprocess
import sys

import pagina_e2e
from test_viewer_windows import place_viewer, probe, rect, wait_panels, xdotool

EXE = os.environ.get('PAGINA_VIEWER_EXE')
PROBE = os.environ.get('PAGINA_WINDOW_PROBE')
MAIN = 'Pagina Viewer'
TITLE = '画像の本'
NEXT = '5'  # toolbar button by index, separators counted
HERE = os.path.dirname(os.path.abspath(__file__))
MAKER = os.path.join(HERE, '..', '..', 'viewer', 'pictures', 'make_pictures.py')


def make_book(s, folder):
    """The table's pages as p001.jpg … and a book data file; returns (book path, table rows)."""
    table = os.path.join(s.artifacts, 'table')
    subprocess.run([sys.executable, MAKER, table], check=True)
    rows = []
    with open(os.path.join(table, 'table.txt')) as f:
        for line in f:
            file, reference, tolerance, name = line.rstrip('\n').split(' ', 3)
            rows.append((file, None if reference == '-' else os.path.join(table, reference), int(tolerance), name))
    os.makedirs(folder, exist_ok=True)
    for n, (file, _, _, _) in enumerate(rows, 1):
        with open(os.path.join(table, file), 'rb') as src, open(os.path.join(folder, f'p{n:03d}.jpg'), 'wb') as dst:
            dst.write(src.read())
    cover = 'Z:' + os.path.abspath(os.path.join(folder, 'p001.jpg')).replace('/', '\\')
    lines = ['booktitle..=' + TITLE, f'allpage....= {len(rows)} ', 'bookcover..=' + cover]
    for slot in range(1, 11):
        lines += [(f'markpage-{slot}.=' if slot < 10 else 'markpage-10=') + ' 0 ',
                  f'marktitle{slot}.=' if slot < 10 else 'marktitle10=']
    path = os.path.join(folder, 'book.pgd')
    with open(path, 'wb') as f:
        f.write(('\r\n'.join(lines) + '\r\n').encode('cp932'))
    return path, rows


def worst_difference(shot, left, top, reference, label, artifacts):
    """The largest channel difference between the reference and the same-sized part of the
    screenshot at left, top (the page's place on the screen)."""
    size = subprocess.run(['identify', '-format', '%w %h', reference], capture_output=True, text=True,
                          check=True).stdout.split()
    cut = os.path.join(artifacts, f'{label}-page.png')
    subprocess.run(['convert', shot, '-crop', f'{size[0]}x{size[1]}+{left}+{top}', '+repage', cut], check=True)
    # The peak absolute error over the channels, in 0..255.
    result = subprocess.run(['compare', '-metric', 'PAE', '-depth', '8', cut, reference, 'null:'], capture_output=True,
                            text=True)
    # Printed as "ABSOLUTE (NORMALISED)"; the normalised value is the same at any quantum depth.
    text = result.stderr.strip()
    if '(' not in text:
        raise pagina_e2e.E2EFailure(f'compare gave no difference for {label}: {text}')
    return round(float(text[text.index('(') + 1:text.index(')')]) * 255)


def test():
    with pagina_e2e.WineSession('viewer_pictures') as s:
        s.check(EXE and os.path.isfile(EXE), f'PaginaV1.exe missing: {EXE}')
        s.check(PROBE and os.path.isfile(PROBE), f'window_probe.exe missing: {PROBE}')
        # A blank in the folder name makes Wine quote the argument, as the shell does for a document.
        book, rows = make_book(s, os.path.join(s.artifacts, 'the book'))
        proc = s.start(place_viewer(s, 1, 100, 40, 640, 480), s.windows_path(book))
        s.wait_window(title_contains=MAIN)
        failures = []
        frame = None
        for n, (_, reference, tolerance, name) in enumerate(rows, 1):
            if n > 1:
                probe(s, 'toolbar', MAIN, NEXT)
            # Answering: the status bar shows the page's number whatever the page held.
            wait_panels(s, [TITLE, f'{n}page'])
            xdotool(s, 'mousemove', '--sync', '1200', '1000')
            s.check(proc.poll() is None, f'the viewer ended on page {n} ({name})')
            if reference is None:
                s.screenshot(f'p{n:03d}')
                continue
            # The page lies at the frame's top-left corner, right under the toolbar; every page
            # is as small, so the frame stays where it is.
            frame = frame or rect(s, MAIN, 'UiPictureBox')
            shot = None
            for attempt in range(10):  # until the page is painted
                shot = s.screenshot(f'p{n:03d}')
                worst = worst_difference(shot, frame[4], frame[5], reference, f'p{n:03d}', s.artifacts)
                if worst <= tolerance:
                    break
            s.log(f'page {n} ({name}): largest difference {worst}, allowed {tolerance}')
            if worst > tolerance:
                failures.append(f'page {n} ({name}): largest difference {worst}, allowed {tolerance}')
        s.driver('menu', '--window', MAIN, '--path', 'ファイル(&F)/終了(&X)')
        s.check(s.wait_exit(proc, timeout=60, what='PaginaV1') == 0, 'PaginaV1 failed')
        s.check(not failures, 'pages differ from their reference decode: ' + '; '.join(failures))


if __name__ == '__main__':
    pagina_e2e.run(test)
