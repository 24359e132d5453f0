#!/usr/bin/env python3
"""The daemon's option file (vindelgang.xml) against the hack itself.

    option-file-test.py HACK OPTION_FILE

The file is well-formed (xmllint); every argument it can put on a command line is accepted
by the hack; every choice of a drop-down sets something different, and the one choice
without an argument ("from the settings file") leaves the settings file's values; the
numbers offered span exactly the range the hack (and so the settings dialog) allows; and
the hack's --help names every option the file uses.
"""
import os
import shlex
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

hack, option_file = sys.argv[1], sys.argv[2]
failures = []


def fail(message):
    failures.append(message)
    print("FAILED: " + message, file=sys.stderr)


def run(arguments, settings):
    # No display is needed: --print-settings answers before any window is opened.
    environment = dict(os.environ)
    environment.pop("DISPLAY", None)
    return subprocess.run([hack, "--settings", settings, *arguments, "--print-settings"],
                          capture_output=True, text=True, env=environment, timeout=30)


lint = subprocess.run(["xmllint", "--noout", option_file], capture_output=True, text=True)
if lint.returncode != 0:
    fail("xmllint: " + lint.stderr.strip())
root = ElementTree.parse(option_file).getroot()

with tempfile.TemporaryDirectory() as folder:
    # Two settings files that differ in every setting the option file can set, with numbers
    # that no choice offers in one of them: a choice that sets anything at all changes the
    # settings read from at least one of the two.
    files = []
    for number, speed, switch in ((7, -1, 0), (9, 1, 1)):
        path = os.path.join(folder, f"Vindelgang-{number}.ini")
        with open(path, "w") as out:
            out.write(f"[Vindelgang]\nHastighed={speed}\n")
            for key in ("FeltSizeVandret", "FeltSizeLodret", "VaegTykkelse", "PauseMin",
                        "PauseSek", "Krumning", "FarveStep"):
                out.write(f"{key}={number}\n")
            for key in ("LoesLabyrint", "BeholdForrige", "MultiFarver", "VisFarverNotGraa",
                        "SammenhaengendeFarver", "TegnLabyrintBaggrund"):
                out.write(f"{key}={switch}\n")
        files.append(path)
    settings = files[0]
    baselines = [run([], path) for path in files]
    for baseline in baselines:
        if baseline.returncode != 0:
            fail("the hack does not print its settings: " + baseline.stderr.strip())
    baseline = baselines[0]

    named = set()
    checked = 0
    for element in root.iter():
        for attribute in ("arg", "arg-set", "arg-unset"):
            text = element.get(attribute)
            if text is None:
                continue
            words = shlex.split(text.replace("%", "1"))
            named.update(word for word in words if word[:1] == "-" and word[1:2].isalpha() or word[:2] == "--")
            result = run(words, settings)
            checked += 1
            if result.returncode != 0:
                fail(f"the hack refuses {text!r}: {result.stderr.strip()}")

    for select in root.iter("select"):
        name = select.get("id")
        printed = {}
        from_file = 0
        numbers = []
        for option in select.iter("option"):
            argument = option.get("arg-set")
            if argument is None:
                from_file += 1
                continue
            words = shlex.split(argument)
            output = run(words, settings).stdout
            if all(run(words, path).stdout == before.stdout
                   for path, before in zip(files, baselines)):
                fail(f"{name}: {argument!r} changes nothing")
            if output in printed.values():
                fail(f"{name}: {argument!r} sets what another choice sets")
            printed[argument] = output
            if len(words) == 2 and words[1].lstrip("-").isdigit():
                numbers.append((words[0], int(words[1])))
        if from_file != 1:
            fail(f"{name}: {from_file} choices without an argument, not one")
        if numbers:
            flag = numbers[0][0]
            values = [value for _, value in numbers]
            for outside in (min(values) - 1, max(values) + 1):
                if run([flag, str(outside)], settings).returncode != 2:
                    fail(f"{name}: the choices do not reach the end of the range: "
                         f"{flag} {outside} is accepted too")

usage = subprocess.run([hack, "--help"], capture_output=True, text=True).stdout
for flag in sorted(named):
    if flag not in usage:
        fail(f"--help does not name {flag}")

print(f"{checked} arguments of the option file run; {len(failures)} failures")
sys.exit(1 if failures else 0)
