"""The web server's throughput under Wine, measured beside nginx (see
bench/web-server). Both serve the same folder on 127.0.0.1; curl fetches the
10 MB file from each, alternately, and the best rate of each counts; then 8
client threads send 1 000 requests for the small file to Corvelle."""
import argparse
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

SOURCE = os.environ.get("CRV_SOURCE", os.path.abspath(os.path.join(os.path.dirname(__file__), "..")))
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
from harness import CORVELLE, calibrated_line, wine_env, winpath  # noqa: E402
from webserver import free_port, read_to_end  # noqa: E402

BIG = 10 * 1024 * 1024
SMALL = b"a small file for many requests\n" * 4


def wait_port(port, process, seconds=60):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if process.poll() is not None:
            raise SystemExit("the server ended before it listened on port %d" % port)
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1):
                return
        except OSError:
            time.sleep(0.2)
    raise SystemExit("nothing listened on port %d" % port)


def start_nginx(folder, work):
    port = free_port()
    conf = os.path.join(work, "nginx.conf")
    with open(conf, "w") as f:
        f.write("daemon off;\nworker_processes 1;\npid %s/nginx.pid;\nerror_log %s/error.log;\n"
                "events { worker_connections 64; }\n"
                "http { access_log off; sendfile on; client_body_temp_path %s; proxy_temp_path %s;\n"
                "  fastcgi_temp_path %s; uwsgi_temp_path %s; scgi_temp_path %s;\n"
                "  server { listen 127.0.0.1:%d; root %s; } }\n" % ((work,) * 7 + (port, folder)))
    nginx = shutil.which("nginx") or "/usr/sbin/nginx"
    process = subprocess.Popen([nginx, "-c", conf, "-p", work], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_port(port, process)
    return process, port


def start_corvelle(folder, work):
    port = free_port()
    ini = os.path.join(work, "BENCH.INI")
    with open(ini, "w", newline="") as f:
        f.write("[Options]\r\nName=bench\r\nAutoConnect=0x0\r\n" + calibrated_line() +
                "\r\n[Http]\r\nAccess=0x1\r\nPort=0x%X\r\nRoot=%s\r\n" % (port, winpath(folder)))
    process = subprocess.Popen(["wine", CORVELLE, "-i", winpath(ini)], env=wine_env(),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_port(port, process)
    return process, port


def curl_rate(port, name):
    """Bytes a second of one curl download (curl's own measure), checked for its size."""
    done = subprocess.run(["curl", "-s", "-o", "/dev/null", "-w", "%{size_download} %{speed_download} %{http_code}",
                           "http://127.0.0.1:%d/%s" % (port, name)], stdout=subprocess.PIPE, timeout=120, check=True)
    size, speed, code = done.stdout.decode().split()
    if code != "200" or int(size) != BIG:
        raise SystemExit("port %d answered %s with %s bytes" % (port, code, size))
    return float(speed)


def fetch(port, path):
    with socket.create_connection(("127.0.0.1", port), timeout=30) as s:
        s.sendall(b"GET %s HTTP/1.0\r\n\r\n" % path.encode())
        return read_to_end(s)


def many_requests(port, total=1000, clients=8):
    ok, failures, lock = [0], [], threading.Lock()
    counter = iter(range(total))

    def client():
        while True:
            with lock:
                if next(counter, None) is None:
                    return
            try:
                answer = fetch(port, "/small.txt")
                good = answer.startswith(b"HTTP/1.0 200 OK\r\n") and answer.endswith(b"\r\n\r\n" + SMALL)
            except OSError as error:
                answer, good = str(error).encode(), False
            with lock:
                if good:
                    ok[0] += 1
                else:
                    failures.append(answer[:60])

    started = time.time()
    threads = [threading.Thread(target=client) for _ in range(clients)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return ok[0], failures, time.time() - started


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="crv-web-bench-")
    folder = os.path.join(work, "share")
    os.makedirs(folder)
    with open(os.path.join(folder, "big.bin"), "wb") as f:
        f.write(os.urandom(BIG))
    with open(os.path.join(folder, "small.txt"), "wb") as f:
        f.write(SMALL)
    nginx = corvelle = None
    try:
        nginx, nginx_port = start_nginx(folder, work)
        corvelle, corvelle_port = start_corvelle(folder, work)
        while fetch(corvelle_port, "/small.txt").startswith(b"HTTP/1.0 503"):
            time.sleep(0.1)  # the file list is still being built
        ours, theirs = [], []
        for _ in range(args.rounds):
            theirs.append(curl_rate(nginx_port, "big.bin"))
            ours.append(curl_rate(corvelle_port, "big.bin"))
        best_ours, best_theirs = max(ours), max(theirs)
        ratio = best_ours / best_theirs
        print("10 MB to curl: Corvelle %.1f MB/s, nginx %.1f MB/s (best of %d each): %.0f%% of nginx" %
              (best_ours / 1e6, best_theirs / 1e6, args.rounds, ratio * 100))
        ok, failures, seconds = many_requests(corvelle_port)
        print("1000 requests for a small file from 8 parallel clients: %d succeeded in %.1f s (%.0f a second)" %
              (ok, seconds, ok / seconds))
        for failure in failures[:5]:
            print("  failed: %r" % failure)
        goals = [("10 MB at least half nginx's rate", ratio >= 0.5), ("all 1000 requests succeed", ok == 1000)]
        for name, met in goals:
            print("%s: %s" % (name, "met" if met else "MISSED"))
        return 0 if all(met for _, met in goals) else 1
    finally:
        for process in (corvelle, nginx):
            if process is not None and process.poll() is None:
                process.kill()
                process.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
