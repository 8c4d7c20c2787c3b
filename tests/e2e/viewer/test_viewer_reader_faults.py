"""The real PaginaV1.exe under Wine, driven by real X input: after each of the viewer's own dialogs
closes, a key press reaches the main window without the reader clicking it first; auto view that
reaches a missing page keeps one box open at a time and hears Stop once it is closed; a book file
name typed without extension in the save dialog is written as .pgd; a window closed maximised
keeps its normal place in the profile, reopens maximised and is restored to that place. Screenshots of each step are kept."""
import os
import time

import pagina_e2e
from test_viewer_windows import close_viewer, make_book, place_viewer, probe, rect, wait_panels, xdotool

EXE = os.environ.get('PAGINA_VIEWER_EXE')
PROBE = os.environ.get('PAGINA_WINDOW_PROBE')
MAIN = 'Pagina Viewer'
TITLE = '窓の本'
MISSING = 'projectエラー'
AUTO, STOP = '11', '12'  # toolbar buttons by index, separators counted
TWIPS = 15
SETTINGS_MENU = ['F10', 'Right', 'Down']  # its first item, ＢＯＯＫ設定, highlighted


def key_reaches_main(s, after):
    """Alt+F drops the File menu down: the key went to the main window. No window is focused first,
    so the key goes wherever closing the dialog left the focus."""
    time.sleep(0.5)
    xdotool(s, 'key', 'alt+f')
    s.driver('wait-window', '--class', '#32768', '--timeout', '15', check=False, timeout=75)
    if s.last_driver[0] != 0:
        s.fail(f'after {after} closed, Alt+F opened no menu of the main window')
    s.screenshot(f'menu-after-{after}')
    xdotool(s, 'key', 'Escape', 'Escape')
    s.wait_gone(cls='#32768', timeout=30)


def boxes_open(s):
    return len(s.driver('list-windows', '--title', MISSING).splitlines())


def test():
    with pagina_e2e.WineSession('viewer_reader_faults') as s:
        s.check(EXE and os.path.isfile(EXE), f'PaginaV1.exe missing: {EXE}')
        s.check(PROBE and os.path.isfile(PROBE), f'window_probe.exe missing: {PROBE}')
        exe = place_viewer(s, 1, 100, 40, 800, 600)
        book = make_book(os.path.join(s.artifacts, 'the book'), allpage=5)
        os.remove(os.path.join(s.artifacts, 'the book', 'w002.jpg'))
        proc = s.start(exe, s.windows_path(book))
        s.wait_window(title_contains=MAIN)
        wait_panels(s, [TITLE, '1page'])

        # Each dialog of the viewer, closed by its own button or key; then a key for the main window.
        s.driver('menu', '--window', MAIN, '--path', 'ヘルプ(&H)/バージョン(&A)')
        s.wait_window(title_contains='のﾊﾞｰｼﾞｮﾝ情報')
        time.sleep(0.5)
        xdotool(s, 'key', 'Escape')
        s.wait_gone(title_contains='のﾊﾞｰｼﾞｮﾝ情報', timeout=30)
        key_reaches_main(s, 'version')
        # The settings menu has no access key: it is reached by the keyboard's menu keys.
        for keys, title in ((SETTINGS_MENU + ['Down', 'Return'], 'Pagina オプション'),
                            (['alt+b', 'Down', 'Return'], 'しおり')):
            xdotool(s, 'key', '--delay', '200', *keys)
            s.wait_window(title_contains=title)
            s.click(title, 'キャンセル')
            s.wait_gone(title_contains=title, timeout=30)
            key_reaches_main(s, title)

        # The book settings: the save dialog's file name typed without extension.
        xdotool(s, 'key', '--delay', '200', *SETTINGS_MENU, 'Return')
        s.wait_window(title_contains='Book設定')
        s.driver('click', '--window', 'Book設定', '--text', '参照', '--index', '1')
        s.wait_window(cls='#32770')
        time.sleep(1)
        typed = s.windows_path(os.path.join(s.artifacts, 'kaze'))
        xdotool(s, 'key', 'ctrl+a')
        xdotool(s, 'type', '--delay', '20', typed)
        s.screenshot('save-dialog-typed')
        xdotool(s, 'key', 'Return')
        s.wait_text('Book設定', ['--class', 'Edit', '--index', '3'], typed + '.pgd')
        s.click('Book設定', '保存')
        s.wait_gone(title_contains='Book設定', timeout=30)
        s.check(os.path.isfile(os.path.join(s.artifacts, 'kaze.pgd')), 'the book was not saved as kaze.pgd')
        s.check(not os.path.exists(os.path.join(s.artifacts, 'kaze')), 'a file without extension was written')
        key_reaches_main(s, 'Book設定')

        # Maximised from the system menu by real keys (Alt+Space, X), then closed from the menu.
        xdotool(s, 'key', '--delay', '300', 'alt+space', 'x')
        deadline = time.monotonic() + 30
        while rect(s, MAIN)[2] <= 800 and time.monotonic() < deadline:
            time.sleep(0.3)
        time.sleep(1)
        s.screenshot('maximised')
        s.check(rect(s, MAIN)[2] > 800, 'the system menu did not maximise the window')
        close_viewer(s, proc)
        with open(os.path.join(os.path.dirname(exe), 'PaginaV1.ini'), 'rb') as f:
            profile = f.read()
        s.check(profile.startswith(b'checksize..= 1 \r\nstartsizeh.= %d \r\nstartsizew.= %d \r\nstartposit.= %d \r\n'
                                   b'startposil.= %d \r\n' % (600 * TWIPS, 800 * TWIPS, 40 * TWIPS, 100 * TWIPS)),
                f'closed maximised, the profile keeps {profile[:110]!r} rather than the normal place')
        # It reopens maximised (the reading profile remembers that), and restored from the system
        # menu it is back at its normal place.
        proc = s.start(exe, s.windows_path(book))
        s.wait_window(title_contains=MAIN)
        wait_panels(s, [TITLE, '1page'])
        time.sleep(0.5)
        s.screenshot('reopened-maximised')
        s.check(rect(s, MAIN)[2] > 800, f'the viewer did not reopen maximised: {rect(s, MAIN)[:4]}')
        xdotool(s, 'key', '--delay', '300', 'alt+space', 'r')
        deadline = time.monotonic() + 30
        while rect(s, MAIN)[:4] != (100, 40, 800, 600) and time.monotonic() < deadline:
            time.sleep(0.3)
        s.screenshot('restored')
        reopened = rect(s, MAIN)
        s.check(reopened[:4] == (100, 40, 800, 600), f'restored, the viewer is at {reopened[:4]}, not (100, 40, 800, 600)')

        # Auto view meets the missing page 2: one box however long it stays open, then Stop is heard.
        probe(s, 'toolbar', MAIN, AUTO)
        s.wait_window(title_contains=MISSING, timeout=30)
        time.sleep(8)  # more than two turns of the 3-second auto view
        s.screenshot('missing-page-in-auto-view')
        s.check(boxes_open(s) == 1, f'{boxes_open(s)} boxes about the missing page are open at once')
        s.answer_box(MISSING, 1)
        probe(s, 'toolbar', MAIN, STOP)
        time.sleep(5)
        s.check(boxes_open(s) == 0, 'auto view went on after Stop')
        wait_panels(s, [TITLE, '1page'])

        close_viewer(s, proc)


if __name__ == '__main__':
    pagina_e2e.run(test)
