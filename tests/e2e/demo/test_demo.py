"""The demo's unattended path: the two-disk sample medium installed by setup.exe (read-me page,
settings page, folder question, disk change, association question, completion), the viewer the
install starts showing the sample book and turning pages, and the uninstall through the Uninstall
entry. Checks the machine after the install (files byte for byte, shortcuts read back from the
.lnk files, association keys, registry values, the profile entries, the record UNSETUP.INI and
VOSET98.INI) and after the uninstall (only the documented leftovers remain).

With --wow64 the same 32-bit programs run in a 64-bit Windows, and the medium also installs one
shared file into the system folder: the test checks that the files land in the folders a 32-bit
program gets (Program Files (x86), the 32-bit system folder), the Uninstall entry and the shared
count in the 32-bit registry view, and that the uninstall through the registered UninstallString
removes them."""
import json
import os
import shutil
import subprocess
import sys

import demo
import pagina_e2e

WOW64 = '--wow64' in sys.argv[1:]
SHARED_NAME = 'PAGSHARE.DAT'
SHARED_DATA = b'Pagina shared data\r\n'
# The shared file as the 32-bit program names it, and the folders it may land in on the host.
SHARED_PATH = 'C:\\windows\\system32\\' + SHARED_NAME
SHARED_KEY = 'SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs'

SETUP = os.environ.get('PAGINA_SETUP_EXE')
VIEWER = os.environ.get('PAGINA_VIEWER_EXE')
PROBE = os.environ.get('PAGINA_WINDOW_PROBE')
APP = demo.APP
VIEWER_DIR = os.path.dirname(VIEWER) if VIEWER else ''
HELP = os.path.join(VIEWER_DIR, 'help.htm')  # CP932, as the viewer build leaves it


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def make_medium(s):
    out = os.path.join(s.build_dir, 'tests', 'e2e', 'demo', 'medium')
    result = subprocess.run([os.path.join(s.source_dir, 'samples', 'make-medium'), '--setup', SETUP, '--viewer', VIEWER,
                             '--help', HELP, '--out', out],
                            capture_output=True, timeout=600)
    s.check(result.returncode == 0, f'make-medium failed: {result.stderr.decode(errors="replace")}')
    return out


def add_shared_file(s, medium):
    """A copy of the medium whose script also installs a shared file into the system folder (from
    disk 2, where the entries after the disk change are read)."""
    out = medium + '-wow64'
    if os.path.isdir(out):
        shutil.rmtree(out)
    shutil.copytree(medium, out)
    pagina_e2e.put(os.path.join(out, 'DISK2', SHARED_NAME), SHARED_DATA)
    for disk in ('DISK1', 'DISK2'):
        script = os.path.join(out, disk, 'SETUP.INI')
        if not os.path.isfile(script):
            continue
        with open(script, 'rb') as f:
            text = f.read()
        last = b'File33=(App)Book\\Bitmap\\bitmap002.bmp\r\n'
        s.check(last in text, f'{script} has no line {last!r}')
        with open(script, 'wb') as f:
            f.write(text.replace(last, last + b'File34=(Sys)' + SHARED_NAME.encode() + b',/S\r\n'))
    return out


def system_folders(s):
    """Host paths of the 64-bit and the 32-bit system folder of the prefix."""
    windows = os.path.join(s.prefix, 'drive_c', 'windows')
    return os.path.join(windows, 'system32'), os.path.join(windows, 'syswow64')


def shared_counts(s, view):
    """The shared counts in the 64-bit ('64') or the 32-bit ('32') registry view."""
    return demo.reg_values(s, 'HKLM\\' + SHARED_KEY, '/reg:' + view) or {}


def check_wow64_install(s):
    """Where the 32-bit install landed in the 64-bit Windows."""
    s.check(not os.path.exists(demo.host_path(s, 'C:\\Program Files\\Pagina\\')),
            'the 32-bit install went to the 64-bit program folder')
    native, wow = system_folders(s)
    s.check(os.path.isfile(os.path.join(wow, SHARED_NAME)), f'{SHARED_NAME} is not in the 32-bit system folder {wow}')
    s.check(not os.path.exists(os.path.join(native, SHARED_NAME)), f'{SHARED_NAME} went to the 64-bit system folder')
    with open(os.path.join(wow, SHARED_NAME), 'rb') as f:
        s.check(f.read() == SHARED_DATA, f'{SHARED_NAME} differs from its source')
    counts32 = {k.lower(): v for k, v in shared_counts(s, '32').items()}
    s.check(counts32.get(SHARED_PATH.lower()) == ('REG_DWORD', '0x1'),
            f'the 32-bit view has the shared counts {counts32!r}, expected {SHARED_PATH} = 1')
    s.check(SHARED_PATH.lower() not in {k.lower() for k in shared_counts(s, '64')},
            'the shared count went to the 64-bit view')
    s.check(demo.reg_values(s, demo.ENTRY, '/reg:32') is not None, 'the Uninstall entry is not in the 32-bit view')
    native_entry = demo.reg_values(s, demo.ENTRY, '/reg:64')
    s.check(native_entry is None, f'the Uninstall entry is in the 64-bit view: {native_entry!r}')
    s.log(f'WoW64: files in {demo.APP} (host {demo.host_path(s, demo.APP)}), {SHARED_NAME} in {wow}, '
          f'Uninstall entry {demo.ENTRY} and the shared count of {SHARED_PATH} in the 32-bit view only')


