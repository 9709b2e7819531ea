#pragma once
// The Emotes window ("Emotes"): an owner-drawn list of the emote names, a
// check box with the target's name field below it, OK and Close, and a menu
// with the gender items, "&Close Emote Window after Selection" and Edit.
// Selecting an emote expands it and puts the result on the input line; a
// double click or OK also sends it as an emote (and closes the window when
// [Emote] Close is set); an emote that cannot be expanded beeps. Edit opens
// the Edit Emote window on the selected emote and saves the file after OK. One
// Emotes window exists at a time; it lives on the user-interface thread and
// keeps its placement as "Emotes".
#include <windows.h>

#include <functional>
#include <string>

#include "extras/emotes.h"

// What the window does outside itself. Every link must be given.
struct EmotesWindowLinks {
  std::function<void(const std::string& text)> putOnInputLine;
  EmoteSender send;  // sends a line as an emote
  // Opens a program through the shell ("NOTEPAD.EXE" with the file's path).
  std::function<bool(const std::string& program, const std::string& args)> openProgram;
};

inline constexpr int kEmotesListId = 1201;
inline constexpr int kEmotesTargetBoxId = 1202;
inline constexpr int kEmotesTargetFieldId = 1203;
inline constexpr char kEmotesTargetBox[] = "&To user";
// Menu items: the gender items are kEmotesGenderItemId + the gender.
inline constexpr int kEmotesGenderItemId = 1210;
inline constexpr int kEmotesCloseItemId = 1220;
inline constexpr int kEmotesEditItemId = 1221;
inline constexpr char kNotepadProgram[] = "NOTEPAD.EXE";

// Opens the Emotes window over `owner` for `emotes` (which must outlive it),
// aimed at `user` (the user list's selection, "" for none), or brings the
// open one to the front, aimed at `user` when one is given. Throws
// std::invalid_argument when a link is missing.
HWND OpenEmotesWindow(HWND owner, Emotes& emotes, const std::string& user, EmotesWindowLinks links);
// The open Emotes window, or null.
HWND EmotesWindow();
// Closes the open window (saving its placement).
void CloseEmotesWindow();
