"""Message-box flags and answers, read from the programs' own constants: platform/sys/message_box.h.

kIdYes becomes IDYES, kYesNo MB_YESNO, kIconError MB_ICONERROR: the names the system uses.
"""
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..')
HEADER = os.path.join(ROOT, 'platform', 'sys', 'message_box.h')

_CONSTANT = re.compile(r'constexpr\s+(?:std::uint32_t|int)\s+k(\w+)\s*=\s*(\w+);')


def read_constants(path=HEADER):
    """{'IDYES': 6, 'MB_YESNO': 4, ...}; a value may name an earlier constant."""
    by_name = {}
    with open(path, encoding='utf-8') as header:
        for name, value in _CONSTANT.findall(header.read()):
            by_name[name] = int(value, 0) if value[0].isdigit() else by_name[value[1:]]
    return {(name.upper() if name.startswith('Id') else 'MB_' + name.upper()): value
            for name, value in by_name.items()}


globals().update(read_constants())
