#!/usr/bin/env python3
"""Builds the fuzzers' seed corpora (fuzz/corpus/<target>/) from the golden scenarios.

The server bytes of a scenario's recv steps seed the receive path and the MCCP decoder
(plainly and as a compressed stream), its typed lines seed the expansion one by one, and
the profile files it saves (settings, variables, ...) seed the file readers (those come from a
run of dezuzivoz-replay, so give its path; without it the file seeds are left as they are).

Usage: make-fuzz-corpus.py [--replay PATH] [SCENARIO...]
"""

import argparse
import hashlib
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"

IAC, SB, SE, WILL = 255, 250, 240, 251
COMPRESS2 = 86
MCCP_OFFER = bytes([IAC, WILL, COMPRESS2])
MCCP_START = bytes([IAC, SB, COMPRESS2, IAC, SE])

# The receive fuzzer's two leading bytes: settings, then read size and decoder state.
RECEIVE_PLAIN = bytes([0x00, 0x00])
RECEIVE_SHORT_READS = bytes([0x0C, 0x07])
RECEIVE_MCCP = bytes([0x80, 0x00])
# The MCCP fuzzer's two leading bytes: the largest chunk; the same with the stream
# already started.
MCCP_PLAIN = bytes([0xFE, 0x07])
MCCP_STARTED = bytes([0xFE, 0x87])
# The GMCP fuzzer's leading byte: full reads; reads of seven bytes with debug lines. Only
# scenarios with GMCP messages seed it.
GMCP_PLAIN = bytes([0x00])
GMCP_SHORT_READS = bytes([0x47])
GMCP_MESSAGE = bytes([IAC, SB, 201])

# The profile files, by the fuzzer that reads them and the index its first byte picks.
PROFILE_FILES = {
    "fuzz_versioned_lists": ["alias.ndx", "trigs.ndx", "triggrps.ndx", "events.ndx",
                             "vars.ndx", "statlets.ndx"],
    "fuzz_unversioned_lists": ["gags.ndx", "hilites.ndx", "nicks.ndx", "fkeys.ndx",
                               "npkeys.ndx", "cbuts.ndx", "afk.txt"],
    "fuzz_binary_files": ["colors.dat", "fonts.dat"],
}

ESCAPES = {"\\": b"\\", '"': b'"', "r": b"\r", "n": b"\n", "t": b"\t", "e": b"\x1b",
           "0": b"\x00"}


def parse_string(text):
    """The bytes of a quoted scenario STRING at the start of text."""
    if not text.startswith('"'):
        raise ValueError("not a string: " + text)
    out = bytearray()
    i = 1
    raw = text.encode("latin-1")
    while i < len(raw):
        c = chr(raw[i])
        if c == '"':
            return bytes(out)
        if c == "\\":
            code = chr(raw[i + 1])
            if code == "x":
                out += bytes([int(raw[i + 2:i + 4], 16)])
                i += 4
                continue
            out += ESCAPES[code]
            i += 2
            continue
        out.append(raw[i])
        i += 1
    raise ValueError("unterminated string: " + text)


def steps(path):
    for line in path.read_text(encoding="latin-1").splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        word, _, rest = line.partition(" ")
        yield word, rest.strip()


def server_bytes(path):
    data = bytearray()
    for word, rest in steps(path):
        if word == "recv":
            data += parse_string(rest)
        elif word == "recvfile":
            data += (path.parent / rest).read_bytes()
    return bytes(data)


def typed_lines(path):
    return [parse_string(rest) for word, rest in steps(path) if word == "type"]


def write_seed(target, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    # Named by content, so a rerun rewrites the same files.
    (folder / hashlib.sha1(data).hexdigest()[:16]).write_bytes(data)


def saved_profile(replay, scenario):
    """The profile folder's files after the scenario has run and saved its settings."""
    with tempfile.TemporaryDirectory() as home:
        profile = pathlib.Path(home) / "profiles" / "seed"
        profile.mkdir(parents=True)
        save = pathlib.Path(home) / "save.scn"
        save.write_text("save\n")
        run = subprocess.run(
            [replay, "--install-dir", home, "--profile", "seed", str(scenario), str(save)],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if run.returncode != 0:
            sys.stderr.write(f"{scenario.name}: {run.stderr.decode(errors='replace')}")
            return {}
        return {f.name: f.read_bytes() for f in profile.iterdir() if f.is_file()}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--replay", help="dezuzivoz-replay, for the profile file seeds")
    parser.add_argument("scenarios", nargs="*")
    args = parser.parse_args()
    scenarios = [pathlib.Path(s) for s in args.scenarios] or sorted(
        (ROOT / "tests" / "scenarios").glob("*.scn"))

    targets = ["fuzz_receive", "fuzz_mccp", "fuzz_expand", "fuzz_gmcp"]
    if args.replay:
        targets += ["fuzz_zezcfg"] + list(PROFILE_FILES)
    for target in targets:
        shutil.rmtree(CORPUS / target, ignore_errors=True)

    for scenario in scenarios:
        received = server_bytes(scenario)
        if received:
            compressed = MCCP_OFFER + MCCP_START + zlib.compress(received)
            write_seed("fuzz_receive", RECEIVE_PLAIN + received)
            write_seed("fuzz_receive", RECEIVE_SHORT_READS + received)
            write_seed("fuzz_receive", RECEIVE_MCCP + compressed)
            write_seed("fuzz_mccp", MCCP_PLAIN + received)
            write_seed("fuzz_mccp", MCCP_PLAIN + compressed)
            write_seed("fuzz_mccp", MCCP_STARTED + zlib.compress(received))
            if GMCP_MESSAGE in received:
                write_seed("fuzz_gmcp", GMCP_PLAIN + received)
                write_seed("fuzz_gmcp", GMCP_SHORT_READS + received)
        # One line a seed: the expansion fuzzer skips inputs with long numbers whole.
        for typed in typed_lines(scenario):
            write_seed("fuzz_expand", typed)
        if args.replay:
            files = saved_profile(args.replay, scenario)
            if "zez.cfg" in files:
                write_seed("fuzz_zezcfg", files["zez.cfg"])
            for target, names in PROFILE_FILES.items():
                for index, name in enumerate(names):
                    if name in files:
                        write_seed(target, bytes([index]) + files[name])


if __name__ == "__main__":
    main()
