#!/usr/bin/python3
"""A mail server for the tests, on 127.0.0.1 and a free port.

Every accepted message is stored in the folder as NNNN.eml (the bytes as
received) beside NNNN.json (the envelope: sender and recipients); the .eml
appears last, whole. When it listens, the server prints "PORT <n>" on its
standard output. SIGTERM stops it.

With --stall the server stops answering at one point of every session, as a
stuck server does: "greeting" (it accepts the connection and never greets),
"mail" (no reply to MAIL FROM) or "data" (no reply to the message's final
"."). It says "STALLED" on its standard error each time.
"""
import argparse
import asyncio
import json
import os
import signal
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


async def stall():
    print("STALLED", file=sys.stderr, flush=True)
    await asyncio.Event().wait()


class Store:
    def __init__(self, folder, refused, stall_at=""):
        self.folder = folder
        self.refused = {address.lower() for address in refused}
        self.stall_at = stall_at
        self.count = 0

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if self.stall_at == "mail":
            await stall()
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.refused:
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.stall_at == "data":
            await stall()
        self.count += 1
        base = os.path.join(self.folder, "%04d" % self.count)
        write(base + ".json", json.dumps(
            {"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos}).encode())
        write(base + ".eml", envelope.original_content)
        return "250 Message accepted for delivery"


def write(path, data):
    with open(path + ".part", "wb") as out:
        out.write(data)
    os.rename(path + ".part", path)


class Authenticator:
    def __init__(self, user, password):
        self.user = user.encode()
        self.password = password.encode()

    def __call__(self, server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login == self.user
              and auth_data.password == self.password)
        return AuthResult(success=ok, handled=False)


async def serve(args):
    loop = asyncio.get_running_loop()
    store = Store(args.folder, args.refuse, args.stall)
    authenticator = Authenticator(args.user, args.password) if args.user else None

    def session():
        return SMTP(store, hostname="localhost", loop=loop,
                    data_size_limit=args.size_limit or 33554432,
                    authenticator=authenticator, auth_required=authenticator is not None,
                    auth_require_tls=False)

    class Silent(asyncio.Protocol):
        def connection_made(self, transport):
            self.transport = transport  # kept open, never answered
            print("STALLED", file=sys.stderr, flush=True)

    server = await loop.create_server(Silent if args.stall == "greeting" else session,
                                      "127.0.0.1", 0)
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    stop = asyncio.Event()
    loop.add_signal_handler(signal.SIGTERM, stop.set)
    loop.add_signal_handler(signal.SIGINT, stop.set)
    await stop.wait()
    server.close()
    if not args.stall:  # a stalled session would hold the wait for ever
        await server.wait_closed()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--refuse", action="append", default=[])
    parser.add_argument("--size-limit", type=int, default=0)
    parser.add_argument("--stall", choices=["greeting", "mail", "data"], default="")
    asyncio.run(serve(parser.parse_args()))


if __name__ == "__main__":
    main()
