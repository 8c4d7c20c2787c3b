"""Printing for real: the viewer under Wine prints page 5 of a book through the test run's own CUPS
server to its cups-pdf queue. The printer dialog is answered through its real OK button; the PDF
is rendered with pdftoppm and checked: a header line of one text line sits above the picture and
is cut at the picture's width, and the picture below it is the page image at its natural size.
The header's words cannot be read back from the PDF (the printer driver embeds the font without a
Unicode map, so pdftotext finds no text): its crop is kept as printed-header.png to look at."""
import glob
import os
import shutil
import subprocess
import time

import pagina_e2e
from test_viewer_windows import EXE, MAIN, TITLE, probe, start_viewer, wait_panels

PDF_FOLDER = os.path.expanduser('~/PDF')  # where cups-pdf writes by default
PRINT_DIALOG = '印刷'
PAGE_SIZE = (300, 200)
DPI = 96


def pdfs():
    return set(glob.glob(os.path.join(PDF_FOLDER, '*.pdf')))


def wait_new_pdf(s, before, timeout=90):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        new = sorted(pdfs() - before, key=os.path.getmtime)
        # cups-pdf writes the file in one go at the end of the job; a size that holds still is done.
        if new:
            size = os.path.getsize(new[-1])
            time.sleep(1)
            if size > 0 and size == os.path.getsize(new[-1]):
                return new[-1]
        time.sleep(0.5)
    s.fail(f'no PDF appeared in {PDF_FOLDER} within {timeout} s')


def rmse(a, b):
    """Normalised root mean square difference of two pictures of the same size (0 same, 1 opposite)."""
    result = subprocess.run(['compare', '-metric', 'RMSE', a, b, 'null:'], capture_output=True, text=True)
    return float(result.stderr.split('(')[1].split(')')[0])


def test():
    with pagina_e2e.WineSession('viewer_print') as s:
        s.check(EXE and os.path.isfile(EXE), f'PaginaV1.exe missing: {EXE}')
        s.check(os.environ.get('CUPS_SERVER'), 'CUPS_SERVER is not set: run through ctest, whose fixture starts CUPS')
        proc = start_viewer(s, checksize=0, allpage=5)
        page5 = os.path.join(s.artifacts, 'the book', 'w005.jpg')
        s.wait_window(title_contains=MAIN)
        wait_panels(s, [TITLE, '1page'])
        probe(s, 'toolbar', MAIN, '9')  # the last page
        wait_panels(s, [TITLE, '5page'])

        before = pdfs()
        s.driver('menu', '--window', MAIN, '--path', 'ファイル(&F)/印刷(&P)')
        s.wait_window(title_contains=PRINT_DIALOG)
        time.sleep(0.5)
        s.screenshot('printer-dialog')
        s.click(PRINT_DIALOG, 'OK')
        s.wait_gone(title_contains=PRINT_DIALOG)
        pdf = wait_new_pdf(s, before)
        kept = os.path.join(s.artifacts, 'printed.pdf')
        shutil.move(pdf, kept)

        subprocess.run(['pdftoppm', '-r', str(DPI), '-png', '-singlefile', kept, os.path.join(s.artifacts, 'printed')],
                       check=True)
        png = os.path.join(s.artifacts, 'printed.png')
        # What is printed, without the white paper around it: the header line and the picture.
        trimmed = os.path.join(s.artifacts, 'printed-content.png')
        subprocess.run(['convert', png, '-fuzz', '2%', '-trim', '+repage', trimmed], check=True)
        size = subprocess.run(['identify', '-format', '%w %h', trimmed], capture_output=True, text=True,
                              check=True).stdout.split()
        width, height = int(size[0]), int(size[1])
        s.check(abs(width - PAGE_SIZE[0]) <= 2, f'the printed content is {width} px wide at {DPI} dpi, '
                f'not the picture\'s {PAGE_SIZE[0]}: the header is not clipped to the picture, or no picture')
        s.check(PAGE_SIZE[1] + 10 <= height <= PAGE_SIZE[1] + 25, f'the printed content is {height} px high: '
                f'expected the header line above a picture of {PAGE_SIZE[1]}')
        header = os.path.join(s.artifacts, 'printed-header.png')
        subprocess.run(['convert', trimmed, '-crop', f'{width}x{height - PAGE_SIZE[1]}+0+0', '+repage', header],
                       check=True)
        ink = float(subprocess.run(['convert', header, '-colorspace', 'Gray', '-format', '%[fx:1-mean]', 'info:'],
                                   capture_output=True, text=True, check=True).stdout)
        s.check(0.05 < ink < 0.6, f'the band above the picture holds {ink:.2f} ink: no header line printed there')
        # The header's path is longer than the picture is wide: its text reaches the right edge.
        edge = float(subprocess.run(['convert', header, '-gravity', 'East', '-crop', '20x100%+0+0', '-colorspace', 'Gray',
                                     '-format', '%[fx:1-mean]', 'info:'], capture_output=True, text=True,
                                    check=True).stdout)
        s.check(edge > 0.05, 'the header line stops short of the picture\'s right edge')
        picture = os.path.join(s.artifacts, 'printed-picture.png')
        subprocess.run(['convert', trimmed, '-gravity', 'SouthWest', '-crop', f'{PAGE_SIZE[0]}x{PAGE_SIZE[1]}+0+0',
                        '+repage', picture], check=True)
        difference = rmse(picture, page5)
        s.check(difference < 0.08, f'the printed picture differs from the page image (RMSE {difference:.3f})')

        s.driver('menu', '--window', MAIN, '--path', 'ファイル(&F)/終了(&X)')
        s.check(s.wait_exit(proc, timeout=60, what='PaginaV1') == 0, 'PaginaV1 failed')


if __name__ == '__main__':
    pagina_e2e.run(test)
