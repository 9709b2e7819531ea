"""Start-up and shutdown of Corvelle.exe: the settings file, the first-start
measuring, the -i option and the self-update swap."""
import os
import shutil
import time
import unittest

from harness import CORVELLE, WineTest, calibrated_line, read_ini, wine_env, winpath


class StartupTest(WineTest):
    def test_fresh_settings_file_gets_version_and_placement(self):
        ini = self.path("T.INI")
        corvelle = self.start(CORVELLE, "-i", winpath(ini))
        self.assertIn("measure your computers speed", corvelle.answer("This test will only happen 1 time.", "ok"))
        self.assertIn("Corvelle has measured your computers speed", corvelle.answer("Test complete, Thank you.", "ok"))
        corvelle.wait_window("Corvelle:class")
        corvelle.close("Corvelle:class")
        self.assertEqual(corvelle.wait(), 0)
        settings = read_ini(ini)
        self.assertEqual(settings["Options"]["Version"], "0xE2")
        self.assertRegex(settings["Placement"]["Main"], r"^-?\d+,-?\d+,\d+,\d+,\d+$")
        self.assertIn("Calibrated", settings["Options"])

    def test_invalid_ini_option_warns_and_uses_the_default_file(self):
        default_ini = os.path.join(wine_env()["WINEPREFIX"], "drive_c", "windows", "CORVELLE.INI")
        for bad in ("my.ini", "C:\\x\\my.cfg"):
            with self.subTest(bad=bad):
                if os.path.exists(default_ini):
                    os.remove(default_ini)
                with open(default_ini, "w", newline="") as f:
                    f.write("[Options]\r\n" + calibrated_line() + "\r\n")
                corvelle = self.start(CORVELLE, "-i", bad)
                text = corvelle.answer("Corvelle", "ok")
                self.assertIn("Ini filename must contain a path specifier", text)
                corvelle.wait_window("Corvelle:class")
                corvelle.close("Corvelle:class")
                self.assertEqual(corvelle.wait(), 0)
                self.assertIn("Main", read_ini(default_ini)["Placement"])
        os.remove(default_ini)

    def test_declined_update_can_be_removed(self):
        program = os.path.join(self.dir, "Corvelle.exe")
        shutil.copy(CORVELLE, program)
        update = self.write("Corvelle.new", "an update")
        ini = self.write("T.INI", "[Options]\r\n" + calibrated_line() + "\r\n")
        corvelle = self.start(program, "-i", winpath(ini))
        self.assertIn("Is it OK to activate now?", corvelle.answer("Corvelle Update", "no"))
        self.assertIn("permanently remove the update", corvelle.answer("Corvelle Update Delete", "yes"))
        corvelle.wait_window("Corvelle:class")
        self.assertFalse(os.path.exists(update))
        corvelle.close("Corvelle:class")
        self.assertEqual(corvelle.wait(), 0)

    def test_accepted_update_replaces_the_program(self):
        program = os.path.join(self.dir, "Corvelle.exe")
        with open(program, "wb") as f:
            f.write(b"the old program")
        shutil.copy(CORVELLE, self.path("Corvelle.new"))
        ini = self.write("T.INI", "[Options]\r\n" + calibrated_line() + "\r\n")
        # The old program is a stand-in file: start the swap from a copy named
        # like the update, as the old program would after the user said Yes.
        updater = self.start(self.path("Corvelle.new"), "-i", winpath(ini))
        self.assertIn("completed successfully", updater.answer("Corvelle Update", "ok"))
        with open(program, "rb") as f:
            self.assertEqual(f.read(16), open(CORVELLE, "rb").read(16))
        updater.wait_window("Corvelle:class")
        deadline = time.time() + 15
        while os.path.exists(self.path("Corvelle.new")) and time.time() < deadline:
            time.sleep(0.2)
        self.assertFalse(os.path.exists(self.path("Corvelle.new")), "the leftover update is removed")
        updater.close("Corvelle:class")


if __name__ == "__main__":
    unittest.main()
