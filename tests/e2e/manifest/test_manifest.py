"""The manifests embedded in the built programs, read with the system's resource functions under
Wine and checked as XML: setup.exe (and so UNVOSET.EXE, its copy) asks for administrator rights
and names the Windows versions from Vista to 10/11; PaginaV1.exe names the same versions and asks
for no level, so that Windows keeps redirecting the profile it writes beside itself. Both programs
still start with their manifest (a malformed one stops a start). And what Windows alone shows, pinned
in the built setup.exe: it expands compressed files without the LZ library (whose OpenFile holds
128 bytes of path), and fetches timeBeginPeriod from the multimedia library at run time."""
import os
import shutil
import subprocess
import tempfile
import xml.etree.ElementTree as ET

import pagina_e2e
from pagina_e2e import cp932, put

SETUP = os.environ.get('PAGINA_SETUP_EXE')
VIEWER = os.environ.get('PAGINA_VIEWER_EXE')
DUMP = os.environ.get('PAGINA_MANIFEST_DUMP')
ASM = '{urn:schemas-microsoft-com:asm.v1}'
ASM3 = '{urn:schemas-microsoft-com:asm.v3}'
COMPAT = '{urn:schemas-microsoft-com:compatibility.v1}'
SUPPORTED = {
    '{e2011457-1546-43c5-a5fe-008deee3d3f0}',  # Windows Vista
    '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}',  # Windows 7
    '{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}',  # Windows 8
    '{1f676c76-80e1-4239-95bb-83d0f6d0da78}',  # Windows 8.1
    '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}',  # Windows 10 and 11
}


def manifest(s, exe):
    result = subprocess.run(['wine', DUMP, s.windows_path(exe)], env=s.env, capture_output=True, timeout=120)
    s.check(result.returncode == 0, f'{exe}: {result.stderr.decode(errors="replace").strip()}')
    root = ET.fromstring(result.stdout)
    s.check(root.tag == ASM + 'assembly' and root.get('manifestVersion') == '1.0', f'{exe}: root {root.tag}')
    return root


def check_common(s, root, name):
    ids = {e.get('Id') for e in root.iter(COMPAT + 'supportedOS')}
    s.check(ids == SUPPORTED, f'{name}: supportedOS {sorted(ids)}')
    # Neither program declares itself DPI-aware or asks for the common controls 6.
    s.check(not any(e.tag.endswith('dpiAware') or e.tag.endswith('dpiAwareness') for e in root.iter()),
            f'{name}: declares DPI awareness')
    s.check(not any(e.get('name') == 'Microsoft.Windows.Common-Controls' for e in root.iter()),
            f'{name}: depends on the common controls')


def imports(s, exe):
    result = subprocess.run(['i686-w64-mingw32-objdump', '-p', exe], capture_output=True, timeout=120)
    s.check(result.returncode == 0, f'objdump: {result.stderr.decode(errors="replace").strip()}')
    return {line.split(':', 1)[1].strip().upper() for line in result.stdout.decode(errors='replace').splitlines()
            if line.strip().startswith('DLL Name:')}


def test():
    with pagina_e2e.WineSession('manifest') as s:
        for exe in (SETUP, VIEWER, DUMP):
            s.check(exe and os.path.isfile(exe), f'missing: {exe}')
        setup = manifest(s, SETUP)
        check_common(s, setup, 'setup.exe')
        levels = [e.get('level') for e in setup.iter(ASM3 + 'requestedExecutionLevel')]
        s.check(levels == ['requireAdministrator'], f'setup.exe: levels {levels}')
        viewer = manifest(s, VIEWER)
        check_common(s, viewer, 'PaginaV1.exe')
        s.check(not any(e.tag.endswith('requestedExecutionLevel') for e in viewer.iter()),
                'PaginaV1.exe asks for an execution level')

        dlls = imports(s, SETUP)
        s.check('LZ32.DLL' not in dlls and 'WINMM.DLL' not in dlls, f'setup.exe imports {sorted(dlls)}')
        with open(SETUP, 'rb') as f:
            binary = f.read()
        for name in (b'timeBeginPeriod\0', b'timeEndPeriod\0', 'winmm.dll\0'.encode('utf-16-le')):
            s.check(name in binary, f'setup.exe does not name {name!r} for its run-time look-up')

        # Both start with their manifest: their first window appears.
        disk = tempfile.mkdtemp(prefix='manifest_disk_')
        try:
            shutil.copy(SETUP, os.path.join(disk, 'SETUP.EXE'))
            put(os.path.join(disk, 'SETUP.INI'), cp932(['[Title]', 'Setup=マニフェスト確認']))
            s.start(os.path.join(disk, 'SETUP.EXE'))
            s.wait_window(title_contains='マニフェスト確認', cls='UiForm')
            s.start(VIEWER)
            s.wait_window(title_contains='Pagina Viewer')
            s.screenshot('both-started')
        finally:
            shutil.rmtree(disk, ignore_errors=True)


if __name__ == '__main__':
    pagina_e2e.run(test)
