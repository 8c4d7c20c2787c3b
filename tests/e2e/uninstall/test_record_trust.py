"""The real uninstaller copy UNVOSET.EXE trusts a record only in the folder the record names: a
record lying elsewhere that names C:\\Canary\\ with "DeleteAll" stops with the "unknown folder" box
and changes nothing; a record in C:\\Program Files\\ naming it by a short name (C:\\PROGRA~1\\, and
the short name this Windows really gives the folder) deletes nothing there; the genuine record in
C:\\Canary\\ still removes the whole program."""
import os
import shutil
import subprocess

import pagina_e2e
from pagina_e2e import cp932, put, reg

SETUP = os.environ.get('PAGINA_SETUP_EXE')
IDOK = 1
STARTUP_ERROR = 1619
UNKNOWN = 'アンセットアップ(アンインストール)フォルダが不明です．\r\nアンセットアップ(アンインストール)は続行できません．'
ENTRY = 'SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\CanaryTest'


def tree(folder):
    """Every file and folder under folder with the bytes of each file."""
    found = {}
    for base, dirs, files in os.walk(folder):
        for d in dirs:
            found[os.path.relpath(os.path.join(base, d), folder) + '/'] = None
        for f in files:
            path = os.path.join(base, f)
            with open(path, 'rb') as fh:
                found[os.path.relpath(path, folder)] = fh.read()
    return found


def record(title, folder, files=(), folders=(), entry=''):
    lines = ['[Title]', 'UnSetup=' + title, '[SetupFolder]', 'Folder=' + folder]
    if folders:
        lines += ['[DeleteFolder]'] + [f'Folder{n}={f}' for n, f in enumerate(folders, 1)]
    if files:
        lines += ['[DeleteFile]'] + [f'File{n}={f}' for n, f in enumerate(files, 1)]
    lines += ['[UnSetupOption]', 'CheckBox=DeleteAll']
    if entry:
        lines += ['[UnSetupRegistryKey]', 'Key=' + entry]
    return cp932(lines)


def short_name(s, parent, long_name):
    """The short name Wine's file system gives parent\\long_name ("dir /x"), or None."""
    out = subprocess.run(['wine', 'cmd', '/c', 'dir', '/x', parent], env=s.env, capture_output=True,
                         timeout=120).stdout.decode('utf-8', errors='replace')
    for line in out.splitlines():
        if line.rstrip().endswith(' ' + long_name) and '<DIR>' in line:
            words = line.split('<DIR>', 1)[1].split()
            if len(words) > len(long_name.split()):
                return words[0]
    return None


def start_uninstall(s, record_path, title):
    proc = s.start('C:\\windows\\UNVOSET.EXE', record_path, exit_code=True)
    s.wait_window(title_contains=title, cls='UiForm')
    s.wait_text(title, ['--text', 'アンセットアップ開始(&S)'], 'アンセットアップ開始(&S)')
    s.click(title, 'アンセットアップ開始(&S)')
    return proc


def refused(s, record_path, title, label):
    """Runs the uninstall of a record that must not be trusted: the stop box, after which the
    program ends by itself with the start-up error's exit code."""
    proc = start_uninstall(s, record_path, title)
    message = s.answer_box('致命的エラー', IDOK)
    s.check(message == UNKNOWN, f'{label}: the stop said {message!r}')
    code = s.wait_exit(proc, timeout=60, what=f'UNVOSET.EXE after the stop ({label})')
    s.check(code == STARTUP_ERROR, f'{label}: the uninstaller ended with {code} after the stop')


def completed(s, record_path, title, label):
    proc = start_uninstall(s, record_path, title)
    message = s.answer_box('完了', IDOK, timeout=120)
    s.check(message == 'アンセットアップを完了しました．', f'{label}: completion said {message!r}')
    s.check(s.wait_exit(proc, timeout=120, what=f'UNVOSET.EXE ({label})') == 0, f'{label}: the uninstaller failed')


