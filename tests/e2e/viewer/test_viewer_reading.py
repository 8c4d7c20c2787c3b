"""The real PaginaV1.exe under Wine, driven by real X input: PgDn, Space, PgUp, BackSpace, End and
Home turn pages as the toolbar does; wheel notches scroll a tall page and, at its end, turn to the
next; F11 fills the screen and Escape puts the window back where it was. A session that uses only
the defaults writes today's PaginaV1.ini, leaves the book file as it was and makes no reading
profile. With 前回のページから開く on, a book closed at page 7 reopens at 7page; a window closed
maximised reopens maximised, and leaves full screen maximised. Screenshots of each step are kept."""
import os
import subprocess
import time

import pagina_e2e
from test_viewer_windows import close_viewer, focus, place_viewer, probe, rect, wait_panels, write_book, xdotool

EXE = os.environ.get('PAGINA_VIEWER_EXE')
PROBE = os.environ.get('PAGINA_WINDOW_PROBE')
MAIN = 'Pagina Viewer'
TITLE = '読む本'
TWIPS = 15
SCREEN = (1280, 1024)
FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'
READING = 'PaginaV1Reading.ini'


def make_book(folder, allpage=9):
    """Nine JPEG pages; the cover is a tall one (400 x 1600) that needs a vertical bar."""
    os.makedirs(folder, exist_ok=True)
    for n in range(1, allpage + 1):
        size = '400x1600' if n == 1 else '300x200'
        subprocess.run(['convert', '-size', size, 'gradient:#e8f0f8-#f8e0c0', '-font', FONT, '-pointsize', '48',
                        '-fill', '#203040', '-gravity', 'north', '-annotate', '+0+40', f'Page {n}',
                        os.path.join(folder, f'r{n:03d}.jpg')], check=True)
    return write_book(folder, TITLE, allpage, 'r001.jpg')


def bars(s):
    """{'H': (visible, position), 'V': ...} of the main window's scroll bars."""
    out = {}
    for line in probe(s, 'bars', MAIN).splitlines():
        kind, visible, pos = line.split()
        out[kind] = (visible == '1', int(pos))
    return out


def wait_for(s, what, condition, timeout=30):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.3)
    s.fail(f'{what} within {timeout} s')


