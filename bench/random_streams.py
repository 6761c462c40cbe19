#!/usr/bin/env python3
"""Random server streams as runner scenarios, for comparing two builds of the screen
(bench/compare_screens.sh).

    random_streams.py DIR COUNT SEED

Each scenario sets the screen's settings and page size at random, connects, sends one
random stream in reads of random sizes and dumps the screen, its attribute words and the
cursor; `trace lines` also prints every line handed over.
"""
import os
import random
import sys

ESC = b"\x1b"
WORDS = [
    b"the", b"wolf", b"a", b"~", b"  ", b"(#12)",
    b"http://x.org/a", b"www.foo.com", b"mailto:a@b", b"ftp://h",
    b":)", b";)", b":D",
    b"\t", b"\x08", b"\x07", b"\x7f", b"\x80", b"\x9b", b"\xff\xff",
    b"\xc3\xa9", b"\xe6\x97\xa5", b"\xc3",
]
SGR_VALUES = [0, 1, 4, 5, 7, 30, 31, 32, 33, 34, 35, 36, 37, 39,
              40, 41, 42, 43, 44, 45, 46, 47, 49]
CSI_FINALS = b"ABCDHfJKrcnsu"
ESC_FINALS = b"ABCDHJKZNO["
TEXT = b"abcdefghij KLMNOP.,!?0123456789"
READ_SIZES = [1, 3, 17, 100, 2047, 4000]


def quote(data):
    """The bytes as a scenario STRING body."""
    out = []
    for b in data:
        if b == 0x5C:
            out.append("\\\\")
        elif b == 0x22:
            out.append('\\"')
        elif 32 <= b < 127:
            out.append(chr(b))
        else:
            out.append("\\x%02x" % b)
    return "".join(out)


def colour_change(rng):
    values = [rng.choice(SGR_VALUES + [rng.randint(0, 120)]) for _ in range(rng.randint(0, 4))]
    if rng.random() < 0.15:
        values += [rng.choice([38, 48]), 5, rng.randint(0, 300)]
    if rng.random() < 0.1:
        values += [rng.choice([38, 48]), 2, rng.randint(0, 300), rng.randint(0, 255),
                   rng.randint(0, 255)]
    params = b";".join(str(v).encode() for v in values)
    if rng.random() < 0.15:
        params = params.replace(b";", b":", rng.randint(1, 3))
    if rng.random() < 0.05:
        params = b";" + params
    return ESC + b"[" + params + b"m"


def sequence(rng):
    kind = rng.random()
    if kind < 0.5:
        return colour_change(rng)
    if kind < 0.8:
        numbers = [str(rng.randint(0, 30)).encode() for _ in range(rng.randint(0, 3))]
        return ESC + b"[" + b";".join(numbers) + bytes([rng.choice(CSI_FINALS)])
    if kind < 0.9:
        return ESC + b"[?" + str(rng.choice([5, 5, 25, 1])).encode() + bytes([rng.choice(b"hlx")])
    return ESC + bytes([rng.choice(ESC_FINALS)])


def stream(rng):
    data = bytearray()
    for _ in range(rng.randint(20, 400)):
        k = rng.random()
        if k < 0.35:
            data += rng.choice(WORDS) + b" "
        elif k < 0.6:
            data += sequence(rng)
        elif k < 0.75:
            data += b"\r\n"
        elif k < 0.8:
            data += b"\n"
        elif k < 0.83:
            data += b"\r"
        elif k < 0.85:
            data += b"\xff\xff"
        elif k < 0.87:
            data += bytes(rng.randint(0, 255) for _ in range(rng.randint(1, 6)))
        else:
            data += bytes(rng.choice(TEXT) for _ in range(rng.randint(1, 60)))
    return bytes(data)


def scenario(rng):
    lines = ["set %s %d" % (key, rng.randint(0, 1))
             for key in ("AppendCR", "Smileys", "AutoWrap", "UrlAware", "Utf8", "ExtendedColours")]
    lines += [
        "set ScrollLines %d" % rng.choice([11, 30, 200]),
        "size %d %d" % (rng.randint(5, 40), rng.randint(10, 132)),
        'set IpAddress "mud.example.org"',
        'set IpPort "4000"',
        "connect",
        "trace lines",
    ]
    data = stream(rng)
    pos = 0
    while pos < len(data):
        size = rng.choice(READ_SIZES)
        lines.append('recv "%s"' % quote(data[pos:pos + size]))
        pos += size
    lines += ["dump screen", "dump attrs", "dump cursor"]
    return "\n".join(lines) + "\n"


def main():
    folder, count, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(seed)
    for n in range(count):
        with open(os.path.join(folder, "s%04d.scn" % n), "w") as f:
            f.write(scenario(rng))


if __name__ == "__main__":
    main()
