"""The real setup.exe without a user. The two-disk sample medium, copied into one folder, installed
with /VERYSILENT /DIR=... /LOG=...: no window at any moment, exit code 0, a log of every status
text; the same install clicked through the windows leaves the same record, registry, shortcuts and
files. The Uninstall entry's QuietUninstallString removes it all without a window, keeping the
shared file. A missing source file ends with "success with failures" and the log holds the failure
entry as the details window shows it. An unknown switch, a missing script and a restart each have
their exit code."""
import os
import shutil
import subprocess
import tempfile
import time

import demo
import pagina_e2e
from message_box import IDOK, IDYES
from pagina_e2e import cp932, put

SETUP = os.environ.get('PAGINA_SETUP_EXE')
VIEWER = os.environ.get('PAGINA_VIEWER_EXE')
HELP = os.path.join(os.path.dirname(VIEWER), 'help.htm') if VIEWER else ''
APP = 'C:\\Program Files\\テスト\\'
LOG = 'C:\\install.log'
SHARED_NAME = 'PAGSHARE.DAT'
SHARED = 'C:\\windows\\system32\\' + SHARED_NAME
TITLE = 'Pagina Viewer セットアップ'
# What the viewer that an interactive install starts writes for itself; a silent install starts nothing.
VIEWER_OWN = {'PaginaV1.ini'}
EXIT = {'success': 0, 'failures': 1603, 'startup': 1619, 'usage': 1639, 'restart': 3010}


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def one_folder(s, medium, missing=None):
    """The two disks copied into one folder (disk 2's files beside disk 1's), with a shared file
    added to the script; missing: a file left out."""
    out = tempfile.mkdtemp(prefix='unattended_medium_')
    for disk in ('DISK1', 'DISK2'):
        for name in os.listdir(os.path.join(medium, disk)):
            if not os.path.exists(os.path.join(out, name)):
                shutil.copy(os.path.join(medium, disk, name), os.path.join(out, name))
    put(os.path.join(out, SHARED_NAME), b'Pagina shared data\r\n')
    script = os.path.join(out, 'SETUP.INI')
    text = read(script)
    last = b'File33=(App)Book\\Bitmap\\bitmap002.bmp\r\n'
    s.check(last in text, f'the sample script has no line {last!r}')
    put(script, text.replace(last, last + b'File34=(Sys)' + SHARED_NAME.encode() + b',/S\r\n'))
    if missing:
        os.remove(os.path.join(out, missing))
    return out


def windows(s):
    """The visible top-level windows, one line each."""
    return set(line for line in s.driver('list-windows', check=False).splitlines() if line.strip())


def run_quietly(s, label, program, *args):
    """Starts a program and polls the visible windows until it ends; returns its exit code and the
    windows that appeared meanwhile."""
    before = windows(s)
    proc = s.start(program, *args, exit_code=True)
    appeared = set()
    polls = 0
    deadline = time.monotonic() + 300
    while proc.poll() is None and time.monotonic() < deadline:
        appeared |= windows(s) - before
        polls += 1
    code = s.wait_exit(proc, timeout=30, what=label)
    s.log(f'{label}: exit code {code}, {polls} looks at the screen, windows that appeared: {sorted(appeared)}')
    return code, appeared


def state(s):
    """What an install leaves: the setup folder's files with their bytes, the shortcuts with their
    targets, the registry values and the program registry profile."""
    app = demo.host_path(s, APP)
    files = {}
    for base, _, names in os.walk(app):
        for name in names:
            if name not in VIEWER_OWN:
                files[os.path.relpath(os.path.join(base, name), app)] = read(os.path.join(base, name))
    links = {}
    for kind, name, _, _ in demo.shortcuts(APP):
        path = os.path.join(demo.user_folder(s, kind), *name.split('\\'))
        info = demo.lnk_info(path) if os.path.isfile(path) else {}
        links[name] = (info.get('Local path'), info.get('Command line arguments'))
    entry = demo.reg_values(s, demo.ENTRY) or {}
    return {'files': files, 'links': links, 'entry': entry, 'user': demo.reg_values(s, demo.USER_KEY),
            'association': demo.association(s), 'voset': demo.voset_sections(s),
            'shared': os.path.isfile(demo.host_path(s, SHARED))}


def clean(s):
    demo.prepare(s)
    app = demo.host_path(s, APP)
    if os.path.exists(app):
        shutil.rmtree(app)
    for path in (LOG, 'C:\\uninstall.log', SHARED):
        if os.path.exists(demo.host_path(s, path)):
            os.remove(demo.host_path(s, path))
    demo.wine(s, 'reg', 'delete', 'HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs', '/v', SHARED, '/f')


