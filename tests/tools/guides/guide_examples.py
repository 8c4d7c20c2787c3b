"""Every example script of the setup script guides runs as written: each ```ini block, saved as a
Shift JIS script with the files it names on its disks, gives no finding in scriptcheck and installs
and uninstalls in setupsim with nothing unexpected left.

    guide_examples.py <scriptcheck> <setupsim> <guide.md>...

Compressed sources (names ending in "_") are made by Debian's mscompress, as an author makes them;
a .DLL or .OCX is a 32-bit PE library that exports DllRegisterServer and DllUnregisterServer.
Prints a table of the blocks and what each tool said.
"""
import json
import os
import re
import struct
import subprocess
import sys
import tempfile

ENV = {k: v for k, v in os.environ.items() if not k.startswith('LC_')}
ENV['LANG'] = 'C'


def blocks(guide):
    """(line number, text) of each ```ini block."""
    with open(guide, encoding='utf-8') as f:
        lines = f.read().split('\n')
    found, start = [], None
    for n, line in enumerate(lines, 1):
        if start is None and line.strip() == '```ini':
            start = n
        elif start is not None and line.strip() == '```':
            found.append((start, '\n'.join(lines[start:n - 1])))
            start = None
    return found


def pe_library(exports):
    """A 32-bit PE DLL whose export table names the given functions."""
    rva, raw = 0x1000, 0x200
    names = b''.join(e.encode() + b'\0' for e in exports)
    table_size = 40 + 4 * len(exports)
    edata = bytearray(table_size)
    struct.pack_into('<II', edata, 24, len(exports), 0)
    struct.pack_into('<I', edata, 32, rva + 40)
    offset = table_size
    for i, e in enumerate(exports):
        struct.pack_into('<I', edata, 40 + 4 * i, rva + offset)
        offset += len(e) + 1
    edata += names
    head = bytearray(raw)
    head[0:2] = b'MZ'
    struct.pack_into('<I', head, 0x3C, 0x40)
    head[0x40:0x44] = b'PE\0\0'
    struct.pack_into('<HHIIIHH', head, 0x44, 0x14C, 1, 0, 0, 0, 224, 0x2102)
    struct.pack_into('<H', head, 0x58, 0x10B)
    struct.pack_into('<III', head, 0x58 + 92, 16, rva, len(edata))
    section = 0x58 + 224
    head[section:section + 6] = b'.edata'
    struct.pack_into('<IIII', head, section + 8, len(edata), rva, len(edata), raw)
    return bytes(head) + bytes(edata)


def source_files(text):
    """{disk number: [file names]} of the files the script needs on its disks."""
    files, disk, section = {1: []}, 1, ''
    for line in text.split('\n'):
        line = line.strip()
        if line.startswith('['):
            section = line.strip('[]').lower()
            continue
        if '=' not in line or line.startswith(';'):
            continue
        key, value = (p.strip() for p in line.split('=', 1))
        if section == 'copyfile' and re.fullmatch(r'(?i)file\d+', key):
            if value.startswith('(Dch)'):
                disk += 1
                value = value[5:]
            path = value.split(',', 1)[0].split('|', 1)[0]
            name = re.sub(r'^(\([^)]*\))+', '', path).lstrip('\\').split('\\')[-1]
            files.setdefault(disk, []).append(name)
        elif section == 'readme' and key.lower() == 'file':
            files[1].append(value)
    return files


def make_file(folder, name):
    path = os.path.join(folder, name)
    if name.endswith('_'):
        # mscompress writes NAME.EXT_ beside NAME.EXT.
        with open(path[:-1], 'wb') as f:
            f.write(b'Sample text of ' + name.encode() + b'\r\n' * 20)
        subprocess.run(['mscompress', path[:-1]], check=True, capture_output=True, cwd=folder)
        os.remove(path[:-1])
        if not os.path.isfile(path):
            sys.exit(f'mscompress did not write {name}')
    elif name.upper().endswith(('.DLL', '.OCX')):
        with open(path, 'wb') as f:
            f.write(pe_library(['DllRegisterServer', 'DllUnregisterServer']))
    else:
        with open(path, 'wb') as f:
            f.write(b'Sample file ' + name.encode() + b'\r\n')


