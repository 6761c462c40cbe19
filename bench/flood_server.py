#!/usr/bin/env python3
"""A one-connection flood server for the receive-speed benchmark.

It accepts one client, lets its log-in lines arrive, then sends a flood of ANSI-coloured
lines followed by IAC DO TTYPE, and times from the first byte of the flood to the
client's answer to that DO. With --mccp the flood travels in an MCCP v2 stream (offered
with IAC WILL COMPRESS2 and started once the client agrees). Prints one line of
key=value pairs, and closes the connection.

  flood_server.py --port P [--lines N] [--repeat R] [--mccp] [--ready FILE] [--pid-file FILE]

With --keys (a shell command that types --typed and Enter into the client) the command is
run once during the flood and the time from starting it to the typed line's arrival is
reported: how long the client keeps a key press waiting during a flood, plus the key
tool's own start-up.

With --pid-file (the client's process id, written before it connects) the client's own
processor time over the same span is reported too: on a busy machine it says more than
the wall time does.
  flood_server.py --write-stream FILE [--lines N]   # the compressed flood, for inflate_bench
"""
import argparse
import os
import socket
import subprocess
import sys
import threading
import time
import zlib

IAC, DO, WILL, WONT, SB, SE = 255, 253, 251, 252, 250, 240
TTYPE, COMPRESS2 = 24, 86

COLOURS = [b"31", b"32", b"33", b"34", b"35", b"36", b"37"]
WORDS = [b"the lamplighter", b"a grey wolf", b"the ferryman", b"an old tinker",
         b"the night watch", b"a barn owl", b"the miller's cat", b"a pedlar"]
VERBS = [b"walks in from the north", b"looks at you", b"hums a tune",
         b"leaves to the south", b"drops a copper coin", b"sits down by the fire"]


def flood(lines):
    """90 bytes a line, four colour changes, CR LF line ends."""
    out = []
    for n in range(lines):
        out.append(b"\x1b[1;%sm%s\x1b[0;%sm %s, \x1b[%sm(#%09d)\x1b[0m and so waits there.\r\n" % (
            COLOURS[n % 7], WORDS[n % 8], COLOURS[(n // 3) % 7], VERBS[n % 6],
            COLOURS[(n // 7) % 7], n))
    return b"".join(out)


def compress(data):
    z = zlib.compressobj(6)
    return z.compress(data) + z.flush(zlib.Z_SYNC_FLUSH)


def read_until(conn, pattern, deadline, watch=None):
    """Reads until pattern arrives; watch (bytes, [time]) gets the time its bytes arrived."""
    seen = b""
    while pattern not in seen or (watch is not None and not watch[1]):
        conn.settimeout(max(deadline - time.monotonic(), 0.01))
        chunk = conn.recv(65536)
        if not chunk:
            raise SystemExit("client closed the connection")
        seen += chunk
        if watch is not None and not watch[1] and watch[0] in seen:
            watch[1].append(time.perf_counter())
    return seen


def press_keys(command, delay, pressed):
    """Runs the key-press command once the flood has run for delay seconds."""
    time.sleep(delay)
    pressed.append(time.perf_counter())
    subprocess.run(command, shell=True, check=False)


def cpu_seconds(pid):
    """User plus system time of a process, from /proc; None when it cannot be read."""
    if pid is None:
        return None
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return None
    # utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def write_stream(lines, path):
    """The compressed flood as the client receives it, for zlib's own inflate speed."""
    with open(path, "wb") as f:
        f.write(compress(flood(lines)))


def serve(args):
    data = flood(args.lines)
    answer_end = bytes([IAC, DO, TTYPE])
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", args.port))
    listener.listen(1)
    if args.ready:
        open(args.ready, "w").close()
    listener.settimeout(args.timeout)
    conn, _ = listener.accept()
    conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    deadline = time.monotonic() + args.timeout
    # The client logs in with a name and a password line; the flood starts after them.
    read_until(conn, b"\n", deadline)
    time.sleep(0.3)
    conn.setblocking(False)
    try:
        while conn.recv(65536):
            pass
    except BlockingIOError:
        pass
    conn.setblocking(True)
    payload = data + answer_end
    if args.mccp:
        if args.repeat != 1:
            raise SystemExit("--repeat works without --mccp only")
        conn.sendall(bytes([IAC, WILL, COMPRESS2]))
        read_until(conn, bytes([IAC, DO, COMPRESS2]), deadline)
        conn.sendall(bytes([IAC, SB, COMPRESS2, IAC, SE]))
        payload = compress(payload)
    pid = None
    if args.pid_file:
        with open(args.pid_file) as f:
            pid = int(f.read().strip())
    cpu_start = cpu_seconds(pid)
    start = time.perf_counter()
    # The flood goes out from a thread of its own, so that the answers are read meanwhile.
    # With --repeat the same lines go out that many times, as a flood too large to hold.
    def send():
        for _ in range(args.repeat - 1):
            conn.sendall(data)
        conn.sendall(payload)
    sender = threading.Thread(target=send)
    sender.start()
    pressed, typed = [], [args.typed.encode() + b"\n", []]
    if args.keys:
        threading.Thread(target=press_keys, args=(args.keys, args.key_delay, pressed),
                         daemon=True).start()
    read_until(conn, bytes([IAC, WONT, TTYPE]), deadline, typed if args.keys else None)
    took = time.perf_counter() - start
    sender.join()
    cpu_end = cpu_seconds(pid)
    conn.close()
    lines, size = args.lines * args.repeat, len(data) * args.repeat
    line = "lines=%d bytes=%d seconds=%.3f lines_per_s=%.0f mb_per_s=%.1f" % (
        lines, size, took, lines / took, size / took / 1e6)
    if cpu_start is not None and cpu_end is not None:
        cpu = max(cpu_end - cpu_start, 0.01)
        line += " client_cpu_s=%.2f cpu_lines_per_s=%.0f" % (cpu, lines / cpu)
    if args.keys:
        if pressed and typed[1]:
            line += " typed_line_ms=%.0f" % ((typed[1][0] - pressed[0]) * 1000)
        else:
            line += " typed_line_ms=none"
    print(line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int)
    parser.add_argument("--lines", type=int, default=200000)
    parser.add_argument("--mccp", action="store_true")
    parser.add_argument("--repeat", type=int, default=1)
    parser.add_argument("--write-stream")
    parser.add_argument("--ready")
    parser.add_argument("--pid-file")
    # A shell command that types TYPED and Enter into the client, run once during the flood:
    # the time from running it to the typed line's arrival is reported.
    parser.add_argument("--keys")
    parser.add_argument("--typed", default="ping")
    parser.add_argument("--key-delay", type=float, default=0.5)
    parser.add_argument("--timeout", type=float, default=120)
    args = parser.parse_args()
    if args.write_stream:
        write_stream(args.lines, args.write_stream)
    else:
        serve(args)


if __name__ == "__main__":
    sys.exit(main())
