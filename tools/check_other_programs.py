#!/usr/bin/python3
"""Checks the form of the About window's other-programs text.

The text panel is about 258 px wide, so the text is broken by hand into
short lines; the panel's word wrap should never have to step in.
Usage: check_other_programs.py [path]   (exit status 0 when the form holds)
"""
import re
import sys
from pathlib import Path

DEFAULT = Path(__file__).resolve().parent.parent / 'assets' / 'texts' / 'other_programs.txt'

LINES = 406
NOMINAL_CHARS = 16008
TOLERANCE = 0.05
SEPARATOR = '-' * 69
SEPARATORS = 18
SECTIONS = SEPARATORS - 1
SHORT, LONG = 30, 45
IN_RANGE_SHARE = 0.8    # more than this share of text lines must be SHORT..LONG long
OWN_HOST = 'qel.example.com'

SIZE_RE = re.compile(r'Размер архива: \d+(,\d+)? (Кб|Мб)')
VERSION_RE = re.compile(r'[Вв]ерсия:? \d+\.\d+')
HOST_RE = re.compile(r'(?i)\b(?:[a-z0-9-]+\.)+(?:com|net|org|ru|su|info|biz|ua|by)\b')


def utf16_units(s):
    # what QString::length() reports for the same text
    return len(s.encode('utf-16-le')) // 2


def check(path):
    errors = []
    raw = path.read_bytes()
    if raw.startswith(b'\xef\xbb\xbf'):
        errors.append('starts with a byte order mark')
    try:
        text = raw.decode('utf-8')
    except UnicodeDecodeError as e:
        return ['not valid UTF-8: %s' % e], {}

    crlf = text.count('\r\n')
    stray = text.replace('\r\n', '').count('\r') + text.replace('\r\n', '').count('\n')
    if stray:
        errors.append('%d CR or LF outside a CR LF pair' % stray)
    if not text.endswith('\r\n'):
        errors.append('does not end with CR LF')
    if crlf != LINES:
        errors.append('%d CR LF, expected %d' % (crlf, LINES))

    lines = text[:-2].split('\r\n') if text.endswith('\r\n') else text.split('\r\n')
    if len(lines) != LINES:
        errors.append('%d lines, expected %d' % (len(lines), LINES))

    chars = utf16_units(text)
    low, high = NOMINAL_CHARS * (1 - TOLERANCE), NOMINAL_CHARS * (1 + TOLERANCE)
    if not low <= chars <= high:
        errors.append('%d characters, outside %.0f..%.0f' % (chars, low, high))

    seps = [i for i, l in enumerate(lines) if l == SEPARATOR]
    if len(seps) != SEPARATORS:
        errors.append('%d separator lines, expected %d' % (len(seps), SEPARATORS))
    if not lines or lines[0] != SEPARATOR:
        errors.append('first line is not a separator')
    if not lines or lines[-1] != SEPARATOR:
        errors.append('last line is not a separator')
    for i, l in enumerate(lines):
        # a near-miss separator would silently merge two sections
        if l != SEPARATOR and l.strip() and set(l.strip()) <= set('-=_'):
            errors.append('line %d looks like a separator but is %r' % (i + 1, l))

    sections = [lines[a + 1:b] for a, b in zip(seps, seps[1:])]
    if len(sections) != SECTIONS:
        errors.append('%d sections, expected %d' % (len(sections), SECTIONS))
    for n, sec in enumerate(sections, 1):
        if not sec or sec[0] != '':
            errors.append('section %d does not start with an empty line' % n)
            continue
        if len(sec) < 2 or not sec[1].strip():
            errors.append('section %d has no name line' % n)
        body = '\n'.join(sec)
        if not SIZE_RE.search(body):
            errors.append('section %d gives no archive size' % n)
        if not VERSION_RE.search(body):
            errors.append('section %d gives no version' % n)
        if 'Для кого:' not in body:
            errors.append('section %d does not say for whom' % n)

    content = [l for l in lines if l.strip() and l != SEPARATOR]
    in_range = sum(SHORT <= len(l) <= LONG for l in content)
    too_long = [(i + 1, len(l)) for i, l in enumerate(lines) if l != SEPARATOR and len(l) > LONG]
    if too_long:
        errors.append('lines longer than %d: %s' % (LONG, too_long[:10]))
    if content and in_range <= IN_RANGE_SHARE * len(content):
        errors.append('only %d of %d text lines are %d..%d long' % (in_range, len(content), SHORT, LONG))

    for i, l in enumerate(lines):
        if '\t' in l:
            errors.append('tab on line %d' % (i + 1))
        if l != l.rstrip():
            errors.append('trailing blank on line %d' % (i + 1))
    lowered = text.lower()
    for marker in ('http', 'www.', 'ftp:', '@'):
        if marker in lowered:
            errors.append('link-like %r in the text' % marker)
    for m in HOST_RE.finditer(text):
        if m.group(0).lower() != OWN_HOST:
            errors.append('foreign host name %r' % m.group(0))

    stats = {
        'bytes': len(raw),
        'CR LF': crlf,
        'lines': len(lines),
        'characters (UTF-16 units)': chars,
        'deviation from %d' % NOMINAL_CHARS: '%+.2f %%' % ((chars - NOMINAL_CHARS) * 100.0 / NOMINAL_CHARS),
        'separator lines': len(seps),
        'sections': len(sections),
        'text lines': len(content),
        'text lines %d..%d long' % (SHORT, LONG): '%d (%.1f %%)' % (in_range, 100.0 * in_range / max(1, len(content))),
        'longest text line': max((len(l) for l in content), default=0),
        'empty lines': sum(1 for l in lines if not l.strip()),
    }
    return errors, stats


def main(argv):
    path = Path(argv[1]) if len(argv) > 1 else DEFAULT
    errors, stats = check(path)
    print(path)
    for k, v in stats.items():
        print('  %-32s %s' % (k, v))
    for e in errors:
        print('FAIL: ' + e)
    print('OK' if not errors else '%d problem(s)' % len(errors))
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
