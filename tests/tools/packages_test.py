#!/usr/bin/env python3
"""The package lists of tools/deps.sh against the programs the checked run starts.

    packages_test.py SOURCE_DIR BUILD_DIR [--web] [--static-checks]

Every program that a find_program(... REQUIRED) of the build finds (the calls read from
the CMakeLists, the paths they found from the build's caches), the compilers and
tools CMake found, and every program the set-up, the tests and the benchmarks start (the
list below), resolved as the run resolves it (command -v, or the fixed path it uses), must
belong to a Debian package (dpkg -S) that tools/deps.sh names in one of its
ONESTROKE_*_PACKAGES lists, or to one that such a package depends on (Depends and
Pre-Depends, transitively), or to an Essential package or apt, which every Debian system
has. --web adds the browser build's and the browser's programs, --static-checks
clang-tidy's and clang-format's (the checked run's). A machine that already holds a
program for another reason hides a missing package from the run itself; this finds it.
Exit 0 when all hold; otherwise each program that does not, with its package, and exit 1.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

# What the run starts besides what find_program finds: (program, who starts it). A name is
# looked up on PATH as the run does; a path is used as it is.
ALWAYS = [
    ("/usr/bin/python3", "the build's scripts, the install tests, the benchmarks' drivers"),
    ("cmake", "./test, the install tests (cmake --install)"),
    ("ctest", "./test"),
    ("cpack", "install.package"),
    ("dpkg-deb", "install.package"),
    # CPack's Debian generator: the type of every file, the libraries a binary needs.
    ("file", "cpack -G DEB"),
    ("dpkg-shlibdeps", "cpack -G DEB"),
    ("dpkg", "cpack -G DEB (the architecture)"),
    ("readelf", "cpack -G DEB"),
    ("objdump", "dpkg-shlibdeps"),
    ("desktop-file-validate", "install.desktop_entry"),
    ("appstreamcli", "install.appstream"),
    ("xvfb-run", "bench.bench_tap_to_frame"),
    ("Xvfb", "xvfb-run"),
    ("xauth", "xvfb-run"),
    ("pkg-config", "the build"),
]
WEB = [
    ("emcc", "the browser build, tools/web/webdeps.sh"),
    ("em++", "the browser build"),
    ("emar", "tools/web/webdeps.sh"),
    ("emcmake", "./test"),
    ("em-config", "the browser build's static checks"),
    ("node", "Emscripten"),
    ("wasm-opt", "Emscripten"),
    ("npm", "the Closure compiler's install (tools/deps.sh)"),
    ("dpkg-source", "tools/web/webdeps.sh"),
    ("apt-get", "tools/web/webdeps.sh (the libraries' sources)"),
    ("cc", "tools/web/webdeps.sh (SQLite's configure)"),
    ("make", "tools/web/webdeps.sh (sqlite3.c)"),
    ("tclsh", "tools/web/webdeps.sh (sqlite3.c)"),
    ("pngquant", "tools/web/shrink_pictures.py"),
    ("zopflipng", "tools/web/shrink_pictures.py"),
    ("/usr/lib/chromium/chromium", "web.browser, bench.web_startup, bench.web_tap"),
]
STATIC_CHECKS = [
    ("clang-tidy", "the checked build"),
    ("clang-format", "the house-style check"),
]
# Programs CMake itself found for a build, by their cache names.
CMAKE_TOOLS = ["CMAKE_CXX_COMPILER", "CMAKE_C_COMPILER", "CMAKE_MAKE_PROGRAM", "CMAKE_AR", "CMAKE_RANLIB",
               "CMAKE_LINKER", "PKG_CONFIG_EXECUTABLE"]
# Every Debian system has these: the Essential set, and apt, which installs the rest.
BASE_PACKAGES = {"apt"}

FIND_PROGRAM_KEYWORDS = {
    "NAMES", "NAMES_PER_DIR", "HINTS", "PATHS", "PATH_SUFFIXES", "DOC", "REQUIRED", "NO_DEFAULT_PATH",
    "NO_PACKAGE_ROOT_PATH", "NO_CMAKE_PATH", "NO_CMAKE_ENVIRONMENT_PATH", "NO_SYSTEM_ENVIRONMENT_PATH",
    "NO_CMAKE_SYSTEM_PATH", "NO_CMAKE_INSTALL_PREFIX", "CMAKE_FIND_ROOT_PATH_BOTH", "ONLY_CMAKE_FIND_ROOT_PATH",
    "NO_CMAKE_FIND_ROOT_PATH", "VALIDATOR", "REGISTRY_VIEW", "ENV",
}


def named_packages(source):
    """{list name: [packages]} of every ONESTROKE_*_PACKAGES array tools/deps.sh defines,
    read by bash itself."""
    script = ('. "$1" || exit 1; for v in $(compgen -A arrayvar ONESTROKE_); do case $v in *PACKAGES) '
              'declare -n a=$v; printf "%s %s\\n" "$v" "${a[*]}"; unset -n a;; esac; done')
    out = subprocess.run(["bash", "-c", script, "bash", os.path.join(source, "tools", "deps.sh")],
                         capture_output=True, text=True, check=True).stdout
    lists = {}
    for line in out.splitlines():
        name, _, packages = line.partition(" ")
        lists[name] = packages.split()
    return lists


def cmake_files(source):
    for root, dirs, files in os.walk(source):
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and not (root == source and d.startswith("build")))
        for name in sorted(files):
            if name == "CMakeLists.txt" or name.endswith(".cmake"):
                yield os.path.join(root, name)


def required_find_programs(source):
    """[(file, variable, names)] of every find_program(... REQUIRED)."""
    found = []
    for path in cmake_files(source):
        with open(path, encoding="utf-8") as f:
            text = "\n".join(line.split("#", 1)[0] for line in f.read().splitlines())
        for call in re.finditer(r"\bfind_program\s*\(([^)]*)\)", text):
            words = call.group(1).split()
            if "REQUIRED" not in words:
                continue
            variable, rest = words[0], words[1:]
            if "NAMES" in rest:
                start = rest.index("NAMES") + 1
            else:
                start = 0
            names = []
            for word in rest[start:]:
                if word in FIND_PROGRAM_KEYWORDS:
                    break
                names.append(word)
                if start == 0:
                    break  # the short form: one name, then paths
            found.append((os.path.relpath(path, source), variable, names))
    return found


def read_cache(build):
    values = {}
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
            for line in f:
                m = re.match(r"^([A-Za-z0-9_]+):[A-Z]+=(.*)$", line.rstrip("\n"))
                if m:
                    values[m.group(1)] = m.group(2)
    except OSError:
        pass
    return values


def resolve(program):
    if os.path.isabs(program):
        return program if os.access(program, os.X_OK) else None
    return shutil.which(program)


def owners(path):
    """The packages dpkg says a file belongs to: the file the path finally names first (an
    alternative's link belongs to no package), then the path itself; both also in the
    other half of the merged /usr (dpkg knows /bin/sh, not /usr/bin/sh)."""
    tried = []
    for p in (os.path.realpath(path), path):
        tried.append(p)
        for a, b in (("/usr/bin/", "/bin/"), ("/usr/sbin/", "/sbin/"), ("/usr/lib/", "/lib/")):
            if p.startswith(a):
                tried.append(b + p[len(a):])
            elif p.startswith(b):
                tried.append(a + p[len(b):])
    for p in tried:
        result = subprocess.run(["dpkg-query", "-S", p], capture_output=True, text=True)
        for line in result.stdout.splitlines():
            if line.startswith("diversion ") or not line.endswith(": " + p):
                continue
            return [name.strip().split(":")[0] for name in line[:-len(": " + p)].split(",")]
    return []


def installed_packages():
    """{package: (essential, [alternative groups of Depends and Pre-Depends])} and
    {virtual name: [installed packages that provide it]}."""
    fmt = "${Package}\\t${db:Status-Abbrev}\\t${Essential}\\t${Provides}\\t${Depends}, ${Pre-Depends}\\n"
    out = subprocess.run(["dpkg-query", "-W", "-f=" + fmt], capture_output=True, text=True, check=True).stdout
    packages, provides = {}, {}

    def bare(name):
        return name.strip().split(" ")[0].split("(")[0].split(":")[0]

    for line in out.splitlines():
        fields = line.split("\t")
        if len(fields) != 5 or fields[1][1:2] != "i":  # installed (whatever is wanted of it)
            continue
        name, essential = fields[0], fields[2] == "yes"
        groups = []
        for group in fields[4].split(","):
            alternatives = [bare(a) for a in group.split("|") if bare(a)]
            if alternatives:
                groups.append(alternatives)
        old = packages.get(name)
        packages[name] = (essential or (old is not None and old[0]), groups + (old[1] if old else []))
        for virtual in fields[3].split(","):
            if bare(virtual):
                provides.setdefault(bare(virtual), []).append(name)
    return packages, provides


def pulled_in(named, packages, provides):
    """{package: the chain from a named package to it} of every installed package the named
    ones are or depend on."""
    chains = {}
    queue = []
    for package in named:
        if package in packages and package not in chains:
            chains[package] = [package]
            queue.append(package)
    while queue:
        package = queue.pop(0)
        for group in packages[package][1]:
            for alternative in group:
                for target in ([alternative] if alternative in packages else []) + provides.get(alternative, []):
                    if target not in chains:
                        chains[target] = chains[package] + [target]
                        queue.append(target)
    return chains


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("build")
    parser.add_argument("--web", action="store_true", help="the browser build and the browser are part of the run")
    parser.add_argument("--static-checks", action="store_true", help="clang-tidy and clang-format are part of the run")
    args = parser.parse_args()

    lists = named_packages(args.source)
    if not lists.get("ONESTROKE_PACKAGES"):
        print("packages_test: FAILED: found no ONESTROKE_PACKAGES list in tools/deps.sh", file=sys.stderr)
        return 1
    packages, provides = installed_packages()
    named = {}
    for list_name, names in lists.items():
        for package in names:
            named.setdefault(package, list_name)
    chains = pulled_in(named, packages, provides)

    # (program, who starts it, path or None, must be there)
    programs = []
    caches = [read_cache(args.build)]
    if args.web:
        caches.append(read_cache(os.path.join(args.source, "build-web")))
    finds = required_find_programs(args.source)
    if not finds:
        print("packages_test: FAILED: found no find_program(... REQUIRED) in the CMakeLists", file=sys.stderr)
        return 1
    failures = []
    for where, variable, names in finds:
        cached = [c[variable] for c in caches if c.get(variable) and not c[variable].endswith("-NOTFOUND")]
        who = "find_program(%s) in %s" % (variable, where)
        name = names[0] if names else variable
        if cached:
            programs.append((name, who, cached[0], True))
        else:
            # Not in the caches: this configuration does not reach that find_program.
            programs.append((name, who, None, False))
    for cache in caches:
        for variable in CMAKE_TOOLS:
            if cache.get(variable) and os.path.isabs(cache[variable]):
                programs.append((os.path.basename(cache[variable]), "CMake's " + variable, cache[variable], True))
    for group, required in ((ALWAYS, True), (WEB, args.web), (STATIC_CHECKS, args.static_checks)):
        for program, who in group:
            programs.append((program, who, resolve(program) if required else None, required))

    # One line a program: the same one found twice (python3 by several find_programs) once,
    # with everyone who starts it.
    merged, order = {}, []
    for program, who, path, required in programs:
        key = path or program
        if key in merged:
            merged[key][1].append(who)
            merged[key][3] = merged[key][3] or required
        else:
            merged[key] = [program, [who], path, required]
            order.append(key)
    checked = 0
    for key in order:
        program, whos, path, required = merged[key]
        who = "; ".join(dict.fromkeys(whos))
        if path is None:
            if required:
                failures.append("%s (%s): not found on this machine; no package of tools/deps.sh installs it"
                                % (program, who))
            else:
                print("skipped %s (%s): not part of this run" % (program, who))
            continue
        checked += 1
        owned_by = owners(path)
        if not owned_by:
            failures.append("%s (%s): %s belongs to no Debian package" % (program, who, path))
            continue
        for package in owned_by:
            if package in BASE_PACKAGES or (package in packages and packages[package][0]):
                how = "part of every Debian system"
                break
            if package in chains:
                chain = chains[package]
                how = "named in %s" % named[chain[0]] if len(chain) == 1 else "through %s (%s)" % (
                    " -> ".join(chain), named[chain[0]])
                break
        else:
            failures.append("%s (%s): %s comes from the package %s, which tools/deps.sh neither names nor pulls in"
                            % (program, who, path, ", ".join(owned_by)))
            continue
        print("ok %s: %s from %s, %s" % (program, path, package, how))

    if failures:
        for failure in failures:
            print("packages_test: FAILED: " + failure, file=sys.stderr)
        return 1
    print("packages_test: %d programs, each from a package of tools/deps.sh's lists or one they pull in" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main())
