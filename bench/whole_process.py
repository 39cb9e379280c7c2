#!/usr/bin/env python3
"""Whole-process figures of sondrel-cli against the cheapest way to do the same work.

Each scenario runs its command and its baseline in turn (A B A B ...) after a warm-up, and prints
the wall-time ratio of each pair and the peak memory of each command: minimum, median and maximum.
Programs are started with argument lists, never through a shell.

    bench/whole_process.py BUILD_DIR [SCENARIO ...] [--runs N]

Scenarios: convert, help, export-all, list, changes, memory. The banks are built in a temporary
folder and removed afterwards.
"""

import argparse
import os
import resource
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import wave

HERE = os.path.dirname(os.path.abspath(__file__))


def children_cpu():
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    return used.ru_utime + used.ru_stime


def run(argv, setup=None):
    """Runs argv (or what a function of no arguments gives, so runs may differ) to its end;
    returns its wall seconds and its processor seconds (user and system)."""
    if setup:
        setup()
    if callable(argv):
        argv = argv()
    cpu = children_cpu()
    start = time.perf_counter()
    done = subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    wall = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"failed with {done.returncode}: {' '.join(argv)}\n{done.stderr.decode()}")
    return wall, children_cpu() - cpu


def peak_memory(argv, setup=None):
    """The peak resident MiB of argv, as GNU time reports it: a child forked from this Python
    would count the interpreter's own pages."""
    if setup:
        setup()
    if callable(argv):
        argv = argv()
    with tempfile.NamedTemporaryFile("r") as report:
        done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + argv,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
        if done.returncode != 0:
            sys.exit(f"failed with {done.returncode}: {' '.join(argv)}\n{done.stderr.decode()}")
        return int(report.read().split()[-1]) / 1024


def spread(values):
    return f"min {min(values):.3f}  median {statistics.median(values):.3f}  max {max(values):.3f}"


def compare(name, command, baseline, runs, setup=None, baseline_setup=None):
    """Interleaves the command with its baseline; prints the ratio pair by pair."""
    base_setup = baseline_setup or setup
    run(command, setup)
    run(baseline, base_setup)
    ratios, cpu_ratios, times, base_times = [], [], [], []
    for _ in range(runs):
        wall, cpu = run(command, setup)
        base_wall, base_cpu = run(baseline, base_setup)
        ratios.append(wall / base_wall)
        # A run too short for its processor time to be counted has no ratio.
        if base_cpu > 0:
            cpu_ratios.append(cpu / base_cpu)
        times.append(wall)
        base_times.append(base_wall)
    memory = [peak_memory(command, setup) for _ in range(min(runs, 3))]
    base_memory = [peak_memory(baseline, base_setup) for _ in range(min(runs, 3))]
    print(f"{name}")
    print(f"  ratio            {spread(ratios)}")
    if cpu_ratios:
        print(f"  processor ratio  {spread(cpu_ratios)}")
    print(f"  seconds          {spread(times)}")
    print(f"  baseline seconds {spread(base_times)}")
    print(f"  peak MiB         {spread(memory)}  (baseline {statistics.median(base_memory):.1f})")
    sys.stdout.flush()


def write_bank(folder, name, lengths, rate=22050):
    """A GTA3-style bank: 20-byte records and a data file of the given sound lengths."""
    os.makedirs(folder, exist_ok=True)
    sdt = os.path.join(folder, name + ".sdt")
    raw = os.path.join(folder, name + ".raw")
    offset = 0
    with open(sdt, "wb") as index:
        for length in lengths:
            index.write(struct.pack("<iiiii", offset, length, rate, 0, -1))
            offset += length
    piece = bytes(range(256)) * 4096
    with open(raw, "wb") as data:
        for length in lengths:
            while length > 0:
                data.write(piece[:min(length, len(piece))])
                length -= len(piece)
    return sdt


def vice_city_lengths(sounds=9941, total=340 * 1000 * 1000):
    # Mostly short effects with a few long ones, as in the game's own bank.
    weights = [1 + (i * 7919) % 13 + (40 if i % 97 == 0 else 0) for i in range(sounds)]
    scale = total / sum(weights)
    lengths = [int(w * scale) & ~1 for w in weights]
    lengths[-1] += total - sum(lengths)
    return lengths


