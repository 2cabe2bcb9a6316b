#!/usr/bin/env python3
"""Serves the playground (BUILD/web) on the loopback address, with the two
headers that make the page cross-origin isolated, so that a running script
can wait for what the user types.
    usage: scripts/web-serve.py FOLDER PORT"""
import functools
import http.server
import sys


class IsolatingHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript', '.svg': 'image/svg+xml'}

    def end_headers(self):
        self.send_header('Cross-Origin-Opener-Policy', 'same-origin')
        self.send_header('Cross-Origin-Embedder-Policy', 'require-corp')
        super().end_headers()


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(IsolatingHandler, directory=folder)
    with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
        print(f'serving {folder} at http://localhost:{port}/')
        server.serve_forever()


if __name__ == '__main__':
    main()
