"""The real setup.exe where the medium is not what the guide drew: an installer saved as
pagina-setup.exe, a two-disk medium whose second disk has no SETUP.EXE, and a medium deep in a
folder (source paths, and the temporary folder's EXPAND.VST, beyond 128 bytes) with files
compressed by Debian's mscompress. Each installs, places UNVOSET.EXE, fills the Apps entry, and is
removed again through the UninstallString it registered. The uninstaller copy loses the Internet
mark."""
import os
import shutil
import subprocess
import tempfile

import pagina_e2e
from message_box import IDOK, IDYES
from pagina_e2e import cp932, put, reg

SETUP = os.environ.get('PAGINA_SETUP_EXE')
TITLE = 'テストソフト'
ENTRY = 'HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TestSoft'
TEXT = b''.join(b'line %d of the book, page after page after page\r\n' % (i % 9) for i in range(300))


def script(app, copy_lines):
    return cp932(['[Title]', 'Setup=' + TITLE, 'UnSetupKey=TestSoft',
                  'DisplayIcon=(App)APP.EXE', 'DisplayVersion=1.2.3', 'Publisher=Pagina',
                  '[Extend]', 'SetupSpeed=1',
                  '[DefaultFolder]', 'Folder=' + app,
                  '[CopyFile]'] + [f'File{n}={line}' for n, line in enumerate(copy_lines, 1)])


def compress(folder, name, stored):
    """mscompress of TEXT as name + '_'; stored: the last character kept in byte 9 after the
    conventional rename to a name whose last character is '_', or None to keep the output as is."""
    put(os.path.join(folder, name), TEXT)
    subprocess.run(['mscompress', name], cwd=folder, check=True, stdout=subprocess.DEVNULL)
    os.remove(os.path.join(folder, name))
    if stored is None:
        return name + '_'
    with open(os.path.join(folder, name + '_'), 'rb') as f:
        data = bytearray(f.read())
    os.remove(os.path.join(folder, name + '_'))
    data[9] = ord(stored)
    short = name[:-1] + '_'
    put(os.path.join(folder, short), bytes(data))
    return short


def install(s, start_path, app_host, label, swap=None):
    proc = s.start(start_path)
    s.wait_window(title_contains=TITLE, cls='UiForm')
    s.wait_text(TITLE, ['--text', 'セットアップ開始(&S)'], 'セットアップ開始(&S)')
    s.click(TITLE, 'セットアップ開始(&S)')
    s.answer_box('フォルダ作成', IDYES)
    if swap:
        s.driver('wait-window', '--title-contains', 'ディスク交換', '--timeout', '120', timeout=180)
        swap()
        s.answer_box('ディスク交換', IDOK)
    s.wait_window(title_contains='完了', timeout=180)
    s.screenshot(label + '-completed')
    done = s.answer_box('完了', IDOK, timeout=60)
    s.check(done.startswith('セットアップが完了しました．'), f'completion said {done!r} (a failure question came first?)')
    s.check(s.wait_exit(proc, timeout=120, what='setup.exe') == 0, 'setup.exe failed')
    s.check(os.path.isfile(os.path.join(app_host, 'UNSETUP.INI')), 'no record')


def apps_values(s):
    values = {}
    out = reg(s, 'query', ENTRY)
    for line in out.stdout.decode('cp932', errors='replace').splitlines():
        parts = line.split(None, 2)
        if len(parts) == 3 and parts[1].startswith('REG_'):
            values[parts[0]] = parts[2]
    return values


