"""The dry run of a medium against what an end-to-end test found on the real programs under Wine.

e2e_demo (the sample medium): the same files (with their sizes), shortcuts, registry values,
association, Uninstall entry, record and program registry entry, and after the uninstall the same
leftovers. e2e_components (found.json of kind "components"): the same questions and boxes in order,
files, profile entries, shared counts and leftovers.

    compare_demo.py <found.json of e2e_demo or e2e_components> <setupsim program>

The two machines differ in their user folders (the simulated one is a Japanese Windows of its
own; Wine has C:\\users\\<name>), so paths in those folders are compared by their place:
Desktop\\<name> and Programs\\<name>. Letter case is ignored where Windows ignores it.
"""
import json
import os
import re
import subprocess
import sys

PLACES = {'Desktop': 'Dsk', 'Programs': 'Sta'}
problems = []


def check(condition, message):
    if not condition:
        problems.append(message)


def dry_run(program, found):
    """The dry run of the medium found.json names, with its disks (DISK1, DISK2 unless it lists
    them) and the answers the test gave."""
    medium = found['medium']
    disks = [os.path.join(medium, d) for d in found.get('disks', ['DISK1', 'DISK2'])]
    command = [program, '--json', os.path.join(disks[0], 'SETUP.INI')]
    for disk in disks[1:]:
        command += ['--disk', disk]
    if found.get('answers'):
        command += ['--answers', ','.join(found['answers'])]
    result = subprocess.run(command, capture_output=True, timeout=600)
    if result.returncode not in (0, 1):
        sys.exit(f'setupsim ended with {result.returncode}: {result.stderr.decode(errors="replace")}')
    return json.loads(result.stdout.decode('utf-8'))


def placed(path, folders):
    """A path in one of the user folders as "Desktop\\name" or "Programs\\name"; others lower-cased."""
    for kind, folder in folders.items():
        if folder and path.lower().startswith(folder.lower()):
            return kind + '\\' + path[len(folder):]
    return path.lower()


def compare(found, sim):
    installed, after = found['installed'], found['after']
    app = sim['install']['setupFolder']
    check(app.lower() == installed['app'].lower(), f'setup folder {app!r} against {installed["app"]!r}')
    sim_folders = {kind: sim['folders'].get(token, '') for kind, token in PLACES.items()}

    # Files in the setup folder. The record names the shortcuts, whose paths differ between the
    # machines, so only its presence counts.
    sim_files = {f['path'][len(app):]: f['size'] for f in sim['install']['files'] if f['path'].lower().startswith(app.lower())}
    check(set(sim_files) == set(installed['files']),
          f'files: dry run only {sorted(set(sim_files) - set(installed["files"]))}, '
          f'Wine only {sorted(set(installed["files"]) - set(sim_files))}')
    for name, size in installed['files'].items():
        if name != 'UNSETUP.INI' and name in sim_files:
            check(sim_files[name] == size, f'{name}: {sim_files[name]} bytes in the dry run, {size} under Wine')

    sim_links = {placed(s['path'], sim_folders).lower(): s for s in sim['install']['shortcuts']}
    check(len(sim_links) == len(installed['shortcuts']), f'{len(sim_links)} shortcuts in the dry run, '
                                                         f'{len(installed["shortcuts"])} under Wine')
    for link in installed['shortcuts']:
        mine = sim_links.get((link['kind'] + '\\' + link['name']).lower())
        check(mine is not None, f'shortcut {link["kind"]}\\{link["name"]} missing from the dry run')
        if mine:
            check(mine['target'].lower() == link['target'].lower() and mine['arguments'] == link['arguments'],
                  f'shortcut {link["name"]}: {mine["target"]} {mine["arguments"]} against {link["target"]} {link["arguments"]}')

    for key, values in installed['registry'].items():
        shown = key.replace('HKCU\\', 'HKEY_CURRENT_USER\\', 1).lower()
        mine = {v['name']: (v['type'], v['data']) for v in sim['install']['registry'] if v['key'].lower() == shown}
        wine = {name: (kind, str(int(data, 16)) if kind == 'REG_DWORD' else data) for name, (kind, data) in values.items()}
        check(mine == wine, f'{key}: {mine!r} in the dry run, {wine!r} under Wine')

    associations = sim['install']['associations']
    check(len(associations) == 1, f'associations in the dry run: {associations!r}')
    if associations:
        a = associations[0]
        ext, kind = '.' + a['extension'], a['fileType']
        mine = {ext: kind, kind: a['description'], kind + '\\DefaultIcon': a['icon']}
        for verb, command in a['commands']:
            mine[kind + '\\shell\\' + verb + '\\command'] = command
        check(mine == installed['associations'], f'association {mine!r} against {installed["associations"]!r}')

    entry = {v['name']: v['data'] for v in (sim['install']['uninstallEntry'] or {}).get('values', [])}
    # reg.exe shows a DWORD in hexadecimal, the dry run in decimal.
    wine_entry = {name: str(int(data, 16)) if kind == 'REG_DWORD' else data
                  for name, (kind, data) in (installed['uninstallEntry'] or {}).items()}
    check({k: v.lower() for k, v in entry.items()} == {k: v.lower() for k, v in wine_entry.items()},
          f'Uninstall entry {entry!r} against {wine_entry!r}')

    record = [(s['name'], [(k, placed(v, sim_folders)) for k, v in s['entries']]) for s in sim['install']['record']['sections']]
    wine_record = [(name, [(k, placed(v, installed['userFolders'])) for k, v in entries]) for name, entries in installed['record']]
    check(record == wine_record, f'record:\n  dry run {record!r}\n  Wine    {wine_record!r}')

    program = sim['install']['programRegistry']
    mine = [[program['section'], [[k, v.lower()] for k, v in program['entries']]]] if program else []
    wine = [[name, [[k, v.lower()] for k, v in entries]] for name, entries in installed['programRegistry']]
    check(mine == wine, f'program registry {mine!r} against {wine!r}')

    # After the uninstall: under Wine only the uninstaller copy (and the profile without the
    # program's section); the dry run must find the same and call it expected.
    check(not after['app'] and not after['shortcuts'] and not after['associations'] and not after['registry']
          and not after['uninstallEntry'] and after['uninstaller'] and not after['programRegistry'],
          f'under Wine after the uninstall: {after!r}')
    left = sim['uninstall']['leftovers']
    check(sim['uninstall']['ran'] and sim['uninstall']['completed'], 'the dry run\'s uninstall did not complete')
    check(all(l['expected'] for l in left), f'unexpected leftovers in the dry run: {left!r}')
    names = sorted(l['path'].rsplit('\\', 1)[-1].upper() for l in left)
    check(names == ['UNVOSET.EXE', 'VOSET98.INI'], f'the dry run left {names}')


