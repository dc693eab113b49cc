#!/usr/bin/env python3
"""A throwaway RFC 3161 time-stamp server on 127.0.0.1 for the signing check: it answers each POSTed
request with `openssl ts -reply`, signed by the TSA certificate and key given. It prints its port,
then serves until it is ended.

    timestamp_server.py CONFIG   (an openssl ts configuration naming the signer, its key and serial)
"""
import http.server
import subprocess
import sys
import tempfile
from pathlib import Path

config = sys.argv[1]


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        with tempfile.TemporaryDirectory() as work:
            request = Path(work, "request.tsq")
            reply = Path(work, "reply.tsr")
            request.write_bytes(query)
            done = subprocess.run(["openssl", "ts", "-reply", "-config", config, "-queryfile", str(request),
                                   "-out", str(reply)], capture_output=True)
            if done.returncode != 0:
                sys.stderr.write(done.stderr.decode(errors="replace"))
                self.send_error(500)
                return
            answer = reply.read_bytes()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
