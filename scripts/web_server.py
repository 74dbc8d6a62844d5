#!/usr/bin/python3
"""Serves the browser edition's static site on 127.0.0.1, compressed.

    web_server.py SITE_DIR PORT     (port 0: a free one; the port is printed as Python's
                                     http.server prints it, "... port N ...")

A file with a gzipped copy beside it (NAME.gz, made by the build) goes to a browser that takes
gzip as that copy, with Content-Encoding: gzip; any other request is answered as
`python3 -m http.server` answers it. Any server that sends such copies (nginx's gzip_static, for
one) hosts the site as well.
"""
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?")[0].endswith("/"):
            path = os.path.join(path, "index.html")
        accepts = self.headers.get("Accept-Encoding", "")
        gzipped = path + ".gz"
        if "gzip" not in accepts or not os.path.isfile(path) or not os.path.isfile(gzipped):
            return super().send_head()
        try:
            f = open(gzipped, "rb")
        except OSError:
            return super().send_head()
        stat = os.fstat(f.fileno())
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
        self.end_headers()
        return f


def main():
    site, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(Handler, directory=site)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        host, port = server.server_address[:2]
        print(f"Serving HTTP on {host} port {port} (http://{host}:{port}/) ...", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
