# A local SMTP server for the tests: prints its port, appends every message
# it accepts to the file named first, and stops when its input closes. The
# TLS server of the mail tests takes its held-port server from here.
import socket
import sys

from aiosmtpd.controller import Controller


class HeldPortController(Controller):
    """Serves the socket it is given: the port stays this server's from the
    moment it was bound, so no program running alongside can take it first."""

    def __init__(self, sock, handler, **kwargs):
        self.held = sock
        super().__init__(handler, hostname="127.0.0.1", port=sock.getsockname()[1], **kwargs)

    def _create_server(self):
        return self.loop.create_server(self._factory_invoker, sock=self.held,
                                       ssl=self.ssl_context)


def held_socket():
    sock = socket.socket()
    sock.bind(("127.0.0.1", 0))
    return sock


class Sink:
    async def handle_DATA(self, server, session, envelope):
        with open(sys.argv[1], "ab") as f:
            f.write(b"RCPT " + ",".join(envelope.rcpt_tos).encode() + b"\n")
            f.write(envelope.content)
        return "250 OK"


if __name__ == "__main__":
    controller = HeldPortController(held_socket(), Sink())
    controller.start()
    print("port", controller.port, flush=True)
    sys.stdin.read()
    controller.stop()
