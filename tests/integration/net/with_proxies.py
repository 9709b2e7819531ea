#!/usr/bin/python3
"""Runs a test program with real proxy servers around it.

    with_proxies.py [wine] PROGRAM [ARGS...]

Starts, on free ports of 127.0.0.1 and with configurations of our own:
  - an echo server and a small HTTP origin server (this process, threads);
  - dante (danted) twice: SOCKS 4/5 without authentication, and SOCKS 5 with
    user name and password; the password instance checks a test user against a
    passwd/shadow pair of ours, bind-mounted over /etc/passwd and /etc/shadow
    in a private mount namespace of danted alone, so the system is not touched;
  - tinyproxy twice: open (CONNECT only to the echo port, so other ports get
    403) and with Basic authentication.
Their ports and credentials reach the program through CRV_* environment
variables (a Windows program under Wine sees them too); a server that cannot
run here is named in CRV_<SERVER>_MISSING with the reason, and its tests FAIL.

Developer switch: CRV_ALLOW_MISSING_PROXIES=1 in the environment turns those
failures into skips, for a machine without dante or tinyproxy. The README's
test command never sets it.
Then runs the program (through Wine when the first argument is "wine") and
stops everything afterwards, also when the program fails, crashes or the run
is interrupted. Listing the tests (--gtest_list_tests) needs no servers.
"""
import http.server
import os
import shutil
import signal
import socket
import socketserver
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from launcher import free_port, run_program  # noqa: E402

SOCKS_USER = "crvproxy"
SOCKS_PASS = "S0cks-pass"
HTTP_USER = "crvhttp"
HTTP_PASS = "Http-pass"


class EchoHandler(socketserver.BaseRequestHandler):
    def handle(self):
        while True:
            data = self.request.recv(4096)
            if not data:
                return
            self.request.sendall(data)


class OriginHandler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = ("origin saw %s %s" % (self.command, self.path)).encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


class Threaded(socketserver.ThreadingMixIn, socketserver.TCPServer):
    daemon_threads = True
    allow_reuse_address = True


def wait_listening(port, process, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        if process is not None and process.poll() is not None:
            return False
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.5):
                return True
        except OSError:
            time.sleep(0.05)
    return False


