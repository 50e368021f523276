#!/usr/bin/env python3
"""A stand-in for the chord service that tests run on a loopback port.

It answers plain HTTP/1.1 on 127.0.0.1 at a port the system picks, records every
request whole and replies as the test has scripted. Any path is served, so both base
addresses of the service (".../account" and ".../api") point at the same server.

Control channel: stdin and stdout, one JSON object per line. stdout carries nothing
else; diagnostics go to stderr. When stdin reaches its end (the test closed it or the
test process died) the server exits at once.

On start-up the script prints {"port": N}. Commands and their answers:

  {"cmd": "script", "method": M, "path": P, "replies": [R, ...]}   -> {"ok": true}
      Scripts the replies to requests of method M whose target is P. P is matched
      against the whole target (path and query) first, then against the path alone.
      Replies are used in order; the last one answers every later request.
      R = {"status": int, "bodyBytes": int, "contentType": str, "delayMs": int,
           "drop": bool, "held": bool, "stallAfterBytes": int, "headers": [[name, value], ...]}
      The bodies follow the command's line on the channel as they are, one after
      the other in the order of the replies, each of its "bodyBytes": large bodies
      cost nothing to encode and decode.
      "drop" closes the connection after the delay without answering.
      "held" waits for the "release" command before the delay.
      "stallAfterBytes" (when 0 or more) stops sending after that many bytes of the
      reply, status line and headers included, and keeps the connection open without
      sending more until the service ends: 0 never answers.
  {"cmd": "requests"}  -> {"ok": true, "requests": [Q, ...]}
      Q = {"method": str, "target": str, "headerLines": [base64, ...], "body": base64,
           "arrivedMs": float}
      Each header line is recorded byte for byte as received, without its CR LF.
      "arrivedMs" is when the request line arrived, in milliseconds of the system's
      monotonic clock (CLOCK_MONOTONIC, the clock of JUCE's
      Time::getMillisecondCounterHiRes on Linux).
  {"cmd": "wait", "count": n, "timeoutMs": t}  -> {"ok": true, "count": recorded}
  {"cmd": "release"}  -> {"ok": true}   lets held replies go, now and from now on
  {"cmd": "clear"}  -> {"ok": true}   forgets recorded requests and scripted replies,
      and holds held replies again

A request that nothing is scripted for gets status 404 with a body that starts with
UNSCRIPTED_PREFIX.
"""

import base64
import http
import json
import os
import socket
import socketserver
import sys
import threading
import time

UNSCRIPTED_PREFIX = "fake-chord-service: nothing scripted for "
MAX_LINE = 65536


class State:
    def __init__(self):
        self.changed = threading.Condition()
        self.requests = []
        self.scripts = {}
        self.released = threading.Event()

    def record(self, request):
        with self.changed:
            self.requests.append(request)
            self.changed.notify_all()

    def next_reply(self, method, target):
        path = target.split("?", 1)[0]

        with self.changed:
            for key in ((method, target), (method, path)):
                replies = self.scripts.get(key)

                if replies:
                    return replies.pop(0) if len(replies) > 1 else replies[0]

        return None


state = State()


def read_line(rfile):
    line = rfile.readline(MAX_LINE + 1)

    if len(line) > MAX_LINE:
        raise ValueError("line too long")

    return line


def read_chunked(rfile):
    body = bytearray()

    while True:
        size_line = read_line(rfile)

        if not size_line:
            raise ConnectionError("end of stream inside a chunked body")

        size = int(size_line.split(b";", 1)[0].strip(), 16)

        if size == 0:
            while read_line(rfile) not in (b"\r\n", b"\n", b""):
                pass
            return bytes(body)

        body += rfile.read(size)
        rfile.read(2)