def log_text(s, path):
    host = demo.host_path(s, path)
    s.check(os.path.isfile(host), f'no log {path}')
    return read(host).decode('cp932')


def silent_install(s, folder):
    s.map_drive('d', folder)
    code, appeared = run_quietly(s, 'setup.exe /VERYSILENT', 'D:\\SETUP.EXE', '/VERYSILENT', '/DIR=' + APP.rstrip('\\'),
                                 '/LOG=' + LOG)
    s.check(not appeared, f'the silent install showed windows: {sorted(appeared)}')
    return code


def interactive_install(s, folder, failures=False):
    """The same choices through the windows: the folder typed into the settings page. With
    failures, the details are asked for, and their text is returned."""
    s.map_drive('d', folder)
    proc = s.start('D:\\SETUP.EXE', exit_code=True)
    s.wait_window(title_contains=TITLE, cls='UiForm', timeout=120)
    s.wait_text(TITLE, ['--text', 'セットアップ続行(&C)'], 'セットアップ続行(&C)', timeout=60)
    s.click(TITLE, 'セットアップ続行(&C)')
    s.wait_text(TITLE, ['--text', 'セットアップ開始(&S)'], 'セットアップ開始(&S)')
    s.driver('set-text', '--window', TITLE, '--control-id', '101', '--value', APP)
    s.click(TITLE, 'セットアップ開始(&S)')
    s.answer_box('フォルダ作成', IDYES, timeout=120)
    s.answer_box('ディスク交換', IDOK, timeout=180)
    s.answer_box('関連付けの確認', IDYES, timeout=180)
    details = None
    if failures:
        s.answer_box('警告', IDYES, timeout=180)
        s.wait_text(TITLE, ['--text', '続行(&C)'], '続行(&C)', timeout=60)
        # The read-me memo that shows the details is one of the window's edit controls.
        texts = [s.get_text(TITLE, '--class', 'Edit', '--index', str(i)) for i in range(2)]
        details = next((t for t in texts if t.startswith('<')), repr(texts))
        s.screenshot('failure-details')
        s.click(TITLE, '続行(&C)')
    s.answer_box('完了', IDOK, timeout=120)
    code = s.wait_exit(proc, timeout=120, what='setup.exe')
    expected = EXIT['failures'] if failures else EXIT['success']
    s.check(code == expected, f'the interactive install ended with {code}, expected {expected}')
    # The viewer the install starts is ended before it writes anything more.
    s.driver('wait-window', '--title-contains', 'Pagina Viewer', '--class', 'UiForm', '--timeout', '60', timeout=120,
             check=False)
    s.driver('end-process', '--title-contains', 'Pagina Viewer', '--hidden', check=False)
    return details


def quiet_uninstall(s):
    entry = demo.reg_values(s, demo.ENTRY) or {}
    quiet = entry.get('QuietUninstallString', ('', ''))[1]
    plain = entry.get('UninstallString', ('', ''))[1]
    s.check(quiet == plain + ' /VERYSILENT', f'QuietUninstallString {quiet!r} beside UninstallString {plain!r}')
    parts = demo.split_command(quiet)
    code, appeared = run_quietly(s, 'QuietUninstallString', *parts, '/LOG=C:\\uninstall.log')
    s.check(code == EXIT['success'], f'the quiet uninstall ended with {code}')
    s.check(not appeared, f'the quiet uninstall showed windows: {sorted(appeared)}')
    left = state(s)
    s.check(not left['files'] and not os.path.exists(demo.host_path(s, APP)), f'files left: {sorted(left["files"])}')
    s.check(all(target is None for target, _ in left['links'].values()), f'shortcuts left: {left["links"]}')
    s.check(not left['entry'] and left['user'] is None, f'registry left: {left["entry"]} {left["user"]}')
    s.check(left['shared'], 'the shared file went, though the question is answered "keep"')
    log = log_text(s, 'C:\\uninstall.log')
    s.check('質問: [ファイル削除の確認] ' in log and '答え: いいえ（共有ファイルは残します）\r\n' in log,
            f'the uninstall log does not show the kept shared file:\n{log}')
    s.check('結果: 完了しました\r\n終了コード: 0\r\n' in log, f'the uninstall log ends {log[-80:]!r}')


def small_medium(s, lines):
    out = tempfile.mkdtemp(prefix='unattended_small_')
    shutil.copy(SETUP, os.path.join(out, 'SETUP.EXE'))
    if lines is not None:
        put(os.path.join(out, 'SETUP.INI'), cp932(lines))
    put(os.path.join(out, 'A.TXT'), b'a')
    return out