def uninstall(s, app_host, label):
    command = apps_values(s).get('UninstallString', '')
    s.check(command.count('"') == 2, f'{label}: UninstallString reads {command!r}')
    program, record = command.split(' "', 1)
    s.check(program.upper() == 'C:\\WINDOWS\\UNVOSET.EXE', f'{label}: uninstaller {program!r}')
    s.check(os.path.isfile(os.path.join(s.prefix, 'drive_c', 'windows', 'UNVOSET.EXE')), f'{label}: no UNVOSET.EXE')
    proc = s.start(program, record.rstrip('"'))
    s.wait_window(title_contains=TITLE, cls='UiForm')
    s.wait_text(TITLE, ['--text', 'アンセットアップ開始(&S)'], 'アンセットアップ開始(&S)')
    s.click(TITLE, 'アンセットアップ開始(&S)')
    s.answer_box('完了', IDOK, timeout=120)
    s.check(s.wait_exit(proc, timeout=120, what='UNVOSET.EXE') == 0, f'{label}: the uninstaller failed')
    s.check(not os.path.exists(app_host), f'{label}: setup folder left')
    s.check(reg(s, 'query', ENTRY).returncode != 0, f'{label}: the Uninstall entry stayed')


def check_entry(s, label, app):
    values = apps_values(s)
    expected = {'DisplayName': 'TestSoft', 'InstallLocation': app, 'DisplayIcon': app + 'APP.EXE',
                'DisplayVersion': '1.2.3', 'Publisher': 'Pagina', 'NoModify': '0x1', 'NoRepair': '0x1'}
    for name, value in expected.items():
        s.check(values.get(name) == value, f'{label}: {name} reads {values.get(name)!r}, expected {value!r}')
    s.check(int(values.get('EstimatedSize', '0x0'), 16) >= 1, f'{label}: EstimatedSize {values.get("EstimatedSize")!r}')