def compare_components(found, sim):
    """e2e_components: every question and box in order with its text, the files with their names
    and sizes, the profile entries, the shared counts and what was left after the uninstall."""
    # The machines spell the system and the Windows folder differently (C:\WINDOWS\SYSTEM32\
    # and C:\windows\system32\): in the texts both become <Sys>\ and <Win>\.
    def asked(questions, folders):
        def plain(text):
            text = text.replace('\r\n', '\r')
            for token, folder in folders:
                text = re.sub(re.escape(folder), lambda _: token, text, flags=re.IGNORECASE)
            return text
        return [(q['run'], q['caption'], plain(q['text']), q['answer']) for q in questions]
    mine = asked(sim['questions'], [('<Sys>\\', sim['folders']['Sys']), ('<Win>\\', sim['folders']['Win'])])
    wine = asked(found['questions'], [('<Sys>\\', 'C:\\windows\\system32\\'), ('<Win>\\', 'C:\\windows\\')])
    check(mine == wine, 'questions and boxes:\n  dry run ' + '\n          '.join(map(repr, mine)) +
          '\n  Wine    ' + '\n          '.join(map(repr, wine)))

    install, uninstall = sim['install'], sim['uninstall']
    files = {f['path'].lower(): f['size'] for f in install['files']}
    wine_files = {path.lower(): size for path, size in found['files'].items()}
    check(files == wine_files, f'files: dry run only {sorted(set(files.items()) - set(wine_files.items()))}, '
                               f'Wine only {sorted(set(wine_files.items()) - set(files.items()))}')

    entries = [[p['section'], p['key'], p['value']] for p in install['profileEntries']]
    check(entries == found['profileEntries'], f'profile entries {entries!r} against {found["profileEntries"]!r}')
    counts = {c['path'].lower(): c['count'] for c in install['sharedCounts']}
    wine_counts = {name.lower(): int(data, 16) for name, (kind, data) in found['sharedCounts'].items()}
    check(counts == wine_counts, f'shared counts {counts!r} against {wine_counts!r}')

    check(uninstall['ran'] and uninstall['completed'] and not uninstall['failed'],
          f'the dry run\'s uninstall: {uninstall!r}')
    left = {l['path'].lower(): l for l in uninstall['leftovers']}
    wine_left = {path.lower() for path in found['leftovers']}
    check(set(left) == wine_left, f'left after the uninstall: dry run {sorted(left)}, Wine {sorted(wine_left)}')
    # The folder above the setup folder is the one leftover the author can act on, and the dry run
    # says how; the rest stays by design.
    parent = found['app'][:found['app'].rstrip('\\').rfind('\\') + 1].lower()
    for path, l in left.items():
        if path == parent:
            check(not l['expected'] and '[MakeFolder]' in l['reason'], f'{path}: {l!r}')
        else:
            check(l['expected'], f'{path} is called unexpected: {l["reason"]}')


def main():
    if not os.path.isfile(sys.argv[2]):
        sys.exit(f'{sys.argv[2]} is missing: build the native setupsim (cmake --build build/native --target setupsim) '
                 'or name another with -DPAGINA_SETUPSIM=')
    with open(sys.argv[1], encoding='utf-8') as f:
        found = json.load(f)
    sim = dry_run(sys.argv[2], found)
    if found.get('kind') == 'components':
        compare_components(found, sim)
    else:
        compare(found, sim)
    for p in problems:
        print('MISMATCH: ' + p)
    print(f'the dry run and the real programs agree ({sys.argv[1]})' if not problems else f'{len(problems)} mismatches')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
