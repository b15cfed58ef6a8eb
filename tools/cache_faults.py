#!/usr/bin/env python3
"""What a start of the game does with each kind of forged or planted art cache.

    tools/cache_faults.py BUILD_DIR [WORK_DIR]

Each case starts from a cache folder the game itself filled, then forges the art file with
right checksums and the right key (this script knows the format of
engine/platform/cache_file.cpp and the index of game/art/art_cache.cpp), or plants it
where another user could have, and starts the game twice on a level (headless, 6000
frames, a screenshot at the end). One row a case: for each start its exit code, peak RSS,
wall time and whether its picture is the one a clean cache gives; and whether the forged
file was still there after the first start. A sanitizer's report in a start's output is
shown too.
"""
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import time

M = (1 << 64) - 1
P1, P2, P3 = 0x9E3779B185EBCA87, 0xC2B2AE3D27D4EB4F, 0x165667B19E3779F9
MAGIC = b"VLMCACHE"


def rotl(x, r):
    return ((x << r) | (x >> (64 - r))) & M


def checksum(data):
    """The cache file's checksum of DATA (cache_file.cpp's Checksum, fed at once)."""
    lanes = [(P1 + P2) & M, P2, 0, (-P1) & M]
    n = len(data)
    full = n - n % 32
    words = struct.unpack_from("<%dQ" % (full // 8), data, 0) if full else ()
    l0, l1, l2, l3 = lanes
    for i in range(0, len(words), 4):
        l0 = (rotl((l0 + words[i] * P2) & M, 31) * P1) & M
        l1 = (rotl((l1 + words[i + 1] * P2) & M, 31) * P1) & M
        l2 = (rotl((l2 + words[i + 2] * P2) & M, 31) * P1) & M
        l3 = (rotl((l3 + words[i + 3] * P2) & M, 31) * P1) & M
    h = (rotl(l0, 1) + rotl(l1, 7) + rotl(l2, 12) + rotl(l3, 18)) & M
    for b in data[full:]:
        h = ((h ^ b) * P1) & M
    h ^= n
    h ^= h >> 33
    h = (h * P2) & M
    h ^= h >> 29
    h = (h * P3) & M
    return h ^ (h >> 32)


def read_cache(path):
    b = open(path, "rb").read()
    assert b[:8] == MAGIC, path
    fmt, kb, ib, cc, db, _ = struct.unpack_from("<6Q", b, 8)
    at = 56
    key = b[at:at + kb]
    at += kb
    index = b[at:at + ib]
    at += ib
    sizes = [struct.unpack_from("<Q", b, at + 16 * i)[0] for i in range(cc)]
    at += 16 * cc
    chunks = []
    for s in sizes:
        chunks.append(b[at:at + s])
        at += s
    return fmt, key, index, chunks


def write_cache(path, fmt, key, index, chunks):
    table = b"".join(struct.pack("<QQ", len(c), checksum(c)) for c in chunks)
    start = MAGIC + struct.pack("<5Q", fmt, len(key), len(index), len(chunks), sum(len(c) for c in chunks))
    head = start + struct.pack("<Q", checksum(start + key + index + table))
    with open(path, "wb") as f:
        for part in (head, key, index, table):
            f.write(part)
        for c in chunks:
            f.write(c)


LOOK = struct.Struct("<ffBffffiiBii")  # pivot, space, size, offset, slices, edge, w h


def parse_looks(index):
    (count,) = struct.unpack_from("<I", index, 0)
    at, looks = 4, []
    for _ in range(count):
        (n,) = struct.unpack_from("<I", index, at)
        name = index[at + 4:at + 4 + n].decode()
        at += 4 + n
        looks.append([name] + list(LOOK.unpack_from(index, at)))
        at += LOOK.size
    return looks


def index_of(looks):
    out = struct.pack("<I", len(looks))
    for look in looks:
        name = look[0].encode()
        out += struct.pack("<I", len(name)) + name + LOOK.pack(*look[1:])
    return out


def find(looks, part):
    return next(i for i, look in enumerate(looks) if part in look[0])


# Each case: a name, and how to change (looks, chunks) of the genuine file; or None for a
# case that forges the pixels flat and plants the file in another way (see run_case).
def flat(looks, chunks):
    return looks, [bytes([255, 0, 255, 255]) * (len(c) // 4) for c in chunks]


def no_sprites(looks, chunks):
    return [], []


def huge(looks, chunks):
    i = find(looks, "backdrop")
    looks[i][-2:] = [5000, 5000]
    chunks[i] = bytes(5000 * 5000 * 4)
    return looks, chunks


def int_max_slice(looks, chunks):
    i = next(i for i, look in enumerate(looks) if look[8] > 0 and look[8] == look[9])
    looks[i][8] = looks[i][9] = 0x7FFFFFFF
    return looks, chunks


def infinite_ppu(looks, chunks):
    for look in looks:
        if look[0].startswith("ui/"):
            look[4] = 1e-40
    return looks, chunks


CASES = [
    ("a forged file: no sprites", no_sprites, "file"),
    ("a forged file: one flat colour", flat, "file"),
    ("a forged file: a 5000 x 5000 backdrop (100 MB)", huge, "file"),
    ("a forged file: a slice of INT_MAX", int_max_slice, "file"),
    ("a forged file: UI sprites 1e-40 wide (pixels per unit infinite)", infinite_ppu, "file"),
    ("a flat-colour file of another user in a mode-777 folder", flat, "other user"),
    ("a flat-colour file behind a cache folder that is a link", flat, "link"),
]


def start(game, work, cache, data, shot):
    t = time.time()
    p = subprocess.run(["/usr/bin/time", "-f", "PEAK %M", game, "--headless", "--scene", "2", "--frames", "6000",
                        "--cache-dir", cache, "--data-dir", data, "--screenshot", shot],
                       cwd=work, capture_output=True, text=True, timeout=600)
    wall = time.time() - t
    peak = next((int(l.split()[1]) for l in p.stderr.splitlines() if l.startswith("PEAK ")), 0)
    san = next((l.strip() for l in p.stderr.splitlines() if "runtime error" in l or "Sanitizer" in l), "")
    return p.returncode, peak // 1024, wall, san


def run_case(game, root, name, change, how):
    work = os.path.join(root, "case")
    shutil.rmtree(work, ignore_errors=True)
    cache = os.path.join(work, "cache")
    os.makedirs(work)
    os.mkdir(cache, 0o700)
    subprocess.run([game, "--headless", "--frames", "1", "--cache-dir", cache, "--data-dir", os.path.join(work, "d0")],
                   capture_output=True, check=True)
    [art] = [os.path.join(cache, f) for f in os.listdir(cache) if f.startswith("art-") and f.endswith(".cache")]
    ref = os.path.join(work, "ref.png")
    start(game, work, cache, os.path.join(work, "dref"), ref)
    fmt, key, index, chunks = read_cache(art)
    looks, chunks = change(parse_looks(index), list(chunks))
    write_cache(art, fmt, key, index_of(looks), chunks)
    given = cache
    if how == "other user":
        os.chmod(cache, 0o777)
        os.chown(art, 65534, 65534)
    elif how == "link":
        given = os.path.join(work, "link")
        os.symlink(cache, given)
    forged = hashlib.sha256(open(art, "rb").read()).hexdigest()
    refbytes = open(ref, "rb").read()
    out = []
    for i in (1, 2):
        shot = os.path.join(work, "s%d.png" % i)
        code, peak, wall, san = start(game, work, given, os.path.join(work, "d%d" % i), shot)
        same = os.path.exists(shot) and open(shot, "rb").read() == refbytes
        still = os.path.exists(art) and hashlib.sha256(open(art, "rb").read()).hexdigest() == forged
        out.append("exit %d, %d MB, %.1f s, %s%s; forged file %s" %
                   (code, peak, wall, "right picture" if same else "WRONG picture", (", " + san[:90]) if san else "",
                    "still there" if still else "gone"))
    return out


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    game = os.path.abspath(os.path.join(sys.argv[1], "app", "velmora"))
    root = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else "/tmp/cache_faults")
    os.makedirs(root, exist_ok=True)
    for name, change, how in CASES:
        first, second = run_case(game, root, name, change, how)
        print("%s\n  start 1: %s\n  start 2: %s" % (name, first, second), flush=True)


if __name__ == "__main__":
    main()
