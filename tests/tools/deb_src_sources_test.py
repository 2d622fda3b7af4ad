#!/usr/bin/env python3
"""tools/web/deb_src_sources.py on small apt folders: which deb entries become deb-src
stanzas, with what fields, and what happens when there is no Debian archive at all.

usage: deb_src_sources_test.py SOURCE_DIR
"""
import os
import subprocess
import sys
import tempfile

# (case, {file under the apt folder: text}, exit code, expected output or None)
CASES = [
    ("a deb822 stanza keeps its archive, suites, components and key",
     {"sources.list.d/debian.sources":
      "Types: deb\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\n"
      "Components: main contrib\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n"},
     0,
     "Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\n"
     "Components: main contrib\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n"),
    ("disabled stanzas, deb-src-only stanzas and other archives are left out",
     {"sources.list.d/a.sources":
      "Types: deb\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nEnabled: no\n\n"
      "Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: trixie\n\n"
      "Types: deb\nURIs: https://example.org/apt\nSuites: stable\n\n"
      "Types: deb\nURIs: http://deb.debian.org/debian-security\nSuites: bookworm-security\n"},
     0,
     "Types: deb-src\nURIs: http://deb.debian.org/debian-security\nSuites: bookworm-security\n"
     "Components: main\n"),
    ("one-line entries, with and without a signing key, after the deb822 ones",
     {"sources.list": "# deb http://deb.debian.org/debian sid main\n"
                      "deb [arch=amd64 signed-by=/k.gpg] http://deb.debian.org/debian bookworm main non-free\n"
                      "deb-src http://deb.debian.org/debian bookworm main\n",
      "sources.list.d/b.list": "deb http://ftp.de.debian.org/debian bookworm-updates main\n"
                               "deb https://example.org/apt stable main\n",
      "sources.list.d/c.sources": "Types: deb\nURIs: http://deb.debian.org/debian\nSuites: trixie\n"},
     0,
     "Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: trixie\nComponents: main\n\n"
     "Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main non-free\n"
     "Signed-By: /k.gpg\n\n"
     "Types: deb-src\nURIs: http://ftp.de.debian.org/debian\nSuites: bookworm-updates\nComponents: main\n"),
    ("no Debian archive: a failure, and no file written",
     {"sources.list": "deb https://example.org/apt stable main\n"}, 1, None),
]


def main():
    script = os.path.join(sys.argv[1], "tools", "web", "deb_src_sources.py")
    failures = []
    for name, files, code, expected in CASES:
        with tempfile.TemporaryDirectory() as tmp:
            apt = os.path.join(tmp, "apt")
            for rel, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(apt, rel)), exist_ok=True)
                with open(os.path.join(apt, rel), "w", encoding="utf-8") as f:
                    f.write(text)
            out = os.path.join(tmp, "out.sources")
            run = subprocess.run([sys.executable, script, out, apt], capture_output=True, text=True)
            got = open(out, encoding="utf-8").read() if os.path.exists(out) else None
            if run.returncode != code or got != expected:
                failures.append("%s: exit %d (wanted %d), wrote %r, wanted %r; stderr %r"
                                % (name, run.returncode, code, got, expected, run.stderr))
            if code != 0 and "no Debian archive" not in run.stderr:
                failures.append("%s: the failure does not say why: %r" % (name, run.stderr))
    for f in failures:
        print("deb_src_sources_test: FAILED: " + f, file=sys.stderr)
    if failures:
        return 1
    print("deb_src_sources_test: %d cases" % len(CASES))
    return 0


if __name__ == "__main__":
    sys.exit(main())
