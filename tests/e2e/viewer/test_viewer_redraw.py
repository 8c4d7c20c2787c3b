"""The real PaginaV1.exe under Wine: after turns between pages of different sizes (each with other
scroll bars), a real mouse click that scrolls, and a resize of the window, the view back on the
cover is pixel for pixel what a viewer started afresh on that cover at that size shows: frame,
picture, scroll bars, corner box and status bar. What the window draws only later (scroll bars
redrawn with the next paint, a frame filled only around its picture) must still end up there.
Screenshots of both are kept."""
import os
import subprocess
import time

import pagina_e2e
from test_viewer_windows import close_viewer, place_viewer, probe, rect, wait_panels, write_book, xdotool

EXE = os.environ.get('PAGINA_VIEWER_EXE')
PROBE = os.environ.get('PAGINA_WINDOW_PROBE')
MAIN = 'Pagina Viewer'
TITLE = '描き直しの本'
FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'
# Page sizes in pixels: the cover needs both bars in either window, the others none, one or the
# other; page 2 is as large as the cover.
SIZES = [(1100, 900), (1100, 900), (300, 200), (1000, 250), (300, 1000)]
NEXT, FIRST = '5', '8'  # toolbar buttons by index, separators counted


def make_book(folder):
    os.makedirs(folder, exist_ok=True)
    for n, (w, h) in enumerate(SIZES, 1):
        # A gradient, so that a picture drawn one pixel off or not at all shows.
        subprocess.run(['convert', '-size', f'{w}x{h}', 'gradient:#f0e0c0-#4080c0', '-font', FONT, '-pointsize', '64',
                        '-fill', '#202020', '-annotate', '+40+90', f'Page {n}', '-fill', 'none', '-stroke', '#c03020',
                        '-strokewidth', '6', '-draw', f'rectangle 3,3 {w - 4},{h - 4}',
                        os.path.join(folder, f'r{n:03d}.bmp')], check=True)
    return write_book(folder, TITLE, len(SIZES), 'r001.bmp')


def start(s, book, left, top, width, height):
    """The viewer with its window placed by its profile (pixels), on the cover of the book."""
    proc = s.start(place_viewer(s, 1, left, top, width, height), s.windows_path(book))
    s.wait_window(title_contains=MAIN)
    wait_panels(s, [TITLE, '1page'])
    return proc


def view(s, label):
    """The client area below the toolbar, cut from a screenshot once the window has settled."""
    xdotool(s, 'mousemove', '--sync', '1010', '760')
    time.sleep(1.5)
    shot = s.screenshot(label)
    window = rect(s, MAIN)
    toolbar = rect(s, MAIN, 'ToolbarWindow32')
    x, y, w, h = window[4], window[5] + toolbar[3], window[6], window[7] - toolbar[3]
    cut = os.path.join(s.artifacts, f'{label}-view.png')
    subprocess.run(['convert', shot, '-crop', f'{w}x{h}+{x}+{y}', '+repage', cut], check=True)
    return cut, (w, h)


def scroll_right(s):
    """A real click in the horizontal bar's track, right of the thumb: a frame's width on."""
    bar = rect(s, MAIN, 'ScrollBar')
    s.check(bar[2] > bar[3], f'the first scroll bar {bar[:4]} is not the horizontal one')
    xdotool(s, 'mousemove', '--sync', str(bar[4] + bar[6] - 30), str(bar[5] + bar[7] // 2))
    xdotool(s, 'click', '1')
    # Away again, so that no redraw for the pointer leaving the bar comes after the next turn.
    xdotool(s, 'mousemove', '--sync', '1010', '760')
    time.sleep(0.5)


def resize(s, place, timeout=60):
    probe(s, 'move', MAIN, *map(str, place))
    deadline = time.monotonic() + timeout
    while rect(s, MAIN)[:4] != place:
        if time.monotonic() > deadline:
            s.fail(f'the window did not take the place {place} within {timeout} s')
        time.sleep(0.2)


def turn(s, button, page):
    probe(s, 'toolbar', MAIN, button)
    wait_panels(s, [TITLE, f'{page}page'])


def test():
    with pagina_e2e.WineSession('viewer_redraw') as s:
        s.check(EXE and os.path.isfile(EXE), f'PaginaV1.exe missing: {EXE}')
        s.check(PROBE and os.path.isfile(PROBE), f'window_probe.exe missing: {PROBE}')
        # A blank in the folder name makes Wine quote the argument, as the shell does for a document.
        book = make_book(os.path.join(s.artifacts, 'the book'))

        proc = start(s, book, 100, 40, 800, 600)
        scroll_right(s)
        s.screenshot('cover-scrolled')
        for page in range(2, len(SIZES) + 1):
            turn(s, NEXT, page)
            if page == 3:
                resize(s, (60, 30, 700, 520))
        turn(s, FIRST, 1)
        # Scrolled once more, then the cover again: the same layout, only the bars' values go back.
        scroll_right(s)
        turn(s, FIRST, 1)
        turned, size = view(s, 'cover-after-turns')
        close_viewer(s, proc)

        proc = start(s, book, 60, 30, 700, 520)
        fresh, fresh_size = view(s, 'cover-fresh')
        close_viewer(s, proc)

        s.check(size == fresh_size, f'the views differ in size: {size} after the turns, {fresh_size} fresh')
        result = subprocess.run(['compare', '-metric', 'AE', turned, fresh, os.path.join(s.artifacts, 'difference.png')],
                                capture_output=True, text=True)
        differing = result.stderr.strip()
        s.check(differing == '0', f'{differing} pixels differ between the view after the turns and a fresh one '
                                  f'(see difference.png)')


if __name__ == '__main__':
    pagina_e2e.run(test)
