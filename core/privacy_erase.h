#pragma once
// The privacy erase at exit: when the user chose at login to erase all personal
// data, every section of the settings file and of its companion files is
// removed (the files themselves stay) once the user confirms.

// Asks and erases; does nothing unless `chosen`.
void RunPrivacyErase(bool chosen);
// Removes every section of the settings file and its companion files.
void EraseAllSettings();