def test():
    with pagina_e2e.WineSession('record_trust') as s:
        s.check(SETUP and os.path.isfile(SETUP), f'setup.exe missing: {SETUP}')
        drive_c = os.path.join(s.prefix, 'drive_c')
        canary = os.path.join(drive_c, 'Canary')
        elsewhere = os.path.join(drive_c, 'Elsewhere')
        program_files = os.path.join(drive_c, 'Program Files')
        pf_record = os.path.join(program_files, 'UNSETUP.INI')
        try:
            shutil.copy(SETUP, os.path.join(drive_c, 'windows', 'UNVOSET.EXE'))
            subprocess.run(['wine', 'reg', 'add', 'HKCU\\Software\\Wine\\X11 Driver', '/v', 'Managed', '/d', 'N', '/f'],
                           env=s.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
            put(os.path.join(canary, 'APP.EXE'), b'program')
            put(os.path.join(canary, 'Sub', 'BOOK.TXT'), b'book')
            put(os.path.join(canary, 'Sub', 'USER.DAT'), b'made by the program, in no list')
            put(os.path.join(canary, 'UNSETUP.INI'), record(
                'カナリア', 'C:\\Canary\\', files=['C:\\Canary\\APP.EXE', 'C:\\Canary\\Sub\\BOOK.TXT',
                                                  'C:\\Canary\\UNSETUP.INI'],
                folders=['C:\\Canary\\Sub\\'], entry=ENTRY))
            s.check(reg(s, 'add', 'HKLM\\' + ENTRY, '/v', 'DisplayName', '/d', 'CanaryTest', '/f').returncode == 0,
                    'reg add entry')
            put(os.path.join(program_files, 'Canary Maker', 'KEEP.TXT'), b'another program')
            canary_before = tree(canary)

            # A copy of the genuine record in another folder: it lists the same files and entry.
            put(os.path.join(elsewhere, 'UNSETUP.INI'), record(
                '他所', 'C:\\Canary\\', files=['C:\\Canary\\APP.EXE', 'C:\\Canary\\Sub\\BOOK.TXT'],
                folders=['C:\\Canary\\Sub\\'], entry=ENTRY))
            refused(s, 'C:\\Elsewhere\\UNSETUP.INI', '他所', 'elsewhere-refused')
            s.check(tree(canary) == canary_before, 'a record from another folder changed C:\\Canary')
            s.check(reg(s, 'query', 'HKLM\\' + ENTRY).returncode == 0, 'a record from another folder removed the entry')

            # The same record in C:\Program Files naming that folder by its short names.
            spellings = ['C:\\PROGRA~1\\']
            short = short_name(s, 'C:\\', 'Program Files')
            s.log(f'short name of C:\\Program Files here: {short}')
            if short and short.upper() != 'PROGRA~1':
                spellings.append('C:\\' + short + '\\')
            for spelling in spellings:
                put(pf_record, record('短い名前', spelling))
                before = tree(program_files)
                exists = subprocess.run(['wine', 'cmd', '/c', 'if', 'exist', spelling, 'echo', 'there'], env=s.env,
                                        capture_output=True, timeout=120).stdout.strip() == b'there'
                s.log(f'{spelling} names an existing folder: {exists}')
                if exists:
                    # The record does lie in the folder it names: the folder is protected.
                    completed(s, 'C:\\Program Files\\UNSETUP.INI', '短い名前', 'short-name ' + spelling)
                else:
                    refused(s, 'C:\\Program Files\\UNSETUP.INI', '短い名前', 'short-name-refused')
                s.check(tree(program_files) == before, f'a record naming {spelling} changed C:\\Program Files')

            # The genuine record still removes everything, its entry too.
            completed(s, 'C:\\Canary\\UNSETUP.INI', 'カナリア', 'genuine')
            s.check(not os.path.exists(canary), f'left in C:\\Canary: {tree(canary) if os.path.isdir(canary) else ""}')
            s.check(reg(s, 'query', 'HKLM\\' + ENTRY).returncode != 0, 'the Uninstall entry stayed')
        finally:
            shutil.rmtree(canary, ignore_errors=True)
            shutil.rmtree(elsewhere, ignore_errors=True)
            shutil.rmtree(os.path.join(program_files, 'Canary Maker'), ignore_errors=True)
            if os.path.exists(pf_record):
                os.remove(pf_record)
            reg(s, 'delete', 'HKLM\\' + ENTRY, '/f')


if __name__ == '__main__':
    pagina_e2e.run(test)