def scenario_convert(build, work, runs):
    flac = os.path.join(work, "long.flac")
    subprocess.run(["sox", "-n", "-r", "44100", "-b", "24", "-c", "2", flac, "synth", "600",
                    "sine", "440", "vol", "0.5"], check=True)
    bank = write_bank(work, "sfx", [1000, 1000])
    out = os.path.join(work, "sox.wav")
    compare("import of a 10-minute 24-bit stereo FLAC as 22,050 Hz 16-bit mono, against sox rate -v",
            [cli(build), "import", bank, "2", flac, "--yes", "--rate", "22050"],
            ["sox", flac, "-b", "16", "-c", "1", out, "rate", "-v", "22050"], runs)


def scenario_help(build, work, runs):
    compare("sondrel-cli --help, against /bin/true", [cli(build), "--help"], ["/bin/true"], runs)
    compare("sondrel-cli --help, against a minimal Qt Core program",
            [cli(build), "--help"], [os.path.join(build, "bin", "bench_minimal_qt_program")], runs)
    compare("a minimal Qt Core program, against /bin/true",
            [os.path.join(build, "bin", "bench_minimal_qt_program")], ["/bin/true"], runs)


def cli(build):
    return os.path.join(build, "bin", "sondrel-cli")


def scenario_export_all(build, work, runs):
    bank = write_bank(work, "sfx", vice_city_lengths())
    folder = os.path.join(work, "export")
    # The writer is handed the names the export gives the files, in the sounds' order.
    os.mkdir(folder)
    run([cli(build), "export-all", bank, folder])
    names = os.path.join(work, "names.txt")
    with open(names, "w", encoding="utf-8") as listing:
        listing.writelines(name + "\n" for name in sorted(os.listdir(folder)) if name.endswith(".wav"))
    writer = [os.path.join(build, "bin", "bench_minimal_wav_writer"), bank,
              bank[:-len(".sdt")] + ".raw", folder, names]

    def empty():
        shutil.rmtree(folder, ignore_errors=True)
        os.mkdir(folder)

    compare("export-all of a 9,941-sound 340 MB bank into an empty folder, against a minimal writer",
            [cli(build), "export-all", bank, folder], writer, runs, empty)
    compare("export-all over the files of an earlier export, against a minimal writer",
            [cli(build), "export-all", bank, folder, "--yes"], writer, runs)
    shutil.rmtree(folder, ignore_errors=True)


def scenario_list(build, work, runs):
    bank = write_bank(work, "sfx", [100] * 32767)
    compare("list of 32,767 sounds, against cat of the index", [cli(build), "list", bank],
            ["cat", bank], runs)


def alternating(*argvs):
    """Each call the next of argvs in turn: a change that undid the last is still a change."""
    turn = [0]

    def next_argv():
        turn[0] += 1
        return argvs[turn[0] % len(argvs)]
    return next_argv


