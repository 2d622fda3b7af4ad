#!/usr/bin/env python3
"""The installed game: `cmake --install` into a temporary prefix, then the installed binary
started headless to the main menu, and the Debian package made by CPack from the same rules.

    install_test.py BUILD_DIR prefix|package

prefix:  the binary, its packaged files (the level pack, the subset fonts), the desktop
         entry, the icons and the AppStream metadata land under the prefix; the installed
         binary reads its packaged files from there (not from the build tree), shows the
         main menu, and keeps the player's data in the per-user folder.
package: cpack makes a .deb holding the same files under /usr, with the libraries the
         binary links or opens at run time among its dependencies.
Exit 0 when all holds; otherwise the first failure in words and exit 1.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

APP_ID = "org.onestroke.Game"
INSTALLED = [
    "bin/onestroke",
    "share/onestroke/Resources/dral_0_2.db",
    "share/onestroke/Resources/fonts/Arial.ttf",
    "share/onestroke/Resources/a/menu_page/mp_title.png",
    "share/applications/%s.desktop" % APP_ID,
    "share/metainfo/%s.metainfo.xml" % APP_ID,
    "share/icons/hicolor/512x512/apps/%s.png" % APP_ID,
    "share/icons/hicolor/48x48/apps/%s.png" % APP_ID,
    "share/icons/hicolor/scalable/apps/%s.svg" % APP_ID,
]


class Failure(Exception):
    pass


def check(condition, text):
    if not condition:
        raise Failure(text)


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, timeout=120, **kwargs)
    check(result.returncode == 0, "%s exited %d:\n%s%s" % (" ".join(command), result.returncode, result.stdout[-2000:],
                                                          result.stderr[-2000:]))
    return result.stdout + result.stderr


def has_class(node, name):
    return node["class"] == name or any(has_class(child, name) for child in node.get("children", []))


def installed_prefix(build, work):
    prefix = os.path.join(work, "prefix with space")
    run(["cmake", "--install", build, "--prefix", prefix])
    for path in INSTALLED:
        check(os.path.isfile(os.path.join(prefix, path)), "cmake --install left out %s" % path)
    font = os.path.getsize(os.path.join(prefix, "share/onestroke/Resources/fonts/Arial.ttf"))
    check(font < 1000000, "the installed text font is the full one (%d bytes), not the subset" % font)

    # The installed binary, from elsewhere, with a home of its own and no data folder named.
    home = os.path.join(work, "home")
    shots = os.path.join(work, "shots")
    script = os.path.join(work, "menu.txt")
    with open(script, "w") as f:
        f.write("wait 1\ndump menu\n")
    env = {k: v for k, v in os.environ.items() if k not in ("ONESTROKE_DATA_DIR", "XDG_DATA_HOME")}
    env["HOME"] = home
    out = run([os.path.join(prefix, "bin/onestroke"), "--headless", "--script", script, "--screenshot-dir", shots],
              cwd=work, env=env)
    resources = os.path.join(prefix, "share/onestroke/Resources")
    check("packaged files from %s" % resources in out, "the installed binary did not say it reads %s:\n%s"
          % (resources, out[-2000:]))
    with open(os.path.join(shots, "menu.json")) as f:
        check(has_class(json.load(f), "DralMenuPage"), "the installed binary did not reach the main menu")
    player = os.path.join(home, ".local/share/onestroke/dral_0_2.db")
    check(os.path.isfile(player), "the player's copy is not in the per-user folder %s" % os.path.dirname(player))
    check(not os.path.exists(os.path.join(resources, "settings.json")), "settings were written under the prefix")


def debian_package(build, work):
    out = os.path.join(work, "package")
    run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out], cwd=work)
    debs = [name for name in os.listdir(out) if name.endswith(".deb")]
    check(len(debs) == 1, "cpack made %s, not one .deb" % debs)
    deb = os.path.join(out, debs[0])
    listed = run(["dpkg-deb", "--contents", deb])
    for path in INSTALLED:
        check("./usr/%s\n" % path in listed, "the package lacks /usr/%s" % path)
    depends = run(["dpkg-deb", "--field", deb, "Depends"])
    # The last two are opened at run time, so only the package's own rules name them.
    for library in ("libsdl2-2.0-0", "libsqlite3-0", "libsdl2-mixer-2.0-0", "libcurl4"):
        check(library in depends, "the package's dependencies lack %s: %s" % (library, depends.strip()))


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("prefix", "package"):
        print(__doc__, file=sys.stderr)
        return 2
    build = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="onestroke-install-")
    try:
        (installed_prefix if sys.argv[2] == "prefix" else debian_package)(build, work)
    except (Failure, subprocess.TimeoutExpired, OSError, ValueError) as error:
        print("install_test: FAILED: %s" % error, file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("install_test: %s: passed" % sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
