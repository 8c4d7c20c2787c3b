"""The real PaginaV1.exe under Wine, driven by real input on the X display: a saved window size is
restored as 800 x 600 at 100, 40; the version dialog opens centred on the main window and closes
on Escape; in the bookmark dialog a mouse click on the jump label of a row holding 4 shows page 4;
after the message of a missing page the toolbar and the status bar still follow a resize.
Screenshots of each step are kept."""
import os
import shutil
import subprocess
import tempfile
import time

import pagina_e2e

EXE = os.environ.get('PAGINA_VIEWER_EXE')
PROBE = os.environ.get('PAGINA_WINDOW_PROBE')
MAIN = 'Pagina Viewer'
VERSION = 'Pagina Viewer のﾊﾞｰｼﾞｮﾝ情報'
BOOKMARKS = 'しおり'
TITLE = '窓の本'
TWIPS = 15


def make_book(folder, allpage=6):
    """Five small JPEG pages of a book of `allpage` pages (so page 6 is missing by default) whose first
    bookmark holds page 4."""
    os.makedirs(folder, exist_ok=True)
    font = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'
    for n in range(1, 6):
        subprocess.run(['convert', '-size', '300x200', 'xc:#e8f0f8', '-font', font, '-pointsize', '48', '-fill', '#203040',
                        '-gravity', 'center', '-annotate', '+0+0', f'Page {n}', os.path.join(folder, f'w00{n}.jpg')],
                       check=True)
    cover = 'Z:' + os.path.abspath(os.path.join(folder, 'w001.jpg')).replace('/', '\\')
    lines = ['booktitle..=' + TITLE, f'allpage....= {allpage} ', 'bookcover..=' + cover]
    for slot in range(1, 11):
        key = f'markpage-{slot}.=' if slot < 10 else 'markpage-10='
        title = f'marktitle{slot}.=' if slot < 10 else 'marktitle10='
        lines += [key + (' 4 ' if slot == 1 else ' 0 '), title + ('四ページ' if slot == 1 else '')]
    path = os.path.join(folder, 'book.pgd')
    with open(path, 'wb') as f:
        f.write(('\r\n'.join(lines) + '\r\n').encode('cp932'))
    return path


def write_book(folder, title, allpage, cover_name):
    """book.pgd in `folder`: the title, the page count, the cover of that name in the folder and ten
    empty bookmarks; its path."""
    path = os.path.join(folder, 'book.pgd')
    pagina_e2e.put(path, pagina_e2e.book_data(title, os.path.join(folder, cover_name), allpage))
    return path