def check_wow64_leftovers(s):
    native, wow = system_folders(s)
    s.check(not os.path.exists(os.path.join(wow, SHARED_NAME)), f'{SHARED_NAME} stayed in {wow}')
    counts = {k.lower() for k in shared_counts(s, '32')}
    s.check(SHARED_PATH.lower() not in counts, f'the shared count of {SHARED_PATH} stayed')


def check_files(s, medium):
    disk1, disk2 = os.path.join(medium, 'DISK1'), os.path.join(medium, 'DISK2')
    # Installed file, the file it must equal byte for byte.
    sources = {'PaginaV1.exe': VIEWER, 'help.htm': HELP, 'toolbar.bmp': os.path.join(VIEWER_DIR, 'toolbar.bmp'),
               'PaginaV1.bmp': os.path.join(VIEWER_DIR, 'PaginaV1.bmp'),
               'README.TXT': os.path.join(disk1, 'README.TXT')}
    for n in range(1, 25):
        sources[f'Book\\sample{n:03d}.jpg'] = os.path.join(disk1 if n <= 12 else disk2, f'sample{n:03d}.jpg')
    sources['Book\\sample.pgd'] = os.path.join(disk1, 'sample.pgd')
    for name in demo.BITMAP_FILES:
        sources['Book\\Bitmap\\' + name] = os.path.join(disk2, name)
    for name, source in sources.items():
        path = demo.host_path(s, APP + name)
        s.check(os.path.isfile(path), f'{APP}{name} was not installed')
        s.check(read(path) == read(source), f'{APP}{name} differs from {source}')
    expected = {name.replace('\\', os.sep) for name in sources} | {'setup-info.ini', 'UNSETUP.INI'}
    app = demo.host_path(s, APP)
    present = {os.path.relpath(os.path.join(d, f), app) for d, _, files in os.walk(app) for f in files}
    s.check(present == expected, f'setup folder holds unexpected files {sorted(present - expected)} '
                                 f'or lacks {sorted(expected - present)}')
    s.check(not os.path.exists(os.path.join(app, 'AUTO.EXT')), 'the placeholder name AUTO.EXT was installed')
    s.check(read(os.path.join(app, 'setup-info.ini')).decode('cp932') ==
            '[Install]\r\nFolder=' + APP + '\r\nSampleBook=' + APP + 'Book\\sample.pgd\r\n',
            f'setup-info.ini reads {read(os.path.join(app, "setup-info.ini"))!r}')


def check_shortcuts(s):
    for kind, name, target, args in demo.SHORTCUTS:
        path = os.path.join(demo.user_folder(s, kind), *name.split('\\'))
        s.check(os.path.isfile(path), f'shortcut {kind}\\{name} missing')
        info = demo.lnk_info(path)
        s.check(info['rc'] == 0, f'lnkinfo cannot read {path}')
        s.check(info.get('Local path', '').lower() == target.lower(), f'{name} points to {info.get("Local path")!r}')
        s.check(info.get('Command line arguments', '') == args, f'{name} has arguments {info.get("Command line arguments")!r}')


def check_registry(s):
    a = demo.association(s)
    expected = {'.pgd': 'pgd_auto_file', 'pgd_auto_file': 'Pagina ブックデータ',
                'pgd_auto_file\\DefaultIcon': APP + 'PaginaV1.exe,0',
                'pgd_auto_file\\shell\\open\\command': '"' + APP + 'PaginaV1.exe" "%1"'}
    for key, value in expected.items():
        s.check(a[key] is not None and a[key].get('', (None, None))[1] == value, f'HKCR\\{key} holds {a[key]!r}, expected {value!r}')
    values = demo.reg_values(s, demo.USER_KEY)
    s.check(values == {'InstallFolder': ('REG_SZ', APP.rstrip('\\')), 'Version': ('REG_SZ', '1.1.3'),
                       'SamplePages': ('REG_DWORD', '0x18')}, f'{demo.USER_KEY} holds {values!r}')
    entry = demo.reg_values(s, demo.ENTRY)
    s.check(entry is not None and entry.get('DisplayName', (None, None))[1] == 'Pagina Viewer 1.1 (画像ブックビューア)',
            f'Uninstall entry: {entry!r}')
    command = demo.split_command(entry['UninstallString'][1])
    s.check([c.lower() for c in command] == ['c:\\windows\\unvoset.exe', (APP + 'UNSETUP.INI').lower()],
            f'UninstallString is {entry["UninstallString"][1]!r}')


