"""setupsim --json is one valid JSON document that says what the tree says: a small two-disk
medium with a compressed file, a shortcut, a registry value left behind and an association.

    test_json.py [<emulator>] <setupsim program>

A Windows program (run through the emulator, Wine) gets the medium's paths as Windows paths.
"""
import json
import os
import subprocess
import sys
import tempfile

SCRIPT = '\r\n'.join([
    '[Title]', 'Setup=Sample 表示', '[DefaultFolder]', 'Folder=(Prg)\\Sample', '[ProgramID]', 'ID=SAMPLE01',
    '[CopyFile]', 'File1=(App)A.TXT', 'File2=(Dch)(App)B.TX_|B.TXT',
    '[ShortCut]', 'Make1=(App)A.TXT,/x', 'Name1=(Sta)Sample\\A',
    '[Registry]', 'Key1=(Cuser)Software\\Other', 'Name1=Path', 'Value1=(Str)(App)(Pdd)',
    '[Relate]', 'Name1=smp,サンプル', 'File1=open,(App)A.TXT,%1,0', '']).encode('cp932')


def szdd(text, last):
    """An SZDD file of literals only: a flag byte of eight literals before every eight bytes."""
    out = b'SZDD\x88\xf0\x27\x33A' + last + len(text).to_bytes(4, 'little')
    for i in range(0, len(text), 8):
        out += b'\xff' + text[i:i + 8]
    return out


def make_medium(d):
    """The two disks in folder d (disk 1 with a Japanese name); returns their folders."""
    disk1, disk2 = os.path.join(d, 'ディスク1'), os.path.join(d, 'DISK2')
    os.makedirs(disk1)
    os.makedirs(disk2)
    for folder, name, data in ((disk1, 'SETUP.INI', SCRIPT), (disk1, 'A.TXT', b'abc'),
                               (disk2, 'B.TX_', szdd(b'hello, disk two', b'T'))):
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)
    return disk1, disk2


def host_path(command, path):
    """A path as the program takes it: under Wine, drive Z: is the root of this computer."""
    return 'Z:' + os.path.abspath(path).replace('/', '\\') if command[-1].lower().endswith('.exe') else path


def run_setupsim(command, *arguments):
    return subprocess.run(command + list(arguments), capture_output=True, timeout=300)


def main():
    program = sys.argv[1:]
    problems = []

    def check(condition, message):
        if not condition:
            problems.append(message)

    with tempfile.TemporaryDirectory() as d:
        disk1, disk2 = make_medium(d)
        script, disk2 = host_path(program, os.path.join(disk1, 'SETUP.INI')), host_path(program, disk2)
        run = run_setupsim(program, '--json', script, '--disk', disk2)
        tree = run_setupsim(program, '--lang', 'en', script, '--disk', disk2)
    check(run.returncode == 1, f'status {run.returncode} (a value is left behind: 1 expected)')
    doc = json.loads(run.stdout.decode('utf-8'))
    # The tree is UTF-8 on Linux, CP932 (a Japanese console's) on Windows.
    text = tree.stdout.decode('cp932' if program[-1].lower().endswith('.exe') else 'utf-8')
    app = 'C:\\Program Files\\Sample\\'
    install, uninstall = doc['install'], doc['uninstall']
    check(doc['disks'][0].endswith('ディスク1'), f'disks {doc["disks"]!r}')
    check([q['caption'] for q in doc['questions']] == ['フォルダ作成', 'ディスク交換', '関連付けの確認', '完了', '完了'],
          f'questions {doc["questions"]!r}')
    files = {f['path']: f for f in install['files']}
    check(files.get(app + 'B.TXT', {}).get('size') == 15 and files[app + 'B.TXT']['expandedFrom'] == 'B.TX_'
          and files[app + 'B.TXT']['disk'] == 2, f'B.TXT {files.get(app + "B.TXT")!r}')
    check(files.get(app + 'A.TXT', {}).get('disk') == 1, f'A.TXT {files.get(app + "A.TXT")!r}')
    link = install['shortcuts'][0] if install['shortcuts'] else {}
    check(link.get('place') == '(Sta)\\Sample\\A.lnk' and link.get('target') == app + 'A.TXT'
          and link.get('arguments') == '/x', f'shortcut {link!r}')
    check(install['registry'] == [{'key': 'HKEY_CURRENT_USER\\Software\\Other', 'name': 'Path', 'type': 'REG_SZ',
                                   'data': app[:-1]}], f'registry {install["registry"]!r}')
    assoc = install['associations'][0] if install['associations'] else {}
    check(assoc.get('description') == 'サンプル' and assoc.get('commands') == [['open', f'"{app}A.TXT" %1']]
          and assoc.get('keptForRestore') is True and assoc.get('earlierType') == '', f'association {assoc!r}')
    sections = [s['name'] for s in install['record']['sections']]
    check(sections == ['Information', 'Title', 'SetupFolder', 'DeleteFile', 'DeleteShortCut', 'RestoreRelate',
                       'UnSetupRegistryKey', 'ProgramID'], f'record sections {sections!r}')
    check(install['programRegistry']['entries'] == [['Folder', app]], f'{install["programRegistry"]!r}')
    check(dict((v['name'], v['data']) for v in install['uninstallEntry']['values'])['DisplayName'] == 'Sample 表示',
          f'{install["uninstallEntry"]!r}')
    unexpected = [l['path'] for l in uninstall['leftovers'] if not l['expected']]
    check(unexpected == ['HKEY_CURRENT_USER\\Software\\Other : Path'], f'leftovers {uninstall["leftovers"]!r}')
    check(doc['clean'] is False, 'clean with a value left behind')
    # The tree names the same things.
    for needle in (app + 'B.TXT  15 bytes  expanded from B.TX_ (disk 2)', '(Sta)\\Sample\\A.lnk',
                   'UNEXPECTED  HKEY_CURRENT_USER\\Software\\Other : Path'):
        check(needle in text, f'the tree lacks {needle!r}')
    for p in problems:
        print('FAIL: ' + p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