def read_request(rfile, wfile):
    request_line = read_line(rfile)
    arrived_ms = time.monotonic() * 1000.0

    if not request_line:
        return None

    parts = request_line.decode("utf-8", "replace").rstrip("\r\n").split(" ")

    if len(parts) != 3:
        raise ValueError("bad request line")

    method, target, _ = parts

    # Every header line exactly as it came, without its line end; the names and values
    # below serve only to read the body.
    lines = []
    headers = []

    while True:
        line = read_line(rfile)

        if line in (b"\r\n", b"\n", b""):
            break

        raw = line[:-2] if line.endswith(b"\r\n") else line[:-1] if line.endswith(b"\n") else line
        lines.append(raw)
        name, _, value = raw.decode("latin-1").partition(":")
        headers.append((name, value.strip(" \t")))

    def header(name):
        for n, v in headers:
            if n.lower() == name:
                return v
        return None

    if (header("expect") or "").lower() == "100-continue":
        wfile.write(b"HTTP/1.1 100 Continue\r\n\r\n")
        wfile.flush()

    if (header("transfer-encoding") or "").lower() == "chunked":
        body = read_chunked(rfile)
    else:
        length = int(header("content-length") or "0")
        body = rfile.read(length) if length > 0 else b""

        if len(body) != length:
            raise ConnectionError("end of stream inside the body")

    return {"method": method, "target": target,
            "headerLines": [base64.b64encode(l).decode("ascii") for l in lines],
            "body": base64.b64encode(body).decode("ascii"),
            "arrivedMs": arrived_ms}


def reason_for(status):
    try:
        return http.HTTPStatus(status).phrase
    except ValueError:
        return "Scripted"


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        try:
            request = read_request(self.rfile, self.wfile)
        except (ConnectionError, ValueError, OSError):
            return

        if request is None:
            return

        state.record(request)
        reply = state.next_reply(request["method"], request["target"])

        if reply is None:
            text = UNSCRIPTED_PREFIX + request["method"] + " " + request["target"]
            reply = {"status": 404, "bodyData": text.encode(), "contentType": "text/plain"}

        if reply.get("held", False):
            state.released.wait()

        delay = reply.get("delayMs", 0)

        if delay > 0:
            time.sleep(delay / 1000.0)

        try:
            if reply.get("drop", False):
                self.connection.shutdown(socket.SHUT_RDWR)
                return

            body = reply.get("bodyData", b"")
            status = int(reply.get("status", 200))
            head = ["HTTP/1.1 %03d %s" % (status, reason_for(status)),
                    "Content-Type: " + reply.get("contentType", "application/json"),
                    "Content-Length: %d" % len(body),
                    "Connection: close"]
            head += [n + ": " + v for n, v in reply.get("headers", [])]
            data = ("\r\n".join(head) + "\r\n\r\n").encode("utf-8") + body
            stall = int(reply.get("stallAfterBytes", -1))

            self.wfile.write(data if stall < 0 else data[:stall])
            self.wfile.flush()

            if stall >= 0:
                threading.Event().wait()
        except OSError:
            pass


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 64


def answer(message):
    sys.stdout.write(json.dumps(message) + "\n")
    sys.stdout.flush()


def read_bodies(command, channel):
    """Reads the bodies that follow a script command's line into its replies."""
    if command.get("cmd") != "script":
        return

    for reply in command.get("replies", []):
        size = int(reply.pop("bodyBytes", 0))
        body = channel.read(size) if size > 0 else b""

        if len(body) != size:
            raise ValueError("the channel ended inside a reply body")

        reply["bodyData"] = body


def run_command(command):
    kind = command.get("cmd")

    if kind == "script":
        with state.changed:
            state.scripts[(command["method"], command["path"])] = list(command["replies"])
        return {"ok": True}

    if kind == "requests":
        with state.changed:
            return {"ok": True, "requests": list(state.requests)}

    if kind == "wait":
        count = int(command.get("count", 1))
        timeout = int(command.get("timeoutMs", 5000)) / 1000.0

        with state.changed:
            state.changed.wait_for(lambda: len(state.requests) >= count, timeout)
            return {"ok": True, "count": len(state.requests)}

    if kind == "release":
        state.released.set()
        return {"ok": True}

    if kind == "clear":
        with state.changed:
            state.requests.clear()
            state.scripts.clear()
        state.released.clear()
        return {"ok": True}

    return {"ok": False, "error": "unknown command " + str(kind)}


def exit_when_orphaned(parent):
    while True:
        if os.getppid() != parent:
            os._exit(0)
        time.sleep(0.5)


def main():
    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    threading.Thread(target=exit_when_orphaned, args=(os.getppid(),), daemon=True).start()
    answer({"port": server.server_address[1]})

    channel = sys.stdin.buffer

    for line in iter(channel.readline, b""):
        line = line.strip()

        if not line:
            continue

        try:
            command = json.loads(line)
            read_bodies(command, channel)
            result = run_command(command)
        except (ValueError, KeyError, TypeError) as e:
            result = {"ok": False, "error": str(e)}

        try:
            answer(result)
        except OSError:
            break

    os._exit(0)


if __name__ == "__main__":
    main()