def check_record(s):
    files = ['PaginaV1.exe', 'toolbar.bmp', 'PaginaV1.bmp', 'help.htm', 'README.TXT', 'Book\\sample.pgd'] + \
        [f'Book\\sample{n:03d}.jpg' for n in range(1, 25)] + ['Book\\Bitmap\\' + f for f in demo.BITMAP_FILES]
    files = [APP + f for f in files] + ([SHARED_PATH + ',/S'] if WOW64 else []) + [APP + 'UNSETUP.INI']
    shortcuts = [demo.user_windows_path(s, kind, name) for kind, name, _, _ in demo.SHORTCUTS]
    expected = [
        ('Information', [('Message1', 'Vornik Setup 98 UnSetup(UnInstall) Initialize File'),
                         ('Message2', '！！！　警告　！！！'),
                         ('Message3', 'このファイルをエディタなどで書き換えたり，削除しないでください．'),
                         ('Message4', '書き換えた場合，アンセットアップ動作の保証はできません．')]),
        ('Title', [('UnSetup', 'Pagina Viewer')]),
        ('SetupFolder', [('Folder', APP)]),
        ('DeleteFolder', [('Folder1', APP + 'Book\\'), ('Folder2', APP + 'Book\\Bitmap\\')]),
        ('DeleteFile', [(f'File{i}', f) for i, f in enumerate(files, 1)]),
        ('DeleteShortCut', [(f'File{i}', p) for i, p in enumerate(shortcuts, 1)]),
        ('DeleteRegistry', [('Key1', '(Cuser)Software\\Pagina')]),
        ('RestoreRelate', [('Key1', 'pgd,')]),
        ('UnSetupOption', [('CheckBox', '1,1,0,0')]),
        ('UnSetupRegistryKey', [('Key', 'SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\PaginaViewer')]),
        ('ProgramID', [('ID', 'PaginaViewer')]),
    ]
    record = demo.read_profile(demo.host_path(s, APP + 'UNSETUP.INI'))
    for (name, entries), (got_name, got) in zip(expected, record):
        s.check(name == got_name and [(k, v.lower()) for k, v in entries] == [(k, v.lower()) for k, v in got],
                f'record section [{got_name}] reads {got!r}, expected [{name}] {entries!r}')
    s.check(len(record) == len(expected), f'record has sections {[n for n, _ in record]}')
    s.check(demo.voset_sections(s) is not None and ('PaginaViewer', [('Folder', APP)]) in demo.voset_sections(s),
            f'VOSET98.INI reads {demo.voset_sections(s)!r}')
    s.check(os.path.isfile(os.path.join(s.prefix, 'drive_c', 'windows', 'UNVOSET.EXE')), 'no uninstaller copy UNVOSET.EXE')


def check_leftovers(s):
    """Only the documented leftovers stay: the uninstaller copy UNVOSET.EXE and the program registry
    profile VOSET98.INI (without the program's section). Everything else of the install is gone."""
    windows = os.path.join(s.prefix, 'drive_c', 'windows')
    app = demo.host_path(s, APP)
    s.check(not os.path.exists(app), f'{APP} stayed: {[f for _, _, f in os.walk(app)]}')
    programs = APP[:APP.rstrip('\\').rfind('\\') + 1]
    s.check(os.path.isdir(demo.host_path(s, programs)), f'the program folder {programs} went')
    for kind, name, _, _ in demo.SHORTCUTS:
        s.check(not os.path.exists(os.path.join(demo.user_folder(s, kind), *name.split('\\'))), f'shortcut {name} stayed')
    s.check(not os.path.exists(os.path.join(demo.user_folder(s, 'Programs'), 'Pagina Viewer')), 'the menu group stayed')
    s.check(os.path.isdir(demo.user_folder(s, 'Desktop')), 'the desktop folder went')
    for key, values in demo.association(s).items():
        s.check(values is None, f'HKCR\\{key} stayed: {values!r}')
    s.check(demo.reg_values(s, 'HKCU\\Software\\Pagina') is None, 'HKCU\\Software\\Pagina stayed')
    s.check(demo.reg_values(s, demo.ENTRY) is None, 'the Uninstall entry stayed')
    s.check(os.path.isfile(os.path.join(windows, 'UNVOSET.EXE')), 'the uninstaller copy UNVOSET.EXE went')
    sections = demo.voset_sections(s)
    s.check(sections is not None and all(name.lower() != 'paginaviewer' for name, _ in sections),
            f'VOSET98.INI reads {sections!r}')