def run_block(checker, simulator, text, work):
    """(scriptcheck's verdict, setupsim's verdict, problems) of one block."""
    disks = []
    for disk, names in sorted(source_files(text).items()):
        folder = os.path.join(work, f'DISK{disk}')
        os.makedirs(folder)
        disks.append(folder)
        for name in names:
            make_file(folder, name)
    script = os.path.join(disks[0], 'SETUP.INI')
    with open(script, 'wb') as f:
        f.write(text.replace('\n', '\r\n').encode('cp932') + b'\r\n')
    disk_args = [a for d in disks[1:] for a in ('--disk', d)]
    problems = []

    check = subprocess.run([checker] + disk_args + [script], capture_output=True, env=ENV, timeout=300)
    said = check.stdout.decode('utf-8', 'replace').strip()
    if check.returncode != 0:
        problems.append(f'scriptcheck ended with {check.returncode}: {said} {check.stderr.decode(errors="replace")}')

    sim = subprocess.run([simulator, '--json'] + disk_args + [script], capture_output=True, env=ENV, timeout=600)
    if sim.returncode not in (0, 1):
        problems.append(f'setupsim ended with {sim.returncode}: {sim.stderr.decode(errors="replace")}')
        return 'exit %d' % check.returncode, 'refused', problems
    report = json.loads(sim.stdout.decode('utf-8'))
    install, uninstall = report['install'], report['uninstall']
    unexpected = [l['path'] + ' (' + l['reason'] + ')' for l in uninstall['leftovers'] if not l['expected']]
    if unexpected:
        problems.append('setupsim: UNEXPECTED ' + '; '.join(unexpected))
    if not install['completed'] or install['failed']:
        problems.append('setupsim: the install did not complete cleanly: ' + install['failureLog'] + install['startupError'])
    if uninstall['ran'] and (not uninstall['completed'] or uninstall['failed']):
        problems.append('setupsim: the uninstall did not complete cleanly: ' + uninstall['failureLog'])
    boxes = [q['caption'] for q in report['questions'] if q['caption'] == 'OCX/DLL登録エラー']
    if boxes:
        problems.append(f'setupsim: {len(boxes)} component error boxes')
    verdict = f'{len(report["questions"])} questions, {len(install["files"])} files, ' \
              f'{len(uninstall["leftovers"])} leftovers, all expected' if not problems else 'see below'
    return ('no findings' if check.returncode == 0 else 'exit %d' % check.returncode), verdict, problems


def main():
    checker, simulator, guides = sys.argv[1], sys.argv[2], sys.argv[3:]
    failures, rows = [], []
    with tempfile.TemporaryDirectory(prefix='guide-examples-') as scratch:
        for guide in guides:
            for line, text in blocks(guide):
                sections = ' '.join(re.findall(r'^\[([^\]]+)\]', text, re.M))
                work = os.path.join(scratch, f'{os.path.basename(guide)}-{line}')
                checked, simulated, problems = run_block(checker, simulator, text, work)
                rows.append((os.path.basename(guide), line, sections, checked, simulated))
                failures += [f'{os.path.basename(guide)} line {line} ({sections}): {p}' for p in problems]
    width = max(len(r[2]) for r in rows)
    print(f'{"guide":28} {"line":>4}  {"sections":{width}}  {"scriptcheck":12} setupsim')
    for guide, line, sections, checked, simulated in rows:
        print(f'{guide:28} {line:>4}  {sections:{width}}  {checked:12} {simulated}')
    for f in failures:
        print('FAIL: ' + f)
    if len(guides) and not rows:
        print('FAIL: no example blocks found')
        return 1
    print(f'{len(rows)} example blocks, {len(failures)} problems')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
