"""A headless Chromium driven over the DevTools protocol on a pipe (--remote-debugging-pipe),
with nothing but Python's standard library: no WebSocket, no port, no npm package.

    browser = Browser.launch("/usr/bin/chromium", profile_dir)
    page = browser.new_page()
    page.call("Page.navigate", url="http://127.0.0.1:8000/")
    page.evaluate("document.title")
    browser.close()
"""
import base64
import fcntl
import json
import os
import queue
import signal
import subprocess
import threading
import time


class ProtocolError(Exception):
    pass


class Browser:
    def __init__(self, process, to_browser, from_browser):
        self._process = process
        self._out = os.fdopen(to_browser, "wb", buffering=0)
        self._in = os.fdopen(from_browser, "rb", buffering=0)
        self._next_id = 0
        self._lock = threading.Lock()
        self._replies = {}
        self._reply_ready = threading.Condition(self._lock)
        self._events = queue.Queue()
        self._closed = False
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    @staticmethod
    def launch(executable, profile_dir, extra_args=(), log_path=None):
        # fd 3 is what the browser reads, fd 4 what it writes. The child's ends move above
        # both first, so placing one cannot close the other; every other descriptor of ours
        # is close-on-exec.
        to_r, to_w = os.pipe()
        from_r, from_w = os.pipe()
        to_r, from_w = Browser._above(to_r, 10), Browser._above(from_w, 10)
        args = [
            "--headless=new", "--remote-debugging-pipe", "--user-data-dir=" + profile_dir,
            "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--mute-audio",
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            # Timers and animation frames keep running in a page nobody looks at.
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
            "--disable-backgrounding-occluded-windows",
        ]
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium refuses its sandbox to root
        args += list(extra_args)

        def place_pipes():
            os.dup2(to_r, 3)
            os.dup2(from_w, 4)

        log = open(log_path or os.path.join(profile_dir, "chromium.log"), "wb")
        # A process group of its own: kill() waits for every process of this browser.
        process = subprocess.Popen([executable] + args + ["about:blank"], preexec_fn=place_pipes, close_fds=False,
                                   stdin=subprocess.DEVNULL, stdout=log, stderr=log, start_new_session=True)
        os.close(to_r)
        os.close(from_w)
        return Browser(process, to_w, from_r)

    @staticmethod
    def _above(fd, lowest):
        moved = fcntl.fcntl(fd, fcntl.F_DUPFD, lowest)
        os.close(fd)
        return moved

    def _read(self):
        buffer = b""
        while True:
            try:
                chunk = self._in.read(65536)
            except OSError:
                chunk = b""
            if not chunk:
                with self._lock:
                    self._closed = True
                    self._reply_ready.notify_all()
                return
            buffer += chunk
            while b"\0" in buffer:
                raw, buffer = buffer.split(b"\0", 1)
                message = json.loads(raw.decode("utf-8"))
                if "id" in message:
                    with self._lock:
                        self._replies[message["id"]] = message
                        self._reply_ready.notify_all()
                else:
                    self._events.put(message)

    def call(self, method, session=None, timeout=30, **params):
        with self._lock:
            self._next_id += 1
            call_id = self._next_id
        message = {"id": call_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        self._out.write(json.dumps(message).encode("utf-8") + b"\0")
        deadline = time.monotonic() + timeout
        with self._lock:
            while call_id not in self._replies:
                left = deadline - time.monotonic()
                if self._closed:
                    raise ProtocolError("the browser went away during %s" % method)
                if left <= 0:
                    raise ProtocolError("no answer to %s in %d s" % (method, timeout))
                self._reply_ready.wait(left)
            reply = self._replies.pop(call_id)
        if "error" in reply:
            raise ProtocolError("%s: %s" % (method, reply["error"].get("message")))
        return reply.get("result", {})

    def take_events(self, method, session=None):
        """The events of that method (and session) received so far, in order; the others
        stay queued."""
        taken, kept = [], []
        while True:
            try:
                event = self._events.get_nowait()
            except queue.Empty:
                break
            if event.get("method") == method and (session is None or event.get("sessionId") == session):
                taken.append(event["params"])
            else:
                kept.append(event)
        for event in kept:
            self._events.put(event)
        return taken

    def new_page(self):
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        return Page(self, session, target)

    @property
    def pid(self):
        return self._process.pid

    def kill(self, linger=10):
        """SIGKILL to the browser's own process, as a crash or the system would end it, then
        a wait until the processes it started have noticed and gone too (its renderers take
        a second or two); those still there after `linger` seconds are killed."""
        os.kill(self._process.pid, signal.SIGKILL)
        self._process.wait()
        self._out.close()
        deadline = time.monotonic() + linger
        while Browser._group_running(self._process.pid):
            if time.monotonic() > deadline:
                os.killpg(self._process.pid, signal.SIGKILL)
                deadline = time.monotonic() + linger
            time.sleep(0.05)

    @staticmethod
    def _group_running(group):
        """Whether a process of the group is still running (zombies, which a container's
        first process may never reap, do not count)."""
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open("/proc/%s/stat" % entry) as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if len(fields) > 2 and int(fields[2]) == group and fields[0] != "Z":
                return True
        return False

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except ProtocolError:
            pass
        try:
            self._process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()


class Page:
    def __init__(self, browser, session, target=None):
        self._browser = browser
        self.session = session
        self.target = target

    def call(self, method, timeout=30, **params):
        return self._browser.call(method, session=self.session, timeout=timeout, **params)

    def evaluate(self, expression, timeout=30):
        result = self.call("Runtime.evaluate", timeout=timeout, expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise ProtocolError("%s: %s" % (expression[:60], text))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=60, what=None):
        """Polls the expression until it is truthy; returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                value = self.evaluate(expression)
            except ProtocolError as error:
                # Asked while the page was being replaced (a navigation or a reload): ask
                # the new one.
                if "navigated" not in str(error) and "context" not in str(error):
                    raise
                value = None
            if value:
                return value
            if time.monotonic() > deadline:
                raise ProtocolError("waited %d s for %s" % (timeout, what or expression))
            time.sleep(0.1)

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def screenshot(self):
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
