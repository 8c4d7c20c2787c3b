"""Component registration, compressed sources and profile files on the real programs: a two-disk
medium whose script installs a library that registers itself (flagged /S/R, into the system
folder), one without the registration exports (/R), a file named .DLL that is no library, two
sources compressed by Debian's mscompress under the names it writes (one with |name), a file from
disk 2 and profile entries in the Windows folder, into a setup folder below a folder of its own.
setup.exe installs it under Wine and the registered uninstaller removes it; every message box and
question is answered as it comes and written down with its text.

Writes found.json: the questions and boxes in order, the files the install made or changed (with
sizes), the profile entries and what was left after the uninstall. setupsim_matches_components
compares the dry run of the same medium with it."""
import json
import os
import re
import shutil
import subprocess
import time

import demo
import pagina_e2e
from message_box import IDOK, IDYES

SETUP = os.environ.get('PAGINA_SETUP_EXE')
REGISTER_DLL = os.environ.get('PAGINA_REGISTER_DLL')
PLAIN_DLL = os.environ.get('PAGINA_PLAIN_DLL')
SETUP_TITLE = 'Kumo Memo セットアップ'
UNSETUP_TITLE = 'Kumo Memo'
PROGRAM_ID = 'KUMOMEMO'
ENTRY = 'HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KumoMemo'
SHARED_KEY = 'HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs'
PARENT = 'C:\\Program Files\\Kumo\\'
APP = PARENT + 'KumoMemo\\'
SCRIPT = [
    '[Title]', 'Setup=' + SETUP_TITLE, 'UnSetup=' + UNSETUP_TITLE, 'UnSetupKey=KumoMemo',
    '[DefaultFolder]', 'Folder=(Prg)\\Kumo\\KumoMemo',
    '[ProgramID]', 'ID=' + PROGRAM_ID,
    '[CopyFile]',
    'File1=(App)MEMO.TXT',
    'File2=(App)HELP.HTM_|MANUAL.HTM',
    'File3=(App)README.TXT_',
    'File4=(Sys)KUMOREG.DLL,/S/R',
    'File5=(Sys)KUMOPLN.DLL,/R',
    'File6=(App)NOTES.DLL',
    'File7=(Dch)(App)DATA.DAT',
    '[IniFile]',
    'Data1=Options,Folder,(App),(Win)KUMOMEMO.INI',
    'Data2=Options,Size,10,(Win)KUMOMEMO.INI',
]
# The answers a person gives: the questions are answered Yes (the shared and the component file
# are deleted, so their unregistration runs), the disk question OK after the disk is changed.
ANSWERS = ['yes', 'yes', 'yes']
ANSWER_IDS = {'yes': IDYES, 'ok': IDOK}
# The installed files' contents, by the name they are installed under.
CONTENTS = {'MEMO.TXT': 'くものメモ\r\n'.encode('cp932'),
            'MANUAL.HTM': b'<html><body>' + b'Kumo Memo help. ' * 40 + b'</body></html>\r\n',
            'README.TXT': b'Read me first.\r\n' * 30,
            'NOTES.DLL': b'These notes are not a library.\r\n',
            'DATA.DAT': bytes(range(256)) * 8}


def make_medium(s):
    out = os.path.join(s.build_dir, 'tests', 'e2e', 'components', 'medium')
    if os.path.isdir(out):
        shutil.rmtree(out)
    disk1, disk2 = os.path.join(out, 'DISK1'), os.path.join(out, 'DISK2')
    os.makedirs(disk1)
    os.makedirs(disk2)
    shutil.copyfile(SETUP, os.path.join(disk1, 'SETUP.EXE'))
    pagina_e2e.put(os.path.join(disk1, 'SETUP.INI'), pagina_e2e.cp932(SCRIPT))
    pagina_e2e.put(os.path.join(disk1, 'MEMO.TXT'), CONTENTS['MEMO.TXT'])
    pagina_e2e.put(os.path.join(disk1, 'HELP.HTM'), CONTENTS['MANUAL.HTM'])
    pagina_e2e.put(os.path.join(disk1, 'README.TXT'), CONTENTS['README.TXT'])
    for name in ('HELP.HTM', 'README.TXT'):
        # Named as mscompress writes it: NAME.EXT_, with no stored last character.
        result = subprocess.run(['mscompress', name], cwd=disk1, capture_output=True, timeout=60)
        s.check(result.returncode == 0 and os.path.isfile(os.path.join(disk1, name + '_')),
                f'mscompress {name} failed: {result.stderr.decode(errors="replace")}')
        os.remove(os.path.join(disk1, name))
    shutil.copyfile(REGISTER_DLL, os.path.join(disk1, 'KUMOREG.DLL'))
    shutil.copyfile(PLAIN_DLL, os.path.join(disk1, 'KUMOPLN.DLL'))
    pagina_e2e.put(os.path.join(disk1, 'NOTES.DLL'), CONTENTS['NOTES.DLL'])
    pagina_e2e.put(os.path.join(disk2, 'DATA.DAT'), CONTENTS['DATA.DAT'])
    return out