def test():
    with pagina_e2e.WineSession('unattended') as s:
        s.check(SETUP and os.path.isfile(SETUP), f'setup.exe missing: {SETUP}')
        medium = os.path.join(s.build_dir, 'tests', 'e2e', 'install', 'medium')
        result = subprocess.run([os.path.join(s.source_dir, 'samples', 'make-medium'), '--setup', SETUP, '--viewer', VIEWER,
                                 '--help', HELP, '--out', medium], capture_output=True, timeout=600)
        s.check(result.returncode == 0, f'make-medium failed: {result.stderr.decode(errors="replace")}')
        folders = []
        try:
            clean(s)
            folder = one_folder(s, medium)
            folders.append(folder)
            code = silent_install(s, folder)
            s.check(code == EXIT['success'], f'the silent install ended with {code}')
            silent = state(s)
            log = log_text(s, LOG)
            for status in ('セットアップを開始します．．．', 'ディスクの空き容量をチェックしています．．．',
                           'ファイルをコピーしています．．．\r\nCopying -> ' + APP + 'Book\\sample013.jpg',
                           'アンセットアップ情報を更新しています．しばらくお待ちください．．．', 'セットアップが完了しました．'):
                s.check('状況: ' + status + '\r\n' in log, f'the log lacks the status {status!r}')
            s.check(log.endswith('結果: 完了しました\r\n終了コード: 0\r\n'), f'the log ends {log[-80:]!r}')
            s.check('答え: OK（次のディスクのファイルがあります）' in log, 'the log lacks the disk answer')

            quiet_uninstall(s)

            clean(s)
            interactive_install(s, folder)
            clicked = state(s)
            for part in silent:
                s.check(silent[part] == clicked[part],
                        f'{part} differs between the silent and the interactive install:\n'
                        f'{silent[part]!r}\n{clicked[part]!r}')
            s.log(f'silent and interactive installs agree: {len(silent["files"])} files, '
                  f'{len(silent["links"])} shortcuts, {len(silent["entry"])} Apps values')
            quiet_uninstall(s)

            # A source file missing: the failure entry in the log as the details window shows it.
            clean(s)
            folder = one_folder(s, medium, missing='sample005.jpg')
            folders.append(folder)
            code = silent_install(s, folder)
            s.check(code == EXIT['failures'], f'a missing source ended with {code}')
            log = log_text(s, LOG)
            quiet_uninstall(s)
            clean(s)
            details = interactive_install(s, folder, failures=True)
            s.check(details.startswith('<File> D:\\sample005.jpg'), f'the details window shows {details!r}')
            s.check('失敗の詳細:\r\n' + details in log, f'the log lacks the details {details!r}:\n{log}')
            quiet_uninstall(s)

            # Exit codes without a run.
            clean(s)
            cases = [('usage', ['[Title]', 'Setup=T'], ['/VERYSILENT', '/BOGUS']),
                     ('startup', None, ['/VERYSILENT']),
                     ('restart', ['[Title]', 'Setup=T', 'UnSetup=T Setup Only.', '[DefaultFolder]', 'Folder=C:\\RestartTest',
                                  '[CopyFile]', 'File1=(App)A.TXT', '[ExecuteFile]', 'File=WINDOWS_REBOOT'],
                      ['/SILENT', '/NORESTART'])]
            for what, lines, args in cases:
                small = small_medium(s, lines)
                folders.append(small)
                s.map_drive('d', small)
                code, appeared = run_quietly(s, f'setup.exe ({what})', 'D:\\SETUP.EXE', *args, '/LOG=' + LOG)
                s.check(code == EXIT[what], f'{what}: exit code {code}, expected {EXIT[what]}')
                titles = {line.split('\t')[2] for line in appeared if line.count('\t') >= 2}
                if '/SILENT' in args:
                    # The background and the progress window, never the main window's pages.
                    s.check('進行状況' in titles and 'T' not in titles, f'{what}: /SILENT showed {sorted(titles)}')
                else:
                    s.check(not appeared, f'{what}: windows appeared: {sorted(appeared)}')
                log = log_text(s, LOG)
                s.check(log.endswith(f'終了コード: {code}\r\n'), f'{what}: the log ends {log[-60:]!r}')
            s.check(os.path.isfile(demo.host_path(s, 'C:\\RestartTest\\A.TXT')), 'the restart medium installed nothing')
            shutil.rmtree(demo.host_path(s, 'C:\\RestartTest'), ignore_errors=True)
        finally:
            for folder in folders:
                shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    pagina_e2e.run(test)