def keys_and_wheel(s):
    """Real key presses and wheel notches on the main window, from the cover."""
    focus(s, MAIN)
    for key, page in (('Next', 2), ('space', 3), ('Prior', 2), ('BackSpace', 1), ('End', 9), ('Home', 1)):
        xdotool(s, 'key', key)
        wait_panels(s, [TITLE, f'{page}page'])
    s.screenshot('keys-back-on-the-cover')
    # The wheel over the page: each notch scrolls the tall cover until its end, then turns.
    client = rect(s, MAIN)
    xdotool(s, 'mousemove', '--sync', str(client[4] + client[6] // 2), str(client[5] + client[7] // 2))
    s.check(bars(s)['V'] == (True, 0), f'the tall cover shows no vertical bar at its top: {bars(s)}')
    positions = []
    for _ in range(40):
        xdotool(s, 'click', '5')
        time.sleep(0.4)
        if probe(s, 'panels', MAIN).splitlines()[1] != '1page':
            break
        positions.append(bars(s)['V'][1])
    s.check(len(positions) >= 2 and positions == sorted(positions) and positions[0] > 0,
            f'the wheel did not scroll the cover down notch by notch: {positions}')
    # The frame is the client area between toolbar and status bar; the bar's range, in twips, is
    # what of the 1600-pixel cover does not fit in it.
    frame = client[7] - rect(s, MAIN, 'ToolbarWindow32')[3] - rect(s, MAIN, 'msctls_statusbar32')[3]
    s.check(positions[-1] == (1600 - frame) * TWIPS, f'the page turned before the wheel reached the end: {positions}, '
            f'a frame {frame} pixels high')
    wait_panels(s, [TITLE, '2page'])
    s.screenshot('wheel-turned-to-page-2')
    xdotool(s, 'click', '4')  # at the top of page 2, up turns back
    wait_panels(s, [TITLE, '1page'])


def full_screen_and_back(s, key_in, key_out, normal):
    xdotool(s, 'key', '--delay', '300', *key_in)
    wait_for(s, 'full screen', lambda: rect(s, MAIN)[:4] == (0, 0) + SCREEN)
    time.sleep(1)
    s.screenshot('full-screen')
    window = rect(s, MAIN)
    s.check(window[4:] == (0, 0) + SCREEN, f'in full screen the client area is {window[4:]}, not the whole screen')
    xdotool(s, 'key', key_out)
    wait_for(s, 'the window back at its place', lambda: rect(s, MAIN)[:4] == normal)
    time.sleep(0.5)
    s.screenshot('back-from-full-screen')


def test():
    with pagina_e2e.WineSession('viewer_reading') as s:
        s.check(EXE and os.path.isfile(EXE), f'PaginaV1.exe missing: {EXE}')
        s.check(PROBE and os.path.isfile(PROBE), f'window_probe.exe missing: {PROBE}')
        exe = place_viewer(s, 1, 100, 40, 800, 600)
        folder = os.path.dirname(exe)
        book = make_book(os.path.join(s.artifacts, 'the book'))
        with open(book, 'rb') as f:
            book_bytes = f.read()

        # A session of the defaults only: keys, wheel, full screen by F11 and back by Escape.
        proc = s.start(exe, s.windows_path(book))
        s.wait_window(title_contains=MAIN)
        wait_panels(s, [TITLE, '1page'])
        keys_and_wheel(s)
        full_screen_and_back(s, ['F11'], 'Escape', (100, 40, 800, 600))
        close_viewer(s, proc)
        with open(os.path.join(folder, 'PaginaV1.ini'), 'rb') as f:
            profile = f.read()
        s.check(profile == b'checksize..= 1 \r\nstartsizeh.= 9000 \r\nstartsizew.= 12000 \r\nstartposit.= 600 \r\n'
                           b'startposil.= 1500 \r\ngotabpage..= 5 \r\nbacktabpage= 5 \r\nautoview...= 3 \r\n',
                f'after a session of defaults the profile reads {profile!r}')
        with open(book, 'rb') as f:
            s.check(f.read() == book_bytes, 'the book file changed')
        s.check(not os.path.exists(os.path.join(folder, READING)), 'a reading profile was written for the defaults')

        # The reopen option from the new menu (Alt+D, R), full screen from its item (Alt+D, F),
        # left by F11; the book closed at page 7.
        proc = s.start(exe, s.windows_path(book))
        s.wait_window(title_contains=MAIN)
        wait_panels(s, [TITLE, '1page'])
        focus(s, MAIN)
        xdotool(s, 'key', '--delay', '300', 'alt+d')
        s.driver('wait-window', '--class', '#32768', '--timeout', '15', timeout=75)
        s.screenshot('reading-menu')
        xdotool(s, 'key', 'r')
        s.wait_gone(cls='#32768', timeout=30)
        full_screen_and_back(s, ['alt+d', 'f'], 'F11', (100, 40, 800, 600))
        for _ in range(6):
            xdotool(s, 'key', 'Next')
        wait_panels(s, [TITLE, '7page'])
        close_viewer(s, proc)
        with open(os.path.join(folder, READING), 'rb') as f:
            reading = f.read()
        s.check(reading == b'[Reading]\r\nresume=1\r\n[LastPages]\r\n' + s.windows_path(book).encode('cp932') + b'=7\r\n',
                f'the reading profile holds {reading!r}')

        # Reopened at page 7; then closed maximised, it reopens maximised, its normal place kept.
        proc = s.start(exe, s.windows_path(book))
        s.wait_window(title_contains=MAIN)
        wait_panels(s, [TITLE, '7page'])
        s.screenshot('reopened-at-page-7')
        focus(s, MAIN)
        xdotool(s, 'key', '--delay', '300', 'alt+space', 'x')
        wait_for(s, 'maximised', lambda: rect(s, MAIN)[2] > 800)
        close_viewer(s, proc)
        with open(os.path.join(folder, READING), 'rb') as f:
            s.check(b'maximised=1\r\n' in f.read(), 'the reading profile does not say the window was maximised')
        proc = s.start(exe, s.windows_path(book))
        s.wait_window(title_contains=MAIN)
        wait_panels(s, [TITLE, '7page'])
        wait_for(s, 'reopened maximised', lambda: rect(s, MAIN)[2] > 800)
        s.screenshot('reopened-maximised')
        # Full screen from a maximised window returns to it maximised.
        focus(s, MAIN)
        full_screen_and_back(s, ['F11'], 'F11', rect(s, MAIN)[:4])
        close_viewer(s, proc)
        with open(os.path.join(folder, 'PaginaV1.ini'), 'rb') as f:
            s.check(f.read() == profile, 'closed maximised, the profile lost the normal place')


if __name__ == '__main__':
    pagina_e2e.run(test)
