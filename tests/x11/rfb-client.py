#!/usr/bin/env python3
"""A small VNC (RFB 3.8) client for the tests, on a server's Unix socket.

    rfb-client.py screens SOCKET WxH+X+Y [WxH+X+Y ...]
        Gives a TigerVNC X server (Xvnc, its -rfbunixpath) the outputs of a client's
        screens, as a VNC viewer spread over several monitors does: each screen becomes a
        RandR output of its own, which window managers and GTK see as real monitors.
        Exits 0 once the server has taken the layout.
    rfb-client.py input SOCKET ACTION [ACTION ...]
        Sends input through the server (wayvnc: its virtual pointer and keyboard), the
        actions in order: move:X,Y (the pointer to X, Y of the server's picture),
        click:X,Y (button 1 there), key:KEYSYM (a press and release, KEYSYM in hex),
        wait:SECONDS.
"""
import re
import socket
import struct
import sys
import time

EXTENDED_DESKTOP_SIZE = -308


def read_exactly(connection, count):
    data = b""
    while len(data) < count:
        chunk = connection.recv(count - len(data))
        if not chunk:
            raise SystemExit("rfb-client: the server closed the connection")
        data += chunk
    return data


def connect(path):
    """Connects without a password; returns the connection and the picture's size."""
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    connection.settimeout(60)
    for _ in range(600):
        try:
            connection.connect(path)
            break
        except (FileNotFoundError, ConnectionRefusedError):
            time.sleep(0.1)
    else:
        raise SystemExit(f"rfb-client: no server at {path}")
    read_exactly(connection, 12)
    connection.sendall(b"RFB 003.008\n")
    types = read_exactly(connection, read_exactly(connection, 1)[0])
    if 1 not in types:
        raise SystemExit("rfb-client: the server asks for a password")
    connection.sendall(b"\x01")
    if struct.unpack(">I", read_exactly(connection, 4))[0] != 0:
        raise SystemExit("rfb-client: the server refused the connection")
    connection.sendall(b"\x01")  # shared
    size = struct.unpack(">HH", read_exactly(connection, 4))
    read_exactly(connection, 16)
    read_exactly(connection, struct.unpack(">I", read_exactly(connection, 4))[0])
    return connection, size


def send_input(path, actions):
    connection, _ = connect(path)
    for action in actions:
        kind, _, value = action.partition(":")
        if kind in ("move", "click"):
            x, y = (int(n) for n in value.split(","))
            connection.sendall(struct.pack(">BBHH", 5, 0, x, y))
            if kind == "click":
                connection.sendall(struct.pack(">BBHH", 5, 1, x, y))
                connection.sendall(struct.pack(">BBHH", 5, 0, x, y))
        elif kind == "key":
            keysym = int(value, 16)
            connection.sendall(struct.pack(">BBHI", 4, 1, 0, keysym))
            connection.sendall(struct.pack(">BBHI", 4, 0, 0, keysym))
        elif kind == "wait":
            time.sleep(float(value))
        else:
            raise SystemExit(f"rfb-client: unknown action '{action}'")
    # The server has read everything once it answers a request sent after it.
    connection.sendall(struct.pack(">BBHHHH", 3, 1, 0, 0, 1, 1))
    connection.close()


def set_screens(path, texts):
    screens = []
    for text in texts:
        match = re.fullmatch(r"(\d+)x(\d+)\+(\d+)\+(\d+)", text)
        if not match:
            raise SystemExit(f"rfb-client: '{text}' is no WxH+X+Y")
        screens.append(tuple(int(n) for n in match.groups()))
    width = max(w + x for w, h, x, y in screens)
    height = max(h + y for w, h, x, y in screens)
    connection, (server_width, server_height) = connect(path)

    # Only a client that takes the extended size may set the layout; its update request
    # brings the layout's answer.
    connection.sendall(struct.pack(">BBHi", 2, 0, 1, EXTENDED_DESKTOP_SIZE))
    message = struct.pack(">BBHHBB", 251, 0, width, height, len(screens), 0)
    for number, (w, h, x, y) in enumerate(screens):
        message += struct.pack(">IHHHHI", number + 1, x, y, w, h, 0)
    connection.sendall(message)
    connection.sendall(struct.pack(">BBHHHH", 3, 1, 0, 0, server_width, server_height))

    # The server answers with a pseudo-rectangle of the extended size: x 1 (this client
    # asked), y the result (0 accepted).
    while True:
        kind = read_exactly(connection, 1)[0]
        if kind != 0:
            raise SystemExit(f"rfb-client: unexpected server message {kind}")
        read_exactly(connection, 1)
        (count,) = struct.unpack(">H", read_exactly(connection, 2))
        for _ in range(count):
            x, y, w, h, encoding = struct.unpack(">HHHHi", read_exactly(connection, 12))
            if encoding != EXTENDED_DESKTOP_SIZE:
                raise SystemExit(f"rfb-client: unexpected encoding {encoding}")
            number = read_exactly(connection, 4)[0]
            read_exactly(connection, 16 * number)
            if x == 1:
                if y != 0:
                    raise SystemExit(f"rfb-client: the server refused the layout (result {y})")
                return


def main():
    if len(sys.argv) < 4 or sys.argv[1] not in ("screens", "input"):
        raise SystemExit(__doc__)
    if sys.argv[1] == "screens":
        set_screens(sys.argv[2], sys.argv[3:])
    else:
        send_input(sys.argv[2], sys.argv[3:])


if __name__ == "__main__":
    main()
