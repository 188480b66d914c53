#!/usr/bin/python3
"""Prints, one per line as JSON, the arguments systemd starts for the
ExecStart= line of a service file: words split and unquoted as systemd
splits them (double or single quotes anywhere in a word, C escapes inside
and outside quotes), then "%%" read as "%" and "$$" as "$". Any other
specifier or variable is an error here: a unit Ostrel writes must have none.
Written from systemd.service(5) and systemd.syntax(7), apart from Ostrel's
own reading of the line, so that the two can disagree."""
import json
import sys

SIMPLE = {'a': '\a', 'b': '\b', 'f': '\f', 'n': '\n', 'r': '\r', 't': '\t', 'v': '\v',
          '\\': '\\', '"': '"', "'": "'", 's': ' '}


def unescape(text, i):
    """The character of the C escape at text[i] (a backslash) and the next index."""
    c = text[i + 1]
    if c in SIMPLE:
        return SIMPLE[c], i + 2
    if c == 'x':
        return chr(int(text[i + 2:i + 4], 16)), i + 4
    if c in '01234567':
        return chr(int(text[i + 1:i + 4], 8)), i + 4
    if c == 'u':
        return chr(int(text[i + 2:i + 6], 16)), i + 6
    raise ValueError('unknown escape \\' + c)


def split(value):
    words, i, n = [], 0, len(value)
    while True:
        while i < n and value[i] in ' \t':
            i += 1
        if i >= n:
            return words
        word = ''
        while i < n and value[i] not in ' \t':
            c = value[i]
            if c in '"\'':
                quote, i = c, i + 1
                while True:
                    if i >= n:
                        raise ValueError('unterminated quote')
                    if value[i] == quote:
                        i += 1
                        break
                    if value[i] == '\\':
                        ch, i = unescape(value, i)
                        word += ch
                    else:
                        word += value[i]
                        i += 1
            elif c == '\\':
                ch, i = unescape(value, i)
                word += ch
            else:
                word += c
                i += 1
        words.append(word)


def expand(word, mark):
    out, i = '', 0
    while i < len(word):
        if word[i] == mark:
            if word[i + 1:i + 2] != mark:
                raise ValueError('unescaped %s in %r' % (mark, word))
            i += 1
        out += word[i]
        i += 1
    return out


def exec_start(path):
    for line in open(path, encoding='utf-8'):
        if line.startswith('ExecStart='):
            value = line[len('ExecStart='):].rstrip('\n')
            # Specifiers are expanded in the unit's text; variables at the start.
            return [expand(expand(w, '%'), '$') for w in split(value)]
    raise ValueError('no ExecStart= line')


if __name__ == '__main__':
    for word in exec_start(sys.argv[1]):
        print(json.dumps(word))
