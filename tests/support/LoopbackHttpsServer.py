#!/usr/bin/env python3
"""An https server on 127.0.0.1 for tests: serves what routes.json in its folder names, logs every request."""
import http.server
import json
import os
import ssl
import sys
import threading
import time

root, certificate, key = sys.argv[1], sys.argv[2], sys.argv[3]
parent = os.getppid()
log_lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        self.answer('GET', b'')

    def do_POST(self):
        length = int(self.headers.get('Content-Length', '0') or '0')
        self.answer('POST', self.rfile.read(min(length, 1 << 20)))

    def answer(self, method, body):
        path = self.path.split('?', 1)[0]
        # The request target as it came on the wire, query and all, with the client's name, method and body.
        with log_lock, open(os.path.join(root, 'targets.log'), 'a') as log:
            log.write(json.dumps({'target': self.path,
                                  'userAgent': self.headers.get('User-Agent', ''),
                                  'method': method,
                                  'contentType': self.headers.get('Content-Type', ''),
                                  'ifModifiedSince': self.headers.get('If-Modified-Since', ''),
                                  'cacheControl': (self.headers.get('Cache-Control', '') +
                                                   self.headers.get('Pragma', '')),
                                  'body': body.decode('utf-8', 'replace')}) + '\n')
        try:
            with open(os.path.join(root, 'routes.json')) as f:
                routes = json.load(f)
        except (OSError, ValueError):
            routes = {}
        route = routes.get(path)
        try:
            if route is None:
                self.send_response(404)
                self.send_header('Content-Length', '0')
                self.end_headers()
                return
            if route.get('stall'):
                # Accepts the request and never answers, until the client gives up.
                deadline = time.monotonic() + 120
                while time.monotonic() < deadline:
                    time.sleep(0.2)
                return
            if route.get('hangUp'):
                self.close_connection = True
                self.connection.shutdown(2)
                return
            if route.get('keepAliveOnce'):
                # The first request on a connection is answered and the connection kept; a later one on it finds it
                # closed, as when the server ends an idle connection just as the client asks again.
                if getattr(self, 'answered_here', False):
                    self.close_connection = True
                    self.connection.shutdown(2)
                    return
                self.answered_here = True
                self.protocol_version = 'HTTP/1.1'
                self.close_connection = False
                with open(os.path.join(root, route['file']), 'rb') as f:
                    body = f.read()
                self.send_response(200)
                self.send_header('Content-Length', str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                return
            conditional = route.get('lastModified')
            if conditional and self.headers.get('If-Modified-Since') == conditional:
                self.send_response(304)
                for name, value in route.get('headers', {}).items():
                    self.send_header(name, value)
                self.end_headers()
                return
            self.send_response(route.get('status', 200))
            for name, value in route.get('headers', {}).items():
                self.send_header(name, value)
            if conditional:
                self.send_header('Last-Modified', conditional)
            if 'location' in route:
                self.send_header('Location', route['location'])
            if 'trickle' in route:
                # Announces `size` bytes and sends one every `interval` seconds, for two minutes at most.
                size = route['trickle']
                self.send_header('Content-Length', str(size))
                self.end_headers()
                deadline = time.monotonic() + 120
                while size > 0 and time.monotonic() < deadline:
                    self.wfile.write(b'T')
                    self.wfile.flush()
                    size -= 1
                    time.sleep(route.get('interval', 1.0))
                return
            if 'zeros' in route:
                size = route['zeros']
                endless = size < 0
                if route.get('length', True) and not endless:
                    self.send_header('Content-Length', str(size))
                self.end_headers()
                chunk = bytes(64 * 1024)
                # An endless body stops when the client hangs up, or after 1 GiB at the latest.
                if endless:
                    size = 1 << 30
                while size > 0:
                    part = chunk[:min(size, len(chunk))]
                    self.wfile.write(part)
                    size -= len(part)
                return
            with open(os.path.join(root, route['file']), 'rb') as f:
                body = f.read()
            if route.get('holdOpen'):
                # The body without its length, and the connection held open after it until the client hangs up.
                self.end_headers()
                self.wfile.write(body)
                self.wfile.flush()
                deadline = time.monotonic() + 120
                while time.monotonic() < deadline:
                    time.sleep(0.2)
                return
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            if 'truncate' in route:
                # Announces the whole body, sends only its start and hangs up.
                self.wfile.write(body[:route['truncate']])
                self.wfile.flush()
                self.close_connection = True
                self.connection.shutdown(2)
                return
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass


def watch_parent():
    # Ends with the test that started it, even when that test dies.
    while os.getppid() == parent:
        time.sleep(0.2)
    os._exit(0)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def get_request(self):
        # Every connection is logged before its handshake, so that a client refusing the certificate is counted too;
        # the handshake runs on the connection's own thread.
        connection, address = self.socket.accept()
        with log_lock, open(os.path.join(root, 'connections.log'), 'a') as log:
            log.write('%s:%d\n' % address)
        return context.wrap_socket(connection, server_side=True, do_handshake_on_connect=False), address

    def handle_error(self, request, client_address):
        # A client that does not trust the certificate hangs up in the handshake.
        if isinstance(sys.exc_info()[1], (ssl.SSLError, ConnectionError)):
            return
        super().handle_error(request, client_address)


context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(certificate, key)
server = Server(('127.0.0.1', 0), Handler)
threading.Thread(target=watch_parent, daemon=True).start()
print(server.server_address[1], flush=True)
server.serve_forever()
