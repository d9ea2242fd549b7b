# A local SMTP server for the tests: prints its port, appends every message
# it accepts to the file named first, and stops when its input closes.
import socket
import sys

from aiosmtpd.controller import Controller


class Sink:
    async def handle_DATA(self, server, session, envelope):
        with open(sys.argv[1], "ab") as f:
            f.write(b"RCPT " + ",".join(envelope.rcpt_tos).encode() + b"\n")
            f.write(envelope.content)
        return "250 OK"


probe = socket.socket()
probe.bind(("127.0.0.1", 0))
port = probe.getsockname()[1]
probe.close()
controller = Controller(Sink(), hostname="127.0.0.1", port=port)
controller.start()
print("port", port, flush=True)
sys.stdin.read()
controller.stop()
