#!/usr/bin/env python3
"""Writes deb-src entries for the Debian archives and suites this machine installs from.

    deb_src_sources.py OUT.sources [APT_DIR]      (APT_DIR: default /etc/apt)

Every enabled deb entry of APT_DIR/sources.list and APT_DIR/sources.list.d/ (one-line and
deb822 files alike) that names a Debian archive becomes a deb-src stanza of the same
archive, suites, components and signing key, in deb822 form. tools/web/webdeps.sh reads
the sources of the browser build's libraries through a private apt set-up on this file,
so the system's own apt state stays untouched.
"""
import glob
import os
import re
import sys


def from_deb822(apt_dir):
    """Every stanza of type deb in the .sources files, as the same stanza of type deb-src."""
    out = []
    for path in sorted(glob.glob(os.path.join(apt_dir, "sources.list.d", "*.sources"))):
        for stanza in re.split(r"\n\s*\n", open(path, encoding="utf-8").read()):
            fields = {}
            for line in stanza.splitlines():
                m = re.match(r"^([A-Za-z-]+):\s*(.*)$", line)
                if m:
                    fields[m.group(1).lower()] = m.group(2).strip()
            if "deb" not in fields.get("types", "").split() or fields.get("enabled", "yes") == "no":
                continue
            if "debian" not in fields.get("uris", ""):
                continue
            lines = ["Types: deb-src", "URIs: " + fields["uris"], "Suites: " + fields.get("suites", ""),
                     "Components: " + fields.get("components", "main")]
            if "signed-by" in fields:
                lines.append("Signed-By: " + fields["signed-by"])
            out.append("\n".join(lines))
    return out


def from_one_line(apt_dir):
    """Every "deb [opts] URI suite components" line of the .list files, as a deb-src stanza."""
    out = []
    paths = [os.path.join(apt_dir, "sources.list")] + sorted(glob.glob(os.path.join(apt_dir, "sources.list.d", "*.list")))
    for path in paths:
        try:
            text = open(path, encoding="utf-8").read()
        except OSError:
            continue
        for line in text.splitlines():
            m = re.match(r"^\s*deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s+(.*)$", line)
            if not m or "debian" not in m.group(2):
                continue
            opts = m.group(1) or ""
            out.append("Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s%s" % (
                m.group(2), m.group(3), m.group(4).strip(),
                ("\nSigned-By: " + re.search(r"signed-by=(\S+?)\]?$", opts.strip()).group(1))
                if "signed-by=" in opts else ""))
    return out


def main(argv):
    if len(argv) not in (2, 3):
        print("usage: deb_src_sources.py OUT.sources [APT_DIR]", file=sys.stderr)
        return 2
    apt_dir = argv[2] if len(argv) == 3 else "/etc/apt"
    out = from_deb822(apt_dir) + from_one_line(apt_dir)
    if not out:
        print("deb_src_sources: no Debian archive in %s/sources.list*" % apt_dir, file=sys.stderr)
        return 1
    with open(argv[1], "w", encoding="utf-8") as f:
        f.write("\n\n".join(out) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