def host_files(s):
    """{Windows path: size} of the files in the folders the medium installs into (the program
    folder's tree, the Windows and the system folder's own files)."""
    drive = os.path.join(s.prefix, 'drive_c')
    files = {}
    for top, recurse in (('Program Files', True), ('windows', False), (os.path.join('windows', 'system32'), False)):
        base = os.path.join(drive, top)
        for folder, dirs, names in os.walk(base):
            for name in names:
                path = os.path.join(folder, name)
                if os.path.isfile(path):
                    files['C:\\' + os.path.relpath(path, drive).replace(os.sep, '\\')] = os.path.getsize(path)
            if recurse:
                for d in dirs:
                    files['C:\\' + os.path.relpath(os.path.join(folder, d), drive).replace(os.sep, '\\') + '\\'] = -1
            else:
                dirs[:] = []
    return files


def prepare(s):
    """No traces of an earlier run: its files, Uninstall entry, shared counts and program entry;
    the uninstaller copy and the program registry profile go too, so that the install is seen to
    make them (as on the dry run's fresh machine)."""
    demo.prepare(s)
    for path in (PARENT, 'C:\\windows\\KUMOMEMO.INI', 'C:\\windows\\system32\\KUMOREG.DLL',
                 'C:\\windows\\system32\\KUMOPLN.DLL', 'C:\\windows\\UNVOSET.EXE', 'C:\\windows\\VOSET98.INI'):
        host = demo.host_path(s, path)
        if os.path.isdir(host):
            shutil.rmtree(host)
        elif os.path.exists(host):
            os.remove(host)
    if demo.reg_values(s, ENTRY) is not None:
        demo.wine(s, 'reg', 'delete', ENTRY, '/f')
    for name in list(demo.reg_values(s, SHARED_KEY) or {}):
        if name.lower().endswith(('\\kumoreg.dll', '\\kumopln.dll')):
            demo.wine(s, 'reg', 'delete', SHARED_KEY, '/v', name, '/f')


def logged_questions(log):
    """The texts of the "ファイル削除の確認" questions in a setup log (CP932, CR LF lines), in order."""
    if not log or not os.path.isfile(log):
        return []
    with open(log, 'rb') as f:
        text = f.read().decode('cp932', errors='replace')
    head = '質問: [ファイル削除の確認] '
    # A question's text runs until the next entry ("答え: ", "状況: ", ...).
    return [re.split(r'\r\n(?=[^\r\n:]{1,10}: )', part)[0].replace('\r\n', '\r') for part in text.split(head)[1:]]


def play(s, proc, run, questions, answers, disk2=None, log=None):
    """Answers every box and dialog of a run until the program ends, writing each down. The
    shared-file dialog draws its message itself, so its text is read from the run's log."""
    deadline = time.monotonic() + 600
    while proc.poll() is None:
        s.check(time.monotonic() < deadline, f'the {run} did not end within 600 s; seen {questions!r}')
        boxes = [line.split('\t') for line in s.driver('list-windows', '--class', '#32770', check=False).splitlines()]
        forms = [line.split('\t') for line in
                 s.driver('list-windows', '--class', 'UiForm', '--title', 'ファイル削除の確認', check=False).splitlines()]
        if boxes and len(boxes[0]) > 2:
            caption = boxes[0][2]
            s.screenshot(f'{run}-{len(questions) + 1}-box')
            if caption == 'ディスク交換':
                s.map_drive('d', disk2)
                answer = 'ok'
            elif caption in ('フォルダ作成', 'ファイル削除の確認'):
                answer = answers.pop(0)
            else:
                answer = 'ok'  # a box with an OK button only
            text = s.answer_box(caption, ANSWER_IDS[answer], timeout=30)
            questions.append({'run': run, 'caption': caption, 'text': text.replace('\r\n', '\r'), 'answer': answer})
            s.log(f'{run}: [{caption}] {text!r} -> {answer}')
        elif forms and len(forms[0]) > 2:
            s.screenshot(f'{run}-{len(questions) + 1}-shared-file-dialog')
            logged = len(logged_questions(log))
            answer = answers.pop(0)
            s.click('ファイル削除の確認', 'はい(&Y)')
            s.wait_gone(cls='UiForm', title_contains='ファイル削除の確認', timeout=30)
            waited = time.monotonic() + 30
            while len(logged_questions(log)) <= logged and time.monotonic() < waited:
                time.sleep(0.2)
            texts = logged_questions(log)
            s.check(len(texts) > logged, f'the shared-file question is not in the log {log}')
            # The dialog's own entry: the next question (a message box's) may be logged already.
            questions.append({'run': run, 'caption': 'ファイル削除の確認', 'text': texts[logged], 'answer': answer})
            s.log(f'{run}: shared-file dialog {texts[logged]!r} -> {answer}')
        else:
            time.sleep(0.3)
    return proc.wait()