class Servers:
    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="crv-proxies-")
        os.chmod(self.dir, 0o755)  # tinyproxy writes its log as nobody
        self.processes = []
        self.threads = []
        self.env = {"CRV_PROXY_SERVERS": "1"}
        self.logs = []

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, text, mode=0o644):
        with open(self.path(name), "w") as f:
            f.write(text)
        os.chmod(self.path(name), mode)
        return self.path(name)

    def serve(self, handler):
        server = Threaded(("127.0.0.1", 0), handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        self.threads.append(server)
        return server.server_address[1]

    def launch(self, name, argv, port):
        log = open(self.path(name + ".out"), "w")
        process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                   start_new_session=True, cwd=self.dir)
        self.processes.append(process)
        self.logs.append(self.path(name + ".out"))
        if not wait_listening(port, process):
            return "%s did not start (see %s)" % (name, self.path(name + ".out"))
        return None

    def missing(self, server, reason):
        self.env["CRV_%s_MISSING" % server] = reason
        sys.stderr.write("with_proxies.py: %s: %s\n" % (server, reason))

    # ---- dante ---------------------------------------------------------------
    def dante_config(self, name, port, method):
        self.logs.append(self.path(name + ".log"))
        return self.write(name + ".conf", f"""logoutput: {self.path(name + '.log')}
internal: 127.0.0.1 port = {port}
external: 127.0.0.1
socksmethod: {method}
clientmethod: none
user.privileged: root
user.unprivileged: nobody
client pass {{
  from: 127.0.0.1/32 to: 0.0.0.0/0
}}
socks pass {{
  from: 127.0.0.1/32 to: 127.0.0.1/32
  command: connect
  protocol: tcp
}}
""")

    def start_dante(self):
        danted = shutil.which("danted") or ("/usr/sbin/danted" if os.path.exists("/usr/sbin/danted") else None)
        if not danted:
            return self.missing("DANTE", "danted is not installed (scripts/setup installs dante-server)")
        if os.geteuid() != 0:
            return self.missing("DANTE", "danted needs root to run here")
        port = free_port()
        problem = self.launch("danted", [danted, "-f", self.dante_config("danted", port, "none"),
                                         "-p", self.path("danted.pid")], port)
        if problem:
            return self.missing("DANTE", problem)
        self.env["CRV_DANTE_PORT"] = str(port)

        # The password instance: a test user in a passwd/shadow pair of our own.
        with open("/etc/passwd") as f:
            passwd = f.read()
        with open("/etc/shadow") as f:
            shadow = f.read()
        hashed = subprocess.run(["openssl", "passwd", "-6", SOCKS_PASS], capture_output=True, text=True).stdout.strip()
        passwd_file = self.write("passwd", passwd + f"{SOCKS_USER}:x:64990:65534:proxy test:/nonexistent:/usr/sbin/nologin\n")
        shadow_file = self.write("shadow", shadow + f"{SOCKS_USER}:{hashed}:19000:0:99999:7:::\n", 0o600)
        port = free_port()
        conf = self.dante_config("danted-auth", port, "username")
        script = (f"mount --bind {passwd_file} /etc/passwd && mount --bind {shadow_file} /etc/shadow && "
                  f"exec {danted} -f {conf} -p {self.path('danted-auth.pid')}")
        unshare = shutil.which("unshare")
        if not unshare or not hashed:
            return self.missing("DANTE_AUTH", "unshare or openssl is missing")
        problem = self.launch("danted-auth", [unshare, "--mount", "--propagation", "private", "sh", "-c", script], port)
        if problem:
            return self.missing("DANTE_AUTH", problem)
        self.env.update(CRV_DANTE_AUTH_PORT=str(port), CRV_DANTE_USER=SOCKS_USER, CRV_DANTE_PASS=SOCKS_PASS)

    # ---- tinyproxy -------------------------------------------------------------
    def start_tinyproxy(self, name, variable, extra):
        tinyproxy = shutil.which("tinyproxy") or ("/usr/bin/tinyproxy" if os.path.exists("/usr/bin/tinyproxy") else None)
        if not tinyproxy:
            return self.missing("TINYPROXY", "tinyproxy is not installed (scripts/setup installs it)")
        port = free_port()
        log = self.write(name + ".log", "", 0o666)
        self.logs.append(log)
        conf = self.write(name + ".conf", f"""Port {port}
Listen 127.0.0.1
Timeout 60
LogFile "{log}"
LogLevel Info
MaxClients 20
Allow 127.0.0.1
DisableViaHeader Yes
{extra}
""")
        problem = self.launch(name, [tinyproxy, "-d", "-c", conf], port)
        if problem:
            return self.missing("TINYPROXY", problem)
        self.env[variable] = str(port)

    def start(self):
        echo = self.serve(EchoHandler)
        origin = self.serve(OriginHandler)
        self.env.update(CRV_ECHO_PORT=str(echo), CRV_ORIGIN_PORT=str(origin))
        self.start_dante()
        self.start_tinyproxy("tinyproxy", "CRV_TINYPROXY_PORT", f"ConnectPort {echo}")
        self.start_tinyproxy("tinyproxy-auth", "CRV_TINYPROXY_AUTH_PORT", f"ConnectPort {echo}\nBasicAuth {HTTP_USER} {HTTP_PASS}")
        self.env.update(CRV_TINYPROXY_USER=HTTP_USER, CRV_TINYPROXY_PASS=HTTP_PASS)

    def stop(self):
        for process in self.processes:
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in self.processes:
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                process.wait()
        for server in self.threads:
            server.shutdown()
            server.server_close()

    def show_logs(self):
        for log in self.logs:
            try:
                with open(log, errors="replace") as f:
                    tail = f.read()[-3000:]
            except OSError:
                continue
            if tail.strip():
                sys.stderr.write("---- %s\n%s\n" % (os.path.basename(log), tail))


def main(argv):
    servers = Servers()

    def start():
        servers.start()
        return servers.env

    def after(code):
        if code != 0:
            servers.show_logs()
        return code

    def stop():
        servers.stop()
        shutil.rmtree(servers.dir, ignore_errors=True)

    return run_program(argv, __doc__, start, stop, after)

if __name__ == "__main__":
    sys.exit(main(sys.argv))
