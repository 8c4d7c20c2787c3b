"""The Windows console setupsim does what the native one does. On the two-disk medium of
test_json.py (disk 1 in a Japanese folder) both end with the same status and print the same JSON
document but for the host paths of the medium; the tree is Japanese on a Japanese system without
--lang and CP932, as a Japanese console shows it; input the program cannot use is refused with a clear message and status 2.

    windows_test.py <emulator> <setupsim.exe> <native setupsim>
"""
import json
import os
import sys
import tempfile

from test_json import host_path, make_medium, run_setupsim

problems = []


def check(condition, message):
    if not condition:
        problems.append(message)


def main():
    emulator, program, native = sys.argv[1:4]
    if not os.path.isfile(native):
        sys.exit(f'{native} is missing: build the native setupsim (cmake --preset native && '
                 'cmake --build build/native --target setupsim) or name one with -DPAGINA_SETUPSIM=...')
    windows = [emulator, program]
    with tempfile.TemporaryDirectory() as d:
        disk1, disk2 = make_medium(d)
        script = os.path.join(disk1, 'SETUP.INI')
        mine = run_setupsim(windows, '--json', host_path(windows, script), '--disk', host_path(windows, disk2))
        theirs = run_setupsim([native], '--json', script, '--disk', disk2)
        check(mine.returncode == theirs.returncode == 1,
              f'status {mine.returncode} on Windows, {theirs.returncode} natively (1: a value is left behind)')
        doc, expected = json.loads(mine.stdout.decode('utf-8')), json.loads(theirs.stdout.decode('utf-8'))
        # The medium's folders are this computer's paths, spelled by each system its own way.
        check(doc.pop('script') == host_path(windows, script) and expected.pop('script') == script, 'script paths')
        check(doc.pop('disks') == [host_path(windows, disk1), host_path(windows, disk2)]
              and expected.pop('disks') == [disk1, disk2], 'disk folders')
        for key in sorted(set(doc) | set(expected)):
            check(doc.get(key) == expected.get(key),
                  f'{key}: Windows {json.dumps(doc.get(key), ensure_ascii=False)}\n'
                  f'  native {json.dumps(expected.get(key), ensure_ascii=False)}')

        # Wine plays a Japanese Windows: without --lang the tree is Japanese.
        tree = run_setupsim(windows, host_path(windows, script), '--disk', host_path(windows, disk2))
        text = tree.stdout.decode('cp932')
        for needle in ('C:\\Program Files\\Sample\\B.TXT  15 バイト', '想定外      HKEY_CURRENT_USER\\Software\\Other : Path'):
            check(needle in text, f'the Japanese tree lacks {needle!r}:\n{text}')

        with open(os.path.join(d, 'PICTURE.BMP'), 'wb') as f:
            f.write(b'BM\x36\x00\x00\x00\x00\x00')
        for what, arguments, message in (
                ('missing script', [os.path.join(d, 'NONE.INI')], ': no such file.'),
                ('binary file', [os.path.join(d, 'PICTURE.BMP')], ': a binary file, not a setup script.'),
                ('folder as the script', [disk1], ': not a file.'),
                ('disk folder that does not exist', ['--disk', os.path.join(d, 'DISK3'), script],
                 ': no such disk folder.')):
            given = [a if a.startswith('-') else host_path(windows, a) for a in arguments]
            refused = run_setupsim(windows, '--lang', 'en', *given)
            said = refused.stderr.decode('cp932', errors='replace')
            check(refused.returncode == 2 and message in said, f'{what}: status {refused.returncode}, said {said!r}')
        refused = run_setupsim(windows, '--lang', 'ja', host_path(windows, os.path.join(d, 'PICTURE.BMP')))
        said = refused.stderr.decode('cp932', errors='replace')
        check(refused.returncode == 2 and 'テキストファイルではありません' in said, f'in Japanese: said {said!r}')
    for p in problems:
        print('FAIL: ' + p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