def install(s, medium, questions, answers):
    disk1, disk2 = os.path.join(medium, 'DISK1'), os.path.join(medium, 'DISK2')
    s.map_drive('d', disk1)
    proc = s.start('D:\\SETUP.EXE', cwd=disk1)
    s.wait_window(title_contains=SETUP_TITLE, cls='UiForm', timeout=120)
    s.wait_text(SETUP_TITLE, ['--text', 'セットアップ開始(&S)'], 'セットアップ開始(&S)', timeout=60)
    folder = s.get_text(SETUP_TITLE, '--control-id', '101')
    s.check(folder == APP, f'the proposed setup folder is {folder!r}, expected {APP!r}')
    s.screenshot('settings-page')
    s.click(SETUP_TITLE, 'セットアップ開始(&S)')
    code = play(s, proc, 'install', questions, answers, disk2)
    s.check(code == 0, f'setup.exe ended with {code}')


def uninstall(s, questions, answers):
    values = demo.reg_values(s, ENTRY)
    s.check(values is not None and 'UninstallString' in values, f'no UninstallString under {ENTRY}: {values!r}')
    parts = demo.split_command(values['UninstallString'][1])
    log = os.path.join(s.artifacts, 'uninstall.log')
    proc = s.start(parts[0], *parts[1:], '/LOG=' + s.windows_path(log))
    s.driver('wait-window', '--title', UNSETUP_TITLE, '--class', 'UiForm', '--timeout', '120', timeout=180)
    s.wait_text(UNSETUP_TITLE, ['--text', 'アンセットアップ開始(&S)'], 'アンセットアップ開始(&S)', timeout=60)
    s.screenshot('uninstall-page')
    s.click(UNSETUP_TITLE, 'アンセットアップ開始(&S)')
    code = play(s, proc, 'uninstall', questions, answers, log=log)
    s.check(code == 0, f'the uninstaller ended with {code}')


def profile_entries(s):
    path = demo.host_path(s, 'C:\\windows\\KUMOMEMO.INI')
    if not os.path.isfile(path):
        return []
    return [[section, key, value] for section, entries in demo.read_profile(path) for key, value in entries]


def test():
    with pagina_e2e.WineSession('e2e_components') as s:
        for what, path in (('setup.exe', SETUP), ('KUMOREG.DLL', REGISTER_DLL), ('KUMOPLN.DLL', PLAIN_DLL)):
            s.check(path and os.path.isfile(path), f'{what} missing: {path}')
        medium = make_medium(s)
        prepare(s)
        before = host_files(s)
        questions, answers = [], list(ANSWERS)
        install(s, medium, questions, answers)
        installed = host_files(s)
        for name, data in CONTENTS.items():
            path = demo.host_path(s, APP + name)
            s.check(os.path.isfile(path), f'{APP}{name} was not installed')
            with open(path, 'rb') as f:
                s.check(f.read() == data, f'{APP}{name} differs from its source')
        made = {p: size for p, size in installed.items() if before.get(p) != size and size >= 0}
        entries = profile_entries(s)
        counts = {k: v for k, v in (demo.reg_values(s, SHARED_KEY) or {}).items() if 'kumo' in k.lower()}
        uninstall(s, questions, answers)
        after = host_files(s)
        left = sorted(p for p, size in after.items() if before.get(p) != size)
        document = {'kind': 'components', 'medium': medium, 'disks': ['DISK1', 'DISK2'], 'answers': ANSWERS,
                    'app': APP, 'questions': questions, 'files': made, 'profileEntries': entries,
                    'sharedCounts': counts, 'leftovers': left}
        with open(os.path.join(s.artifacts, 'found.json'), 'w', encoding='utf-8') as f:
            json.dump(document, f, ensure_ascii=False, indent=1)
        s.log('found: ' + json.dumps(document, ensure_ascii=False))
        # What the real programs did, by themselves: the files under their installed names, the
        # components unregistered and deleted, the folder above the setup folder left empty.
        s.check(not answers, f'answers not used: {answers}')
        s.check(any(q['caption'] == 'OCX/DLL登録エラー' for q in questions), f'no component box: {questions!r}')
        s.check(PARENT in left and APP not in left, f'left after the uninstall: {left}')


if __name__ == '__main__':
    pagina_e2e.run(test)
