#!/usr/bin/env python3
"""Gives a TigerVNC X server (Xvnc) the outputs of a client's screens, as a VNC viewer
spread over several monitors does: each screen becomes a RandR output of its own, which
window managers and GTK see as real monitors.

    vnc-screens.py SOCKET WxH+X+Y [WxH+X+Y ...]

SOCKET is the server's -rfbunixpath. Exits 0 once the server has taken the layout.
"""
import re
import socket
import struct
import sys

EXTENDED_DESKTOP_SIZE = -308


def read_exactly(connection, count):
    data = b""
    while len(data) < count:
        chunk = connection.recv(count - len(data))
        if not chunk:
            raise SystemExit("vnc-screens: the server closed the connection")
        data += chunk
    return data


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    screens = []
    for text in sys.argv[2:]:
        match = re.fullmatch(r"(\d+)x(\d+)\+(\d+)\+(\d+)", text)
        if not match:
            raise SystemExit(f"vnc-screens: '{text}' is no WxH+X+Y")
        screens.append(tuple(int(n) for n in match.groups()))
    width = max(w + x for w, h, x, y in screens)
    height = max(h + y for w, h, x, y in screens)

    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    connection.settimeout(60)
    connection.connect(sys.argv[1])
    read_exactly(connection, 12)
    connection.sendall(b"RFB 003.008\n")
    types = read_exactly(connection, read_exactly(connection, 1)[0])
    if 1 not in types:
        raise SystemExit("vnc-screens: the server asks for a password (run it with -SecurityTypes None)")
    connection.sendall(b"\x01")
    if struct.unpack(">I", read_exactly(connection, 4))[0] != 0:
        raise SystemExit("vnc-screens: the server refused the connection")
    connection.sendall(b"\x01")  # shared
    server_width, server_height = struct.unpack(">HH", read_exactly(connection, 4))
    read_exactly(connection, 16)
    read_exactly(connection, struct.unpack(">I", read_exactly(connection, 4))[0])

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
            raise SystemExit(f"vnc-screens: unexpected server message {kind}")
        read_exactly(connection, 1)
        (count,) = struct.unpack(">H", read_exactly(connection, 2))
        for _ in range(count):
            x, y, w, h, encoding = struct.unpack(">HHHHi", read_exactly(connection, 12))
            if encoding != EXTENDED_DESKTOP_SIZE:
                raise SystemExit(f"vnc-screens: unexpected encoding {encoding}")
            number = read_exactly(connection, 4)[0]
            read_exactly(connection, 16 * number)
            if x == 1:
                if y != 0:
                    raise SystemExit(f"vnc-screens: the server refused the layout (result {y})")
                return


if __name__ == "__main__":
    main()
