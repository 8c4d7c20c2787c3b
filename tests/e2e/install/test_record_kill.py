"""The real setup.exe killed at chosen moments of a re-install with a few hundred files: after every
kill the record on the disk is the complete earlier one or the complete new one, byte for byte,
and the real uninstaller copy started with it removes every file and folder it lists, and the
record's half-written new copy when the kill left one.

The moments come from a seeded generator (PAGINA_KILL_SEED, printed): some anywhere in the
copies, some the moment the new record file appears, the rest in and just after the recording
phase as an undisturbed reference run timed it from the appearance of the last copied file;
PAGINA_KILLS says how many (default 16). Where a kill lands still depends on the machine's speed:
the log says what each one found."""
import os
import random
import shutil
import subprocess
import tempfile
import time

import pagina_e2e
from pagina_e2e import cp932, put, reg

SETUP = os.environ.get('PAGINA_SETUP_EXE')
KILLS = int(os.environ.get('PAGINA_KILLS', '16'))
SEED = int(os.environ.get('PAGINA_KILL_SEED', '20261212'))
IDOK, IDYES, IDNO = 1, 6, 7
TITLE = 'キル試験'
APP = 'N:\\KillTest\\'
ENTRY = 'HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KillTest'
OLD_FILES = [f'A{n:03d}.TXT' for n in range(1, 201)]
NEW_FILES = OLD_FILES + [f'Data\\B{n:03d}.TXT' for n in range(1, 151)]


def script(files):
    return cp932(['[Title]', 'Setup=' + TITLE, 'UnSetupKey=KillTest',
                  '[Extend]', 'SetupSpeed=1',
                  '[DefaultFolder]', 'Folder=' + APP,
                  '[ProgramID]', 'ID=KILLTEST',
                  '[MakeFolder]', 'Folder1=(App)Data',
                  '[CopyFile]'] + [f'File{n}=(App){name}' for n, name in enumerate(files, 1)])


def read(path):
    try:
        with open(path, 'rb') as f:
            return f.read()
    except FileNotFoundError:
        return None


def listed(record_bytes):
    """The [DeleteFile] paths and [DeleteFolder] folders of a record, after a strict parse."""
    sections, current = {}, None
    for line in record_bytes.decode('cp932').split('\r\n')[:-1]:
        if line.startswith('[') and line.endswith(']'):
            current = sections.setdefault(line[1:-1], {})
        else:
            key, sep, value = line.partition('=')
            if current is None or not sep:
                raise ValueError(f'not a record line: {line!r}')
            current[key] = value
    if sections.get('SetupFolder', {}).get('Folder') != APP:
        raise ValueError('no setup folder')
    files = [v.split(',', 1)[0] for v in sections.get('DeleteFile', {}).values()]
    return files, list(sections.get('DeleteFolder', {}).values())


def host(target, windows_path):
    return os.path.join(target, *windows_path[len('N:\\'):].rstrip('\\').split('\\'))


def wait_for(condition, proc, timeout=180, pause=0.002):
    """Seconds until condition holds, polled closely while the program runs; None if it never did."""
    started = time.monotonic()
    while time.monotonic() - started < timeout and proc.poll() is None:
        if condition():
            return time.monotonic() - started
        time.sleep(pause)
    return None


def start_install(s):
    proc = s.start('M:\\SETUP.EXE')
    s.wait_window(title_contains=TITLE, cls='UiForm')
    s.wait_text(TITLE, ['--text', 'セットアップ開始(&S)'], 'セットアップ開始(&S)')
    s.click(TITLE, 'セットアップ開始(&S)')
    return proc


def windows_titled(s, titles):
    out = s.driver('list-windows', check=False)
    return [t for t in titles if any(line.split('\t')[2:3] == [t] for line in out.splitlines())]


def uninstall(s, label):
    """The uninstaller copy started as the program list starts it; a failure summary is declined."""
    proc = s.start('C:\\windows\\UNVOSET.EXE', APP + 'UNSETUP.INI', exit_code=True)
    s.wait_window(title_contains=TITLE, cls='UiForm')
    s.wait_text(TITLE, ['--text', 'アンセットアップ開始(&S)'], 'アンセットアップ開始(&S)')
    s.click(TITLE, 'アンセットアップ開始(&S)')
    deadline = time.monotonic() + 120
    failures = False
    while time.monotonic() < deadline:
        seen = windows_titled(s, ['警告', '完了'])
        if '警告' in seen:
            s.answer_box('警告', IDNO)
            failures = True
        elif '完了' in seen:
            s.answer_box('完了', IDOK)
            break
        time.sleep(0.2)
    else:
        s.fail(f'{label}: the uninstall did not complete')
    code = s.wait_exit(proc, timeout=120, what=f'UNVOSET.EXE ({label})')
    # 1603: completed with failures, which the warning announced.
    s.check(code == (1603 if failures else 0), f'{label}: the uninstaller ended with {code}')


