"""The real PaginaV1.exe under Wine, driven by real X input: a scanned A4 page (2480 x 3508) in a
1000 x 700 window, fit to the page width from the 表示 menu by its access keys, shows a vertical
bar and no horizontal one, and the frame on the screen is the page scaled by area averaging: it
matches ImageMagick's pixel-mixing scale (an exact area average) closely and its box-filter resize
(which weighs whole pixels by their centres, so it differs from an exact area average by about
0.02 RMSE on such a page) within 0.03, and is far from a nearest-pixel scale. The whole-page mode then shows no bar at all. Screenshots are kept."""
import os
import subprocess
import time

import pagina_e2e
from test_viewer_reading import bars, wait_for
from test_viewer_windows import close_viewer, focus, place_viewer, rect, wait_panels, write_book, xdotool

EXE = os.environ.get('PAGINA_VIEWER_EXE')
PROBE = os.environ.get('PAGINA_WINDOW_PROBE')
MAIN = 'Pagina Viewer'
TITLE = 'A4の本'
FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf'


def make_book(folder):
    """Two scanned-looking A4 pages: grainy paper and lines of small text, fine detail that a
    nearest-pixel scale would break up."""
    os.makedirs(folder, exist_ok=True)
    text = '\\n'.join(f'Lorem ipsum dolor sit amet, consectetur adipiscing elit {i}' for i in range(1, 61))
    for n in (1, 2):
        subprocess.run(['convert', '-size', '2480x3508', 'xc:#f4f1e8', '-seed', str(n), '-attenuate', '0.35', '+noise',
                        'Gaussian', '-colorspace', 'sRGB', '-font', FONT, '-pointsize', '40', '-fill', '#222222',
                        '-annotate', '+200+300', text, '-quality', '92', os.path.join(folder, f'a{n:03d}.jpg')],
                       check=True)
    return write_book(folder, TITLE, 2, 'a001.jpg')


def difference(a, b):
    """Root mean square difference of two pictures of one size, on a 0 to 1 scale."""
    result = subprocess.run(['compare', '-metric', 'RMSE', a, b, 'null:'], capture_output=True, text=True, timeout=120)
    return float(result.stderr.split('(')[1].split(')')[0])


def test():
    with pagina_e2e.WineSession('viewer_fit') as s:
        s.check(EXE and os.path.isfile(EXE), f'PaginaV1.exe missing: {EXE}')
        s.check(PROBE and os.path.isfile(PROBE), f'window_probe.exe missing: {PROBE}')
        exe = place_viewer(s, 1, 100, 40, 1000, 700)
        book = make_book(os.path.join(s.artifacts, 'the book'))
        proc = s.start(exe, s.windows_path(book))
        s.wait_window(title_contains=MAIN)
        wait_panels(s, [TITLE, '1page'])
        s.check(bars(s)['H'][0] and bars(s)['V'][0], f'at natural size the A4 page should need both bars: {bars(s)}')

        focus(s, MAIN)
        xdotool(s, 'key', '--delay', '300', 'alt+d', 'w')
        wait_for(s, 'only a vertical bar in fit-width mode', lambda: not bars(s)['H'][0] and bars(s)['V'][0])
        time.sleep(1)
        shot = s.screenshot('fit-width')

        # The frame: the client area below the toolbar and left of the vertical bar.
        client = rect(s, MAIN)
        s.check(client[:4] == (100, 40, 1000, 700), f'the window is at {client[:4]}, not (100, 40, 1000, 700)')
        toolbar = rect(s, MAIN, 'ToolbarWindow32')[3]
        status = rect(s, MAIN, 'msctls_statusbar32')[3]
        frame_w = client[6] - 17  # the vertical bar is 252 twips wide: 17 pixels
        frame_h = client[7] - toolbar - status
        width = frame_w - 1  # a pixel short of the frame, so no bar across
        height = (3508 * width * 2 + 2480) // (2480 * 2)
        shown = os.path.join(s.artifacts, 'frame.png')
        subprocess.run(['convert', shot, '-crop', f'{width}x{frame_h}+{client[4]}+{client[5] + toolbar}', '+repage',
                        shown], check=True)
        page = os.path.join(s.artifacts, 'the book', 'a001.jpg')
        references = {}
        for name, scale in (('box', ['-filter', 'Box', '-resize']), ('area', ['-scale']), ('nearest', ['-sample'])):
            references[name] = os.path.join(s.artifacts, f'reference-{name}.png')
            subprocess.run(['convert', page, *scale, f'{width}x{height}!', '-crop', f'{width}x{frame_h}+0+0', '+repage',
                            references[name]], check=True)
        rmse = {name: difference(shown, path) for name, path in references.items()}
        s.log(f'frame {width}x{frame_h} of a page scaled to {width}x{height}: RMSE ' +
              ', '.join(f'{v:.4f} to {k}' for k, v in rmse.items()))
        s.check(rmse['box'] < 0.03, f'the frame differs from the box-filter reference by RMSE {rmse["box"]:.4f}')
        s.check(rmse['area'] < 0.01, f'the frame differs from the exact area average by RMSE {rmse["area"]:.4f}')
        s.check(rmse['nearest'] > 2 * rmse['box'], f'the frame is as close to nearest pixels as to the box reference: '
                                                    f'{rmse}')

        # Wheel and keys go on in the mode; the whole page then needs no bar at all.
        xdotool(s, 'key', 'Next')
        wait_panels(s, [TITLE, '2page'])
        xdotool(s, 'key', '--delay', '300', 'alt+d', 'p')
        wait_for(s, 'no bar in whole-page mode', lambda: not bars(s)['H'][0] and not bars(s)['V'][0])
        time.sleep(0.5)
        s.screenshot('whole-page')
        close_viewer(s, proc)
        with open(os.path.join(os.path.dirname(exe), 'PaginaV1Reading.ini'), 'rb') as f:
            s.check(f.read() == b'[Reading]\r\nfit=page\r\n', 'the reading profile does not keep the whole-page mode')


if __name__ == '__main__':
    pagina_e2e.run(test)