def write_wav(path, frames, rate=22050):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(bytes(range(256)) * (frames * 2 // 256) + bytes(frames * 2 % 256))


def scenario_changes(build, work, runs):
    # In-place changes against their floor: the same bytes written to a journal, flushed with its
    # folder, then written to the bank's files, each flushed, and the journal removed.
    lengths = vice_city_lengths()
    bank = write_bank(work, "sfx", lengths)
    raw = bank[:-len(".sdt")] + ".raw"
    offsets = [sum(lengths[:i]) for i in range(len(lengths))]
    journal = os.path.join(work, ".floor-journal")

    def floor(*extents):
        argv = [os.path.join(build, "bin", "bench_minimal_journalled_write"), journal]
        for extent in extents:
            argv += [str(value) for value in extent]
        return argv

    last = len(lengths) - 1
    tail_a, tail_b = os.path.join(work, "tail_a.wav"), os.path.join(work, "tail_b.wav")
    write_wav(tail_a, lengths[last] // 2)
    write_wav(tail_b, lengths[last] // 2 + 4000)
    compare("import of a longer or shorter last sound of 9,941, against its bytes journalled",
            alternating([cli(build), "import", bank, str(last + 1), tail_a, "--yes"],
                        [cli(build), "import", bank, str(last + 1), tail_b, "--yes"]),
            floor((raw, offsets[last], lengths[last] + 8000), (bank, last * 20, 20)), runs)

    middle = 4999
    same = os.path.join(work, "same.wav")
    write_wav(same, lengths[middle] // 2)
    compare("import of a same-length sound into sound 5,000 of 9,941, against its bytes journalled",
            [cli(build), "import", bank, str(middle + 1), same, "--yes"],
            floor((raw, offsets[middle], lengths[middle]), (bank, middle * 20, 20)), runs)

    hundred = [str(n) for n in range(1, 101)]
    compare("pitch of 100 sounds of 9,941, against their records journalled",
            alternating([cli(build), "pitch", bank] + hundred + ["--rate", "11025", "--yes"],
                        [cli(build), "pitch", bank] + hundred + ["--rate", "22050", "--yes"]),
            floor((bank, 0, 100 * 20)), runs)
    compare("loop of 100 sounds of 9,941, against their records journalled",
            alternating([cli(build), "loop", bank] + hundred + ["--start", "2", "--end-of-sound",
                                                                "--yes"],
                        [cli(build), "loop", bank] + hundred + ["--start", "4", "--end-of-sound",
                                                                "--yes"]),
            floor((bank, 0, 100 * 20)), runs)

    large = write_bank(os.path.join(work, "large"), "sfx", [100] * 32767)
    small = write_bank(os.path.join(work, "small"), "sfx", [100] * 1000)

    def pitch_one(path):
        return alternating([cli(build), "pitch", path, "1", "--rate", "11025", "--yes"],
                           [cli(build), "pitch", path, "1", "--rate", "22050", "--yes"])
    compare("pitch of one sound of 32,767, against the same of one sound of 1,000",
            pitch_one(large), pitch_one(small), runs)


def scenario_memory(build, work, runs):
    # A 1 GB bank of 6 MB sounds: what each command holds must not grow with them.
    sound = 6 * 1000 * 1000
    bank = write_bank(work, "sfx", [sound] * 170)
    folder = os.path.join(work, "export")
    os.mkdir(folder)
    wav = os.path.join(work, "one.wav")
    commands = {
        "info": [cli(build), "info", bank],
        "list": [cli(build), "list", bank],
        "export": [cli(build), "export", bank, "1", wav],
        "export-all": [cli(build), "export-all", bank, folder, "--yes"],
        "import (same length)": [cli(build), "import", bank, "170", wav, "--yes"],
        "pitch of 100 sounds": [cli(build), "pitch", bank] + [str(n) for n in range(1, 101)] +
                               ["--rate", "22050", "--yes"],
        "loop": [cli(build), "loop", bank, "5", "--start", "100", "--end-of-sound", "--yes"],
        "import-all (10 changed)": [cli(build), "import-all", bank, folder, "--yes"],
        "clear": [cli(build), "clear", bank, "3", "--yes"],
        "play": [cli(build), "play", bank, "170"],
    }
    os.environ["SDL_AUDIODRIVER"] = "dummy"

    def change_ten():
        for name in sorted(os.listdir(folder))[:10]:
            if name.endswith(".wav"):
                with open(os.path.join(folder, name), "r+b") as wav_file:
                    wav_file.seek(1000)
                    wav_file.write(os.urandom(64))

    print("peak memory of each command on a 1 GB bank of 170 sounds of 6 MB")
    for name, argv in commands.items():
        peaks = [peak_memory(argv, change_ten if name.startswith("import-all") else None)
                 for _ in range(max(1, min(runs, 2)))]
        print(f"  {name:28} {spread(peaks)} MiB")
    shutil.rmtree(folder, ignore_errors=True)


SCENARIOS = {
    "convert": scenario_convert,
    "help": scenario_help,
    "export-all": scenario_export_all,
    "list": scenario_list,
    "changes": scenario_changes,
    "memory": scenario_memory,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("scenarios", nargs="*", default=list(SCENARIOS))
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    for name in args.scenarios:
        if name not in SCENARIOS:
            sys.exit(f"unknown scenario {name}; known: {', '.join(SCENARIOS)}")
    for name in args.scenarios:
        work = tempfile.mkdtemp(prefix="sondrel-bench-")
        # The program's settings and data of this run stay in its own folder.
        for variable in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            os.environ[variable] = os.path.join(work, variable.lower())
        try:
            SCENARIOS[name](os.path.abspath(args.build), work, args.runs)
        finally:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
