#!/usr/bin/env python3
"""Runs clang-tidy over the sources of a compile database whose paths match a pattern.

A source found clean is remembered by a hash of what clang-tidy reads for it: the source and
every header of the checkout it may include (comments and all, so NOLINT counts), its command,
the installed packages (the system's headers), the .clang-tidy files and the clang-tidy version.
Only sources whose hash is new are checked again.

    scripts/tidy.py BUILD_FOLDER PATTERN JOBS
"""

import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
INCLUDE = re.compile(rb'^[ \t]*#[ \t]*include[ \t]*[<"]([^>"]+)[>"]', re.MULTILINE)


def cache_folder():
    base = os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache"
    folder = Path(base) / "sondrel-tidy"
    folder.mkdir(parents=True, exist_ok=True)
    return folder


def command_arguments(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def include_folders(arguments, directory):
    """The -I folders of the command that lie in the checkout."""
    folders = []
    for i, argument in enumerate(arguments):
        folder = None
        if argument in ("-I", "-iquote") and i + 1 < len(arguments):
            folder = arguments[i + 1]
        elif argument.startswith("-I") and len(argument) > 2:
            folder = argument[2:]
        if folder:
            path = (Path(directory) / folder).resolve()
            if ROOT in path.parents or path == ROOT:
                folders.append(path)
    return folders


def checkout_files_read(source, folders):
    """The source and every header of the checkout it includes, directly or not: every
    include is followed, whatever condition stands around it."""
    seen = {}
    pending = [source.resolve()]
    while pending:
        path = pending.pop()
        if path in seen:
            continue
        seen[path] = path.read_bytes()
        for name in INCLUDE.findall(seen[path]):
            for folder in [path.parent] + folders:
                candidate = (folder / name.decode(errors="replace")).resolve()
                if candidate.is_file():
                    if ROOT in candidate.parents:
                        pending.append(candidate)
                    break
    return seen


def tidy_configs(source):
    """The .clang-tidy files that apply to source, nearest last."""
    configs = []
    folder = source.parent
    while True:
        config = folder / ".clang-tidy"
        if config.is_file():
            configs.insert(0, config)
        if folder == ROOT or folder == folder.parent:
            return configs
        folder = folder.parent


def source_key(entry, fixed):
    """The hash of what clang-tidy reads for the entry."""
    arguments = command_arguments(entry)
    root = str(ROOT).encode()
    digest = hashlib.sha256(fixed)
    for config in tidy_configs(Path(entry["file"])):
        digest.update(config.read_bytes())
    # The same sources in another checkout give the same key.
    digest.update(" ".join(arguments).encode().replace(root, b"@"))
    files = checkout_files_read(Path(entry["file"]), include_folders(arguments, entry["directory"]))
    for path in sorted(files):
        digest.update(str(path.relative_to(ROOT)).encode() + b"\0" + files[path] + b"\0")
    return digest.hexdigest()


def installed_packages():
    """The installed packages and their versions, which stand for the system's headers."""
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Package} ${Version}\n"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              check=False).stdout
    except FileNotFoundError:
        return b""


def check(entry, build, fixed, cache):
    """clang-tidy's findings for the entry, empty when it is clean; whether it ran."""
    key = source_key(entry, fixed)
    if (cache / key).exists():
        return "", False
    tidy = subprocess.run(["clang-tidy", "-p", str(build), "-quiet",
                           "--extra-arg=-Wno-unknown-warning-option", entry["file"]],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, check=False)
    findings = "\n".join(line for line in tidy.stdout.splitlines()
                         if not re.match(r"^\d+ warnings? generated", line))
    if tidy.returncode != 0 and not findings.strip():
        findings = f"{entry['file']}: clang-tidy failed with exit code {tidy.returncode}"
    # A source edited while it was checked is checked again next time.
    if not findings.strip() and source_key(entry, fixed) == key:
        (cache / key).touch()
    return findings, True


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    build = Path(sys.argv[1]).resolve()
    pattern = re.compile(sys.argv[2])
    jobs = max(1, int(sys.argv[3]))
    entries = [entry for entry in json.loads((build / "compile_commands.json").read_text())
               if pattern.search(os.path.relpath(entry["file"], ROOT))]
    fixed = subprocess.run(["clang-tidy", "--version"], stdout=subprocess.PIPE,
                           check=True).stdout + installed_packages()
    cache = cache_folder()
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        results = list(pool.map(lambda entry: check(entry, build, fixed, cache), entries))
    findings = [text for text, _ in results if text.strip()]
    checked = sum(1 for _, ran in results if ran)
    print(f"clang-tidy: {checked} of {len(entries)} sources checked, the rest unchanged since "
          "found clean")
    if findings:
        print("\n".join(findings))
        sys.exit("clang-tidy: findings above")
    print("clang-tidy: no findings")


if __name__ == "__main__":
    main()
