# A local stand-in for the web services the callsign control talks to.
# argv: routes.json requests.log. Prints "port N" once listening.
# routes.json maps a path to {"bodies": [...], "status": 200, "hang": false,
# "size": 0}; the n-th request of a path gets bodies[n] (the last one repeats).
# Every request is logged as one JSON line; a hung request logs "closed" once
# the client has gone.
import http.server, json, select, socketserver, sys, threading, urllib.parse

ROUTES, LOG = sys.argv[1], sys.argv[2]
lock = threading.Lock()
hits = {}


def log(entry):
    with lock, open(LOG, "a") as f:
        f.write(json.dumps(entry) + "\n")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def handle_request(self, body_in):
        url = urllib.parse.urlsplit(self.path)
        with lock:
            routes = json.load(open(ROUTES))
            n = hits.get(url.path, 0)
            hits[url.path] = n + 1
        log({"path": url.path, "query": url.query, "method": self.command,
             "params": urllib.parse.parse_qs(url.query, keep_blank_values=True),
             "headers": dict(self.headers), "body": body_in.decode("latin-1")})
        route = routes.get(url.path)
        if route is None:
            self.send_response(404)
            self.end_headers()
            return
        if route.get("hang"):
            # Never answer; report when the client closes the connection.
            while True:
                ready, _, _ = select.select([self.connection], [], [], 30)
                if ready and not self.connection.recv(1024):
                    break
            log({"closed": url.path})
            return
        self.send_response(route.get("status", 200))
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.end_headers()
        if route.get("size"):
            chunk = b"x" * 65536
            sent = 0
            try:
                while sent < route["size"]:
                    self.wfile.write(chunk)
                    sent += len(chunk)
            except OSError:
                pass
            return
        bodies = route.get("bodies", [""])
        self.wfile.write(bodies[min(n, len(bodies) - 1)].encode("utf-8"))

    def do_GET(self):
        self.handle_request(b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        self.handle_request(self.rfile.read(length))


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


server = Server(("127.0.0.1", 0), Handler)
print("port", server.server_address[1], flush=True)
# Ends with the test: stdin closes when the test's process handle goes away.
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