def probe(s, *args):
    with tempfile.TemporaryFile() as out:
        try:
            result = subprocess.run(['wine', PROBE, *args], env=s.env, stdout=out, stderr=subprocess.DEVNULL, timeout=60,
                                    stdin=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            s.fail(f'window_probe {" ".join(args)} did not answer within 60 s')
        out.seek(0)
        text = out.read().decode('utf-8', errors='replace')
    s.check(result.returncode == 0, f'window_probe {" ".join(args)}: {text.strip()}')
    return text


def rect(s, title, cls=None):
    """(left, top, width, height, client left, client top, client width, client height) on the screen,
    of the window or of its first child of a window class."""
    return tuple(int(v) for v in probe(s, 'rect', title, *([cls] if cls else [])).split())


def wait_panels(s, expected, timeout=60):
    deadline = time.monotonic() + timeout
    seen = None
    while time.monotonic() < deadline:
        seen = probe(s, 'panels', MAIN).splitlines()
        if seen == expected:
            return
        time.sleep(0.3)
    s.fail(f'the status bar read {seen!r}, expected {expected!r} within {timeout} s')


def xdotool(s, *args):
    subprocess.run(['xdotool', *args], env=s.env, check=True, timeout=30)


def focus(s, title):
    found = subprocess.run(['xdotool', 'search', '--name', '^' + title + '$'], env=s.env, capture_output=True, text=True,
                           timeout=30).stdout.split()
    s.check(found, f'no X window named {title!r}')
    xdotool(s, 'windowfocus', '--sync', found[-1])


def place_viewer(s, checksize, left, top, width, height):
    """PaginaV1.exe and its files in a program folder of its own, with a profile holding a window
    geometry (given in pixels, kept in twips); the program's path."""
    folder = os.path.join(s.artifacts, 'program')
    os.makedirs(folder, exist_ok=True)
    for name in ('PaginaV1.exe', 'toolbar.bmp', 'PaginaV1.bmp', 'help.htm'):
        shutil.copy(os.path.join(os.path.dirname(EXE), name), folder)
    with open(os.path.join(folder, 'PaginaV1.ini'), 'wb') as f:
        f.write(b'checksize..= %d \r\nstartsizeh.= %d \r\nstartsizew.= %d \r\nstartposit.= %d \r\nstartposil.= %d \r\n'
                b'gotabpage..= 5 \r\nbacktabpage= 5 \r\nautoview...= 3 \r\n'
                % (checksize, height * TWIPS, width * TWIPS, top * TWIPS, left * TWIPS))
    return os.path.join(folder, 'PaginaV1.exe')


def start_viewer(s, checksize, allpage=6):
    """The viewer with a profile holding a geometry of 12000 x 9000 twips at left 1500, top 600,
    started on the book of make_book."""
    exe = place_viewer(s, checksize, 100, 40, 800, 600)
    # A blank in the folder name makes Wine quote the argument, as the shell does for a document.
    book = make_book(os.path.join(s.artifacts, 'the book'), allpage)
    return s.start(exe, s.windows_path(book))


def close_viewer(s, proc):
    """Ends the viewer through its menu, as a reader does, and checks that it ended well."""
    s.driver('menu', '--window', MAIN, '--path', 'ファイル(&F)/終了(&X)')
    s.check(s.wait_exit(proc, timeout=60, what='PaginaV1') == 0, 'PaginaV1 failed')


def check_centred(s, dialog, main):
    dx = (dialog[0] + dialog[2] // 2) - (main[0] + main[2] // 2)
    dy = (dialog[1] + dialog[3] // 2) - (main[1] + main[3] // 2)
    s.check(abs(dx) <= 1 and abs(dy) <= 1, f'dialog {dialog[:4]} is not centred on the main window {main[:4]}')


def test():
    with pagina_e2e.WineSession('viewer_windows') as s:
        s.check(EXE and os.path.isfile(EXE), f'PaginaV1.exe missing: {EXE}')
        s.check(PROBE and os.path.isfile(PROBE), f'window_probe.exe missing: {PROBE}')
        # A saved geometry to restore: 12000 x 9000 twips at left 1500, top 600.
        proc = start_viewer(s, checksize=1)
        s.wait_window(title_contains=MAIN)
        wait_panels(s, [TITLE, '1page'])
        main = rect(s, MAIN)
        s.screenshot('restored-800x600')
        s.check(main[:4] == (100, 40, 800, 600), f'the saved geometry gave the window {main[:4]}, not (100, 40, 800, 600)')

        # A real mouse resting on toolbar button 2 shows its tooltip.
        toolbar = rect(s, MAIN, 'ToolbarWindow32')
        xdotool(s, 'mousemove', '--sync', str(toolbar[4] + 35), str(toolbar[5] + toolbar[7] // 2))
        s.wait_window(cls='tooltips_class32', timeout=30)
        s.screenshot('toolbar-tooltip')
        xdotool(s, 'mousemove', '--sync', '1000', '900')

        # The version dialog: centred on the main window, closed by Escape.
        s.driver('menu', '--window', MAIN, '--path', 'ヘルプ(&H)/バージョン(&A)')
        s.wait_window(title_contains=VERSION)
        time.sleep(0.5)
        s.screenshot('version-dialog')
        check_centred(s, rect(s, VERSION), main)
        focus(s, VERSION)
        xdotool(s, 'key', 'Escape')
        s.wait_gone(title_contains=VERSION, timeout=30)

        # The bookmark dialog: a real mouse click on the jump label of row 1, which holds page 4.
        # Its menu item has no access key: toolbar button 16 (index 15, separators counted) instead.
        probe(s, 'toolbar', MAIN, '15')
        s.wait_window(title_contains=BOOKMARKS)
        time.sleep(0.5)
        s.screenshot('bookmark-dialog')
        dialog = rect(s, BOOKMARKS)
        check_centred(s, dialog, main)
        # Lbljump(1): 240, 480; 612 x 252 twips.
        x = dialog[4] + (240 + 612 // 2) // TWIPS
        y = dialog[5] + (480 + 252 // 2) // TWIPS
        xdotool(s, 'mousemove', '--sync', str(x), str(y))
        xdotool(s, 'click', '1')
        s.wait_gone(title_contains=BOOKMARKS, timeout=30)
        wait_panels(s, [TITLE, '4page'])
        s.screenshot('page-4')

        # The last page is missing: its message, then a resize that meets the message again.
        probe(s, 'toolbar', MAIN, '9')
        s.check(s.answer_box('projectエラー', 1) == 'ファイルが存在しません。', 'not the missing-page message')
        probe(s, 'move', MAIN, '60', '30', '700', '520')
        # Every resize event shows the page again, so the message comes again (once or more).
        s.check(s.answer_box('projectエラー', 1) == 'ファイルが存在しません。', 'not the missing-page message')
        while s.driver('answer-box', '--title', 'projectエラー', '--button', '1', '--timeout', '5', check=False,
                       timeout=60) and s.last_driver[0] == 0:
            pass
        time.sleep(0.5)
        s.screenshot('resized-after-missing-page')
        window = rect(s, MAIN)
        s.check(window[:4] == (60, 30, 700, 520), f'the window did not take its new place: {window[:4]}')
        toolbar = rect(s, MAIN, 'ToolbarWindow32')
        status = rect(s, MAIN, 'msctls_statusbar32')
        s.check(toolbar[2] == window[6], f'the toolbar is {toolbar[2]} wide in a client area of {window[6]}')
        s.check(status[2] == window[6] and status[1] + status[3] == window[5] + window[7],
                f'the status bar {status[:4]} is not at the bottom of the client area {window[4:]}')
        wait_panels(s, [TITLE, '4page'])  # the view stays as it was

        close_viewer(s, proc)


if __name__ == '__main__':
    pagina_e2e.run(test)