def found(s):
    """What the install left, as a document that the dry run of the same medium is compared with
    (tests/tools/setupsim/compare_demo.py)."""
    app = demo.host_path(s, APP)
    files = {os.path.relpath(os.path.join(d, f), app).replace(os.sep, '\\'): os.path.getsize(os.path.join(d, f))
             for d, _, names in os.walk(app) for f in names}
    shortcuts = []
    for kind, name, _, _ in demo.SHORTCUTS:
        info = demo.lnk_info(os.path.join(demo.user_folder(s, kind), *name.split('\\')))
        shortcuts.append({'kind': kind, 'name': name, 'target': info.get('Local path', ''),
                          'arguments': info.get('Command line arguments', '')})
    record = demo.read_profile(demo.host_path(s, APP + 'UNSETUP.INI'))
    return {'app': APP, 'userFolders': {kind: demo.user_windows_path(s, kind, '') for kind in demo.USER_FOLDERS},
            'files': files, 'shortcuts': shortcuts, 'registry': {demo.USER_KEY: demo.reg_values(s, demo.USER_KEY)},
            'associations': {key: (v or {}).get('', [None, None])[1] for key, v in demo.association(s).items()},
            'uninstallEntry': demo.reg_values(s, demo.ENTRY), 'record': record,
            'programRegistry': [sec for sec in (demo.voset_sections(s) or []) if sec[0].lower() == 'paginaviewer']}


def found_after(s):
    """What of the install is still there after the uninstall."""
    windows = os.path.join(s.prefix, 'drive_c', 'windows')
    return {'app': os.path.exists(demo.host_path(s, APP)),
            'shortcuts': [name for kind, name, _, _ in demo.SHORTCUTS
                          if os.path.exists(os.path.join(demo.user_folder(s, kind), *name.split('\\')))],
            'associations': [key for key, v in demo.association(s).items() if v is not None],
            'registry': demo.reg_values(s, 'HKCU\\Software\\Pagina') is not None,
            'uninstallEntry': demo.reg_values(s, demo.ENTRY) is not None,
            'uninstaller': os.path.isfile(os.path.join(windows, 'UNVOSET.EXE')),
            'programRegistry': [sec for sec in (demo.voset_sections(s) or []) if sec[0].lower() == 'paginaviewer']}


def test():
    global APP
    if WOW64:
        demo.use_wow64()
        APP = demo.APP
    with pagina_e2e.WineSession('e2e_demo_wow64' if WOW64 else 'e2e_demo') as s:
        for what, path in (('setup.exe', SETUP), ('PaginaV1.exe', VIEWER), ('window_probe.exe', PROBE)):
            s.check(path and os.path.isfile(path), f'{what} missing: {path}')
        s.check((s.env['WINEARCH'] == 'win64') == WOW64, f'the prefix is {s.env["WINEARCH"]}')
        medium = make_medium(s)
        demo.prepare(s)
        if WOW64:
            medium = add_shared_file(s, medium)
            for folder in system_folders(s):
                if os.path.exists(os.path.join(folder, SHARED_NAME)):
                    os.remove(os.path.join(folder, SHARED_NAME))
            if SHARED_PATH.lower() in {k.lower() for k in shared_counts(s, '32')}:
                demo.wine(s, 'reg', 'delete', 'HKLM\\' + SHARED_KEY, '/v', SHARED_PATH, '/f', '/reg:32')
        demo.install(s, medium)
        check_files(s, medium)
        check_shortcuts(s)
        check_registry(s)
        check_record(s)
        if WOW64:
            check_wow64_install(s)
        document = {'medium': medium, 'installed': found(s)}
        faults = demo.view_book(s, PROBE)
        demo.uninstall(s, shared_question=WOW64)
        document['after'] = found_after(s)
        with open(os.path.join(s.artifacts, 'found.json'), 'w', encoding='utf-8') as f:
            json.dump(document, f, ensure_ascii=False, indent=1)
        check_leftovers(s)
        if WOW64:
            check_wow64_leftovers(s)
        s.check(not faults, 'the viewer: ' + '; '.join(faults))


if __name__ == '__main__':
    pagina_e2e.run(test)
