#!/usr/bin/env python3
"""Serves the browser build's static files on 127.0.0.1 and prints the address to open.

    webserve.py [--port N] DIST      serve (port 8000 by default; a free one if it is taken)
    webserve.py --sizes DIST         print each file's size, plain and compressed

As any real host would, each file goes out in the compressed form the browser accepts:
brotli where Python has it and the browser asks for it (browsers ask only over HTTPS),
else gzip, else as it is; pictures, which are compressed already, always as they are.
Each file is compressed once, when the server starts (gzip) or is first asked for (brotli)
or when it has changed since, and
answers "not modified" to a browser whose copy is current. The benchmarks and the
browser test serve through the same handler (Handler, serve).
"""
import argparse
import email.utils
import functools
import gzip
import http.server
import io
import os
import sys
import threading

try:
    import brotli
except ImportError:  # Debian's python3-brotli is not there: gzip alone
    brotli = None

# Already compressed: deflating them again only costs the server and the browser time.
STORED = {".png", ".jpg", ".jpeg", ".gif", ".webp", ".woff2", ".gz", ".br", ".ogg", ".mp3"}


def gzip_bytes(data):
    # mtime 0: the same file compresses to the same bytes at every start.
    return gzip.compress(data, 9, mtime=0)


def brotli_bytes(data):
    return brotli.compress(data, quality=11)


ENCODINGS = (("br", brotli_bytes),) if brotli else ()
ENCODINGS += (("gzip", gzip_bytes),)


class Compressed:
    """Each file's compressed forms, made once for a given size and modification time."""

    def __init__(self):
        self._forms = {}
        self._lock = threading.Lock()

    def get(self, path, stat, encoding, compress):
        key = (path, encoding)
        stamp = (stat.st_size, stat.st_mtime_ns)
        with self._lock:
            known = self._forms.get(key)
        if known and known[0] == stamp:
            return known[1]
        with open(path, "rb") as f:
            data = compress(f.read())
        with self._lock:
            self._forms[key] = (stamp, data)
        return data

    def warm(self, folder):
        """Gzips every file now, so no first request waits for it. (Browsers ask for
        brotli only over HTTPS: its slower compression is made at the first request.)"""
        for d, _, files in os.walk(folder):
            for name in files:
                path = os.path.join(d, name)
                if os.path.splitext(name)[1].lower() not in STORED:
                    self.get(path, os.stat(path), "gzip", gzip_bytes)


COMPRESSED = Compressed()


def accepted(header):
    """The encodings the Accept-Encoding header allows (q=0 refuses one)."""
    allowed = set()
    for part in (header or "").split(","):
        fields = part.strip().split(";")
        name = fields[0].strip().lower()
        refused = any(f.strip().replace(" ", "") in ("q=0", "q=0.0", "q=0.00", "q=0.000") for f in fields[1:])
        if name and not refused:
            allowed.add(name)
    return allowed


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".data": "application/octet-stream",
                             ".webmanifest": "application/manifest+json", ".js": "text/javascript"})
    # Sent with every answer (the benchmarks and the tests say how the browser may keep files).
    cache_control = None

    def end_headers(self):
        if self.cache_control:
            self.send_header("Cache-Control", self.cache_control)
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            index = os.path.join(path, "index.html")
            if not self.path.split("?", 1)[0].endswith("/") or not os.path.isfile(index):
                return super().send_head()  # the redirect to the folder's address, or the listing
            path = index
        extension = os.path.splitext(path)[1].lower()
        wanted = accepted(self.headers.get("Accept-Encoding"))
        encoding = next(((name, compress) for name, compress in ENCODINGS if name in wanted), None)
        if extension in STORED or not encoding or not os.path.isfile(path):
            return super().send_head()
        try:
            stat = os.stat(path)
            body = COMPRESSED.get(path, stat, encoding[0], encoding[1])
        except OSError:
            self.send_error(404, "File not found")
            return None
        if self.not_modified(stat):
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding[0])
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", self.date_time_string(int(stat.st_mtime)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return io.BytesIO(body)

    def not_modified(self, stat):
        """Answers 304 when the browser's copy is as new as the file."""
        since = self.headers.get("If-Modified-Since")
        if not since or self.headers.get("If-None-Match"):
            return False
        try:
            when = email.utils.parsedate_to_datetime(since)
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        if when is None or when.timestamp() < int(stat.st_mtime):
            return False
        self.send_response(304)
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return True

    def log_message(self, *args):
        pass


def serve(folder, handler=Handler, port=0):
    """A server of the folder on 127.0.0.1 in a thread of its own, every file compressed."""
    COMPRESSED.warm(folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(handler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def sizes(dist):
    """Every file of the build, plain and compressed: what a first visit downloads (the
    page, its code and packaged files, the manifest, its icons and the service worker,
    which keeps all of them for offline starts)."""
    totals = [0] * (1 + len(ENCODINGS))
    names = sorted(os.path.relpath(os.path.join(d, f), dist) for d, _, files in os.walk(dist) for f in files)
    for name in names:
        with open(os.path.join(dist, name), "rb") as f:
            data = f.read()
        stored = os.path.splitext(name)[1].lower() in STORED
        row = [len(data)] + [len(data) if stored else len(compress(data)) for _, compress in ENCODINGS]
        totals = [t + r for t, r in zip(totals, row)]
        print("  %-34s %9d bytes, %s" % (name, row[0], ", ".join("%9d %s" % (size, encoding) for size, (encoding, _)
                                                                  in zip(row[1:], ENCODINGS))))
    print("  %-34s %9d bytes, %s (the first load)" % (
        "together", totals[0], ", ".join("%9d %s" % (size, encoding) for size, (encoding, _) in zip(totals[1:], ENCODINGS))))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dist")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--sizes", action="store_true")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.dist, "index.html")):
        print("webserve: %s has no index.html (build it with ./play --web --no-serve)" % args.dist, file=sys.stderr)
        return 1
    if args.sizes:
        print("browser build in %s (pictures go out as they are):" % args.dist)
        sizes(args.dist)
        return 0
    try:
        server = serve(args.dist, port=args.port)
    except OSError:
        server = serve(args.dist)
    print("onestroke: open http://127.0.0.1:%d/ in a browser (Ctrl-C stops the server)" % server.server_address[1],
          flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        pass
    server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
