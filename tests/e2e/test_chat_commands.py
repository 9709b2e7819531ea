"""The chat commands typed into Corvelle.exe's input line against the local
chat service, in YCHT and YMSG: /join enters another room (the service sees
the join, the user list shows the room's users), /ping 5 is saved and pings on
the wire, /ignore hides a user's lines and is saved, /leave empties the room,
/nolist and /list hide and show the user list (saved), and /roll reaches the
wire (YMSG refuses it in its own words, and the input line keeps it), /knock
asks for a full room until it is entered, /pkt puts a packet of its own on
the wire, /codepage is saved and in force for the next line, /motd and the
/automotd word send the lines of motd.txt beside the program, /resolve
reports a name's address and /fasthost measures the chat servers and keeps
the local service."""
import os
import time
import unittest

from chat_room import DISPLAY, INPUT_LINE, MAIN, USER_LIST, ChatRoomTest
from harness import BUILD, read_ini

# Requests as the service records them: (YCHT type, YMSG service).
PING = (0x62, 161)
DICE = 0x71
LEAVE = 0x12
kKnockPeriod = 5  # seconds between a knock's tries


class ChatCommandsTest(ChatRoomTest):
    def display(self):
        return self.tool("itemtext", MAIN, DISPLAY)

    def users(self):
        return self.tool("rows", MAIN, USER_LIST).splitlines()

    def type_line(self, line):
        self.tool("enter", MAIN, INPUT_LINE, line)

    def enter_room(self, label):
        ini = self.settings()
        corvelle, proto = self.join_room(label, ini)
        self.assertTrue(self.shows("rows", USER_LIST, "sunny_dee"), "the room's users are listed")
        return corvelle, proto, ini

    def settle(self, marker):
        """A line from someone who is never filtered, then waits until it is
        shown: every line the service sent before it has been handled."""
        self.ctl.call("sim", "say", "captain_nemo2001", marker)
        self.assertTrue(self.shows("itemtext", DISPLAY, marker), "the marker line %r is shown" % marker)

    def wait_saved(self, ini, section, key, value, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if read_ini(ini).get(section, {}).get(key) == value:
                return True
            time.sleep(0.2)
        return False

    # ---- /join
    def check_join(self, label):
        corvelle, proto, _ = self.enter_room(label)
        mark = self.ctl.mark()
        self.type_line("/join Berlin")
        join = self.ctl.wait(15000, since=mark, dir="in", proto=proto, service=0x11 if proto == "ycht" else 152)
        self.assertIn("Berlin", bytes.fromhex(join["hex"]).decode("latin-1"))
        self.assertTrue(self.shows("rows", USER_LIST, "klaus_de"), "the new room's users are listed")
        self.assertTrue(self.shows("rows", USER_LIST, "sunny_dee", present=False), "the old room's users are gone")
        self.assertTrue(self.shows("itemtext", DISPLAY, "You are now in Berlin:1"), "the new room's banner")
        self.assertEqual(self.tool("itemtext", MAIN, INPUT_LINE), "", "the input line is emptied")
        self.assertNotIn("BOGUS", self.display(), "the entry was the one asked for")
        corvelle.close(MAIN)

    def test_join_enters_another_room_in_ycht(self):
        self.check_join("YCHT")

    def test_join_enters_another_room_in_ymsg10(self):
        self.check_join("YMSG10")

    # ---- /ping
    def check_ping(self, label):
        corvelle, proto, ini = self.enter_room(label)
        mark = self.ctl.mark()
        self.type_line("/ping 5")
        self.ctl.wait(15000, since=mark, dir="in", proto=proto, service=PING[0] if proto == "ycht" else PING[1])
        self.assertTrue(self.shows("itemtext", DISPLAY, "*** Will Ping every 5 minutes while connected."))
        self.assertTrue(self.wait_saved(ini, "Options", "PingMinutes", "0x5"), "the period is saved at once")
        self.type_line("/noping")
        self.assertTrue(self.shows("itemtext", DISPLAY, "*** Ping timer disabled."))
        self.assertTrue(self.wait_saved(ini, "Options", "PingMinutes", "0x0"))
        corvelle.close(MAIN)

    def test_ping_is_saved_and_pings_on_the_wire_in_ycht(self):
        self.check_ping("YCHT")

    def test_ping_is_saved_and_pings_on_the_wire_in_ymsg9(self):
        self.check_ping("YMSG9")

    # ---- /ignore
    def check_ignore(self, label):
        corvelle, proto, ini = self.enter_room(label)
        self.type_line("/ignore rosebud_77")
        self.assertTrue(self.shows("itemtext", DISPLAY, "rosebud_77 will be ignored for 7 days."))
        self.assertTrue(self.shows("rows", USER_LIST, "rosebud_77", present=False), "the user leaves the list")
        self.ctl.call("sim", "say", "rosebud_77", "you cannot hear me now")
        self.settle("the ignore marker")
        self.assertNotIn("you cannot hear me now", self.display(), "the ignored user's line is hidden")
        deadline = time.time() + 10
        while time.time() < deadline and not any(
                v.startswith("rosebud_77,0x") for v in read_ini(ini).get("Ignore", {}).values()):
            time.sleep(0.2)
        self.assertTrue(any(v.startswith("rosebud_77,0x") for v in read_ini(ini).get("Ignore", {}).values()),
                        "the ignore list is saved at once")
        self.type_line("/noignore rosebud_77")
        self.assertTrue(self.shows("itemtext", DISPLAY, "rosebud_77 was yanked back from iggyland."))
        corvelle.close(MAIN)

    def test_ignore_hides_the_user_and_is_saved_in_ycht(self):
        self.check_ignore("YCHT")

    def test_ignore_hides_the_user_and_is_saved_in_ymsg10(self):
        self.check_ignore("YMSG10")

    # ---- /leave, /list, /roll
    def test_leave_list_and_roll_in_ycht(self):
        corvelle, proto, ini = self.enter_room("YCHT")
        mark = self.ctl.mark()
        self.type_line("/roll")
        dice = self.ctl.wait(15000, since=mark, dir="in", proto=proto, service=DICE)
        self.assertIn("roll 1", bytes.fromhex(dice["hex"]).decode("latin-1"))

        self.type_line("/nolist")
        self.assertTrue(self.wait_saved(ini, "Options", "ShowUserList", "0x0"), "the user list is hidden")
        self.type_line("/list")
        self.assertTrue(self.wait_saved(ini, "Options", "ShowUserList", "0x1"), "and shown again")

        mark = self.ctl.mark()
        self.type_line("/leave")
        leave = self.ctl.wait(15000, since=mark, dir="in", proto=proto, service=LEAVE)
        self.assertIn("Chat Central", bytes.fromhex(leave["hex"]).decode("latin-1"))
        self.assertTrue(self.shows("rows", USER_LIST, "sunny_dee", present=False), "the room's users are gone")
        self.assertEqual(self.tool("itemtext", MAIN, INPUT_LINE), "", "the input line is emptied")
        corvelle.close(MAIN)

    def test_roll_is_refused_in_ymsg_and_the_line_stays(self):
        corvelle, proto, _ = self.enter_room("YMSG9")
        mark = self.ctl.mark()
        self.type_line("/roll 2")
        self.assertTrue(self.shows("itemtext", DISPLAY, "not implemented for YMSG"), "the refusal is shown")
        self.assertEqual(self.tool("itemtext", MAIN, INPUT_LINE), "/roll 2", "the input line keeps the command")
        self.settle("the roll marker")
        self.assertEqual(self.ctl.count(since=mark, dir="in", has="roll 2"), 0, "nothing went out")
        corvelle.close(MAIN)

    # ---- /knock
    def check_knock(self, label):
        corvelle, proto, _ = self.enter_room(label)
        join = 0x11 if proto == "ycht" else 152
        # Berlin is full for the next two joins: the knock's first try and the
        # first tick of its timer fail, the second tick enters.
        self.ctl.call("failjoin", "last", "full", "2")
        mark = self.ctl.mark()
        self.type_line("/knock Berlin")
        self.assertTrue(self.shows("itemtext", DISPLAY, "Knocking on 'Berlin's door (use /noknock to stop)"))
        self.assertTrue(self.shows("itemtext", DISPLAY, "You are now in Berlin:1", timeout=40), "the knock got in")
        self.assertEqual(self.ctl.count(since=mark, dir="in", proto=proto, service=join), 3,
                         "asked at once and on two ticks")
        self.assertTrue(self.shows("rows", USER_LIST, "klaus_de"), "the room's users are listed")
        time.sleep(kKnockPeriod + 1)
        self.assertEqual(self.ctl.count(since=mark, dir="in", proto=proto, service=join), 3,
                         "in the room, the knock has stopped")
        self.type_line("/knock")
        self.assertTrue(self.shows("itemtext", DISPLAY, "*** You are already IN 'Berlin"))
        corvelle.close(MAIN)

    def test_knock_asks_for_a_full_room_until_it_is_entered_in_ycht(self):
        self.check_knock("YCHT")

    def test_knock_asks_for_a_full_room_until_it_is_entered_in_ymsg10(self):
        self.check_knock("YMSG10")

    # ---- /pkt, /codepage
    def test_pkt_sends_its_packet_and_codepage_is_saved_and_in_force(self):
        corvelle, proto, ini = self.enter_room("YCHT")
        mark = self.ctl.mark()
        self.type_line("/pkt 71 roll\\0403")
        dice = self.ctl.wait(15000, since=mark, dir="in", proto=proto, service=DICE)
        self.assertIn("roll 3", bytes.fromhex(dice["hex"]).decode("latin-1"), "the escape was decoded")
        self.type_line("/pkt zz text")
        self.assertTrue(self.shows("itemtext", DISPLAY, "usage: /pkt hex-code text"))
        self.assertEqual(self.tool("itemtext", MAIN, INPUT_LINE), "/pkt zz text", "the line stays for correction")
        self.tool("settext", MAIN, INPUT_LINE, "")

        self.type_line("/codepage 1251")
        self.assertTrue(self.shows("itemtext", DISPLAY, "*** codepage: 1251 (was 0)"))
        self.assertTrue(self.wait_saved(ini, "Options", "CodePage", "0x4E3") or
                        self.wait_saved(ini, "Options", "CodePage", "0x4e3"), "the page is saved at once")
        self.assertEqual(read_ini(ini)["Options"].get("UseCodePage"), "0x1")
        mark = self.ctl.mark()
        self.type_line("\u00e0\u00e1\u00e2")  # the bytes E0 E1 E2: "абв" in 1251
        self.ctl.wait(15000, since=mark, dir="in", proto=proto, service=0x41,
                      has="\u00d0\u00b0\u00d0\u00b1\u00d0\u00b2")  # sent as UTF-8 from 1251
        self.type_line("/codepage 4242")
        self.assertTrue(self.shows("itemtext", DISPLAY, "*** codepage: 4242 is not one of the INSTALLED codepages: ["))
        corvelle.close(MAIN)

    # ---- /motd, /automotd
    def test_motd_by_command_and_by_another_users_word_in_ycht(self):
        path = os.path.join(BUILD, "motd.txt")
        self.assertFalse(os.path.exists(path), "no motd.txt of another run beside the program")
        corvelle, proto, ini = self.enter_room("YCHT")
        self.type_line("/motd")
        self.assertTrue(self.shows("itemtext", DISPLAY,
                                   "*** No message of the day: write its lines in motd.txt beside the program."))
        self.assertEqual(self.tool("itemtext", MAIN, INPUT_LINE), "/motd", "the line stays")
        self.tool("settext", MAIN, INPUT_LINE, "")

        with open(path, "w", newline="") as f:
            f.write("Penguins welcome, says %NAME%\r\n\r\nSecond tip of the day\r\n")
        self.addCleanup(os.remove, path)
        mark = self.ctl.mark()
        self.type_line("/motd")
        self.ctl.wait(15000, since=mark, dir="in", proto=proto, service=0x41, has="Penguins welcome, says demo")

        self.type_line("/automotd penguin")
        self.assertTrue(self.shows("itemtext", DISPLAY, "*** Message Of The Day triggers on word 'penguin'."))
        self.assertTrue(self.wait_saved(ini, "Options", "MotdKey", "penguin"), "the word is saved at once")
        mark = self.ctl.mark()
        self.ctl.call("sim", "say", "captain_nemo2001", "who likes PENGUINS here?")
        self.ctl.wait(15000, since=mark, dir="in", proto=proto, service=0x41, has="Second tip of the day")
        self.ctl.call("sim", "say", "captain_nemo2001", "a penguin again, within the minute")
        self.settle("the motd marker")
        time.sleep(2)
        self.assertEqual(self.ctl.count(since=mark, dir="in", has="Second tip of the day"), 1, "sent once")
        self.assertEqual(self.ctl.count(since=mark, dir="in", has="Penguins welcome"), 0, "one a minute")
        corvelle.close(MAIN)

    # ---- /resolve, /fasthost
    def test_resolve_and_fasthost_keep_the_local_service_in_ycht(self):
        corvelle, proto, ini = self.enter_room("YCHT")
        self.type_line("/resolve localhost")
        self.assertTrue(self.shows("itemtext", DISPLAY, "*** Resolve 'localhost' -> 127.0.0.1"))
        port = self.service.ports["ycht"]
        self.type_line("/fasthost")
        self.assertTrue(self.shows("itemtext", DISPLAY, "*** 127.0.0.1:%d answered in " % port))
        self.assertTrue(self.shows("itemtext", DISPLAY, "*** Fastest host: 127.0.0.1:%d (" % port, timeout=120),
                        "the local service is the fastest")
        display = self.display()
        self.assertIn("*** cs.chat.yahoo.com:%d did not answer" % port, display)
        self.assertIn("ms), used from the next connection", display)
        self.assertTrue(self.wait_saved(ini, "Options", "Serv", "127.0.0.1"))
        corvelle.close(MAIN)


if __name__ == "__main__":
    unittest.main()