def test():
    with pagina_e2e.WineSession('record_kill') as s:
        s.check(SETUP and os.path.isfile(SETUP), f'setup.exe missing: {SETUP}')
        disk = tempfile.mkdtemp(prefix='kill_disk_')
        target = tempfile.mkdtemp(prefix='kill_target_')
        saved = tempfile.mkdtemp(prefix='kill_saved_')
        app = os.path.join(target, 'KillTest')
        record = os.path.join(app, 'UNSETUP.INI')
        voset = os.path.join(s.prefix, 'drive_c', 'windows', 'VOSET98.INI')
        try:
            shutil.copy(SETUP, os.path.join(disk, 'SETUP.EXE'))
            for name in NEW_FILES:
                put(host(disk, 'N:\\' + name.replace('Data\\', '')), f'{name} '.encode() * 40)
            s.map_drive('m', disk)
            s.map_drive('n', target)
            subprocess.run(['wine', 'reg', 'add', 'HKCU\\Software\\Wine\\X11 Driver', '/v', 'Managed', '/d', 'N', '/f'],
                           env=s.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
            reg(s, 'delete', ENTRY, '/f')

            # The earlier install, undisturbed; its machine is what every kill starts from.
            put(os.path.join(disk, 'SETUP.INI'), script(OLD_FILES))
            proc = start_install(s)
            s.answer_box('フォルダ作成', IDYES)
            s.answer_box('完了', IDOK, timeout=180)
            s.check(s.wait_exit(proc, timeout=120, what='setup.exe (earlier install)') == 0, 'the earlier install failed')
            old = read(record)
            s.check(old is not None and listed(old)[0][-1] == APP + 'UNSETUP.INI', 'no earlier record')
            shutil.copytree(app, os.path.join(saved, 'app'))
            old_voset = read(voset)

            def restore():
                shutil.rmtree(app, ignore_errors=True)
                shutil.copytree(os.path.join(saved, 'app'), app)
                put(voset, old_voset)

            # The re-install, undisturbed: the new record, and when it replaced the earlier one after
            # the last file was copied (what follows the copies is the recording phase).
            last = host(target, APP + NEW_FILES[-1])
            put(os.path.join(disk, 'SETUP.INI'), script(NEW_FILES))
            proc = start_install(s)
            copied_at = wait_for(lambda: os.path.exists(last), proc)
            gap = wait_for(lambda: read(record) != old, proc)
            s.answer_box('完了', IDOK, timeout=180)
            s.check(s.wait_exit(proc, timeout=120, what='setup.exe (re-install)') == 0, 'the re-install failed')
            new = read(record)
            s.check(copied_at is not None and gap is not None and new != old,
                    'the re-install left the earlier record')
            # The earlier record's entries first (the record itself among them), then the new files.
            expected = [APP + f for f in OLD_FILES] + [APP + 'UNSETUP.INI'] + [APP + f for f in NEW_FILES[len(OLD_FILES):]]
            s.check(listed(new)[0] == expected, f'the new record lists {listed(new)[0][195:205]}...')
            s.log(f'last file copied {copied_at:.3f} s after the start button, record replaced {gap:.3f} s later')

            # A quarter of the kills fall anywhere in the copies, a quarter the moment the new record
            # file appears, the rest in and just after the recording phase, counted from the moment
            # the last file appears.
            rng = random.Random(SEED)
            moments = [('start', round(rng.uniform(0.0, copied_at), 3)) if n % 4 == 0 else
                       ('new record file', 0.0) if n % 4 == 1 else
                       ('last copy', round(rng.uniform(0.0, 2 * gap + 0.02), 3)) for n in range(KILLS)]
            s.log(f'seed {SEED}, {KILLS} kills (after the start button or the last copy, s): {moments}')
            outcomes = []
            for n, (anchor, moment) in enumerate(moments, 1):
                restore()
                proc = start_install(s)
                # No later than the undisturbed run got there (a setup that writes no new copy first).
                if anchor == 'last copy':
                    wait_for(lambda: os.path.exists(last), proc, timeout=copied_at + 30)
                elif anchor == 'new record file':
                    wait_for(lambda: os.path.exists(record + '.new'), proc, timeout=copied_at + gap + 30, pause=0)
                time.sleep(moment)
                proc.kill()
                proc.wait(timeout=60)
                s.wait_gone(title_contains=TITLE, timeout=60)
                on_disk = read(record)
                which = 'old' if on_disk == old else 'new' if on_disk == new else None
                leftovers = sorted(f for f in os.listdir(app) if f.upper().startswith('UNSETUP.INI') and f != 'UNSETUP.INI')
                outcomes.append((moment, which, leftovers))
                s.log(f'kill {n} {moment} s after the {anchor}: record {which or "BROKEN"}, beside it {leftovers}')
                s.check(on_disk is not None, f'kill {n} ({anchor} + {moment} s) left no record at all')
                s.check(which is not None, f'kill {n} ({anchor} + {moment} s) left a record that is neither: {on_disk[:200]!r}')
                files, folders = listed(on_disk)
                uninstall(s, f'kill {n}')
                # A listed folder stays only for files the record does not list (copied before the kill).
                still = [p for p in files if os.path.exists(host(target, p))]
                still += [p for p in folders if os.path.isdir(host(target, p)) and not os.listdir(host(target, p))]
                s.check(not still, f'kill {n}: the uninstall left listed entries {still[:5]}')
                s.check(not os.path.exists(record + '.new'), f'kill {n}: the half-written record stayed')
                s.check(reg(s, 'query', ENTRY).returncode != 0, f'kill {n}: the Uninstall entry stayed')
            s.log(f'{len(outcomes)} kills: {sum(o[1] == "old" for o in outcomes)} left the earlier record, '
                  f'{sum(o[1] == "new" for o in outcomes)} the new one, '
                  f'{sum(bool(o[2]) for o in outcomes)} a half-written copy beside it')
        finally:
            shutil.rmtree(disk, ignore_errors=True)
            shutil.rmtree(target, ignore_errors=True)
            shutil.rmtree(saved, ignore_errors=True)
            reg(s, 'delete', ENTRY, '/f')


if __name__ == '__main__':
    pagina_e2e.run(test)