def test():
    with pagina_e2e.WineSession('installer_windows') as s:
        s.check(SETUP and os.path.isfile(SETUP), f'setup.exe missing: {SETUP}')
        windows = os.path.join(s.prefix, 'drive_c', 'windows')
        scratch = tempfile.mkdtemp(prefix='installer_windows_')
        target = os.path.join(scratch, 'target')
        os.makedirs(target)
        s.map_drive('n', target)
        app = 'N:\\テストソフト\\'
        app_host = os.path.join(target, 'テストソフト')
        subprocess.run(['wine', 'reg', 'add', 'HKCU\\Software\\Wine\\X11 Driver', '/v', 'Managed', '/d', 'N', '/f'],
                       env=s.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        try:
            # 1. The installer saved under another name: nothing on the medium is called SETUP.EXE.
            reg(s, 'delete', ENTRY, '/f')
            if os.path.exists(os.path.join(windows, 'UNVOSET.EXE')):
                os.remove(os.path.join(windows, 'UNVOSET.EXE'))
            disk = os.path.join(scratch, 'download')
            os.makedirs(disk)
            shutil.copy(SETUP, os.path.join(disk, 'pagina-setup.exe'))
            put(os.path.join(disk, 'APP.EXE'), b'program')
            put(os.path.join(disk, 'SETUP.INI'), script(app, ['(App)APP.EXE']))
            s.map_drive('m', disk)
            # Wine keeps a file's named stream as a file named "name:stream" beside it, so the mark
            # that a copy would take along on Windows is laid there by hand: the installer's
            # removal of it, after its copy of UNVOSET.EXE, is what shows here.
            mark = os.path.join(windows, 'UNVOSET.EXE:Zone.Identifier')
            put(mark, b'[ZoneTransfer]\r\nZoneId=3\r\n')
            install(s, 'M:\\pagina-setup.exe', app_host, 'renamed')
            s.check(not os.path.exists(mark), 'the Internet mark of UNVOSET.EXE stayed')
            with open(os.path.join(windows, 'UNVOSET.EXE'), 'rb') as f, open(SETUP, 'rb') as g:
                s.check(f.read() == g.read(), 'UNVOSET.EXE is not the installer')
            check_entry(s, 'renamed', app)
            uninstall(s, app_host, 'renamed')

            # 2. Two disks; the second, in the drive at the end, has no SETUP.EXE.
            os.remove(os.path.join(windows, 'UNVOSET.EXE'))
            disk1, disk2 = os.path.join(scratch, 'disk1'), os.path.join(scratch, 'disk2')
            os.makedirs(disk1)
            shutil.copy(SETUP, os.path.join(disk1, 'SETUP.EXE'))
            put(os.path.join(disk1, 'APP.EXE'), b'program')
            put(os.path.join(disk1, 'SETUP.INI'), script(app, ['(App)APP.EXE', '(Dch)(App)BOOK.TXT']))
            put(os.path.join(disk2, 'BOOK.TXT'), b'book')
            s.map_drive('m', disk1)
            install(s, 'M:\\SETUP.EXE', app_host, 'two-disks', swap=lambda: s.map_drive('m', disk2))
            with open(os.path.join(app_host, 'BOOK.TXT'), 'rb') as f:
                s.check(f.read() == b'book', 'BOOK.TXT of disk 2 differs')
            with open(os.path.join(windows, 'UNVOSET.EXE'), 'rb') as f, open(SETUP, 'rb') as g:
                s.check(f.read() == g.read(), 'two disks: UNVOSET.EXE is not the installer')
            check_entry(s, 'two disks', app)
            uninstall(s, app_host, 'two disks')

            # 3. A medium deep in a folder, and a temporary folder as deep: every path of the
            # expansion is beyond the 128 bytes of the old file functions.
            deep_parts = ['配布媒体のフォルダ', 'a folder with a rather long name', 'もう一つの長いフォルダ名です',
                          'and yet another folder level', 'ここがディスクです']
            deep = os.path.join(scratch, 'deep', *deep_parts)
            os.makedirs(deep)
            s.map_drive('p', os.path.join(scratch, 'deep'))
            medium = 'P:\\' + '\\'.join(deep_parts) + '\\'
            s.check(len((medium + 'README.TX_').encode('cp932')) > 128, 'the medium path is not deep enough')
            temp_host = os.path.join(deep, '作業用の一時フォルダ')
            os.makedirs(temp_host)
            temp = medium + '作業用の一時フォルダ'
            s.check(len((temp + '\\EXPAND.VST').encode('cp932')) > 128, 'the temporary folder is not deep enough')
            shutil.copy(SETUP, os.path.join(deep, 'SETUP.EXE'))
            put(os.path.join(deep, 'APP.EXE'), b'program')
            readme = compress(deep, 'README.TXT', 'T')   # README.TX_, the conventional rename
            data = compress(deep, 'DATA.DAT', 'T')       # DATA.DA_, installed under "|"
            words = compress(deep, 'WORDS.DAT', None)    # WORDS.DAT_, mscompress's own output
            put(os.path.join(deep, 'SETUP.INI'),
                script(app, ['(App)APP.EXE', '(App)' + readme, '(App)' + data + '|DATA.DAT', '(App)' + words]))
            for name in ('TEMP', 'TMP'):
                reg(s, 'add', 'HKCU\\Environment', '/v', name, '/d', temp, '/f')
            os.utime(temp_host, ns=(0, 0))
            try:
                install(s, medium + 'SETUP.EXE', app_host, 'deep')
            finally:
                for name in ('TEMP', 'TMP'):
                    reg(s, 'delete', 'HKCU\\Environment', '/v', name, '/f')
            # The work folder and EXPAND.VST came and went there: the folder was written to.
            s.check(os.stat(temp_host).st_mtime_ns > 0, 'the deep temporary folder was not used')
            for name in ('README.TXT', 'DATA.DAT', 'WORDS.DAT'):
                path = os.path.join(app_host, name)
                s.check(os.path.isfile(path), f'{name} not installed: {os.listdir(app_host)}')
                with open(path, 'rb') as f:
                    s.check(f.read() == TEXT, f'{name} differs from its original ({os.path.getsize(path)} bytes)')
            check_entry(s, 'deep', app)
            uninstall(s, app_host, 'deep')
        finally:
            shutil.rmtree(scratch, ignore_errors=True)
            reg(s, 'delete', ENTRY, '/f')


if __name__ == '__main__':
    pagina_e2e.run(test)
