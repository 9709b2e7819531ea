"""Shared set-up: one service process per test class, with its control channel."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from localsvc.client import LocalService  # noqa: E402
import chatclient  # noqa: E402


class ServiceTestCase(unittest.TestCase):
    """Starts the service once for the class; tests share it."""

    service_args = ["--quiet-room", "--seed", "7", "--reply-delay", "0.05"]

    @classmethod
    def setUpClass(cls):
        cls.service = LocalService(cls.service_args).start()
        cls.ports = cls.service.ports
        cls.ctl = cls.service.control()

    @classmethod
    def tearDownClass(cls):
        cls.ctl.close()
        code = cls.service.stop()
        if code != 0:
            raise AssertionError("service exited with %r" % code)

    def setUp(self):
        self.clients = []

    def tearDown(self):
        for client in self.clients:
            client.close()
        # Every test must leave the service alive and answering.
        self.assertEqual(self.ctl.command("ping"), "pong")

    def track(self, client):
        self.clients.append(client)
        return client

    def ycht_in_room(self, room="Chat Central:1"):
        """A YCHT client logged in as demo, in `room`, its entry read."""
        _, cookie = chatclient.web_login(self.ports["http"], "demo", "demo")
        client = self.track(chatclient.YchtClient(self.ports["ycht"]))
        client.login("demo", cookie)
        client.join(room)
        client.expect(0x11, lambda p: len(p.fields) >= 7)
        return client

    def warnings_since(self, mark):
        return self.ctl.records(since=mark, dir="event", kind="warning")
