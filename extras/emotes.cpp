/*
 * Holds the parsed emote tables and the [Emote] settings, and routes ':' lines through
 * ReadEmoteLine, ExpandEmote and the sender. The tables are read once and kept until Unload.
 * TakeLine, Names and Save each call Reload, so they see the file as it is on disk.
 */
#include "extras/emotes.h"

#include <stdexcept>
#include <utility>

#include "core/settings.h"
#include "extras/emote_line.h"
#include "platform/clock.h"

Emotes::Emotes(std::string folder, EmoteHost& host, MacroExpander macros)
    : folder_(std::move(folder)), host_(host), macros_(std::move(macros)) {
  if (!macros_) throw std::invalid_argument("the emotes need the program's macro expander");
}

void Emotes::Load() {
  // The gender is read again on every call, even when the tables are already loaded.
  gender_ = ReadIniInt(kEmoteSection, kEmoteGenderKey, kGenderUnset);
  if (loaded_) return;
  FolderEmoteStore store(folder_);
  std::optional<std::string> content = store.Read();
  // A file that cannot be read or is too large gives empty tables, so every name then finds no
  // emote.
  tables_ = content ? ParseEmoteFile(*content) : EmoteTables{};
  loaded_ = true;
}

void Emotes::Unload() {
  tables_ = EmoteTables{};
  loaded_ = false;
}

void Emotes::Reload() {
  Unload();
  Load();
}

std::vector<std::string> Emotes::Names() {
  Reload();
  std::vector<std::string> names;
  for (const StringEntry& emote : tables_.emotes.Entries()) names.emplace_back(EmoteName(emote.key));
  return names;
}

void Emotes::SetGender(int gender) {
  gender_ = gender;
  WriteIniInt(kEmoteSection, kEmoteGenderKey, gender);
}

bool Emotes::CloseAfterSelection() const { return ReadIniInt(kEmoteSection, kEmoteCloseKey, 0) != 0; }

void Emotes::SetCloseAfterSelection(bool close) { WriteIniInt(kEmoteSection, kEmoteCloseKey, close ? 1 : 0); }

ExpandedEmote Emotes::Expand(std::string_view name, std::string_view target, int gender) {
  if (host_.Anonymous()) return {EmoteResult::Done, std::string(name)};
  // OR-ing in 1 keeps the seed odd, and so never zero, whatever the tick count.
  if (!random_) random_.emplace(platform::TickMs() | 1u);
  return ExpandEmote(name, target, EmoteExpansion{tables_, gender, *random_, macros_});
}

EmoteLineOutcome Emotes::TakeLine(std::string_view line, const EmoteSender& send) {
  using Kind = EmoteLineRequest::Kind;
  const EmoteLineRequest request = ReadEmoteLine(line);
  auto sent = [&](std::string_view text) { return send(text) ? EmoteLineOutcome::Sent : EmoteLineOutcome::NotSent; };
  switch (request.kind) {
    case Kind::ChatText:
      return EmoteLineOutcome::ChatText;
    case Kind::Nothing:
      return EmoteLineOutcome::NotSent;
    case Kind::SendAsTyped:
      return sent(request.text);
    case Kind::ByName:
      break;
  }
  Reload();
  const ExpandedEmote emote =
      request.name.empty() ? ExpandedEmote{} : Expand(request.name, request.target, gender_);
  switch (emote.result) {
    case EmoteResult::Done:
      return sent(emote.text);
    case EmoteResult::Failed:
      host_.Beep();
      return EmoteLineOutcome::NotSent;
    case EmoteResult::NoSuchEmote:
      break;
  }
  return sent(request.text);
}

EmoteSave Emotes::Save(const std::vector<std::string>& lines) {
  FolderEmoteStore store(folder_);
  EmoteSave saved = SaveEmotes(store, lines);
  // The tables are reloaded whether or not the save succeeded.
  Reload();
  return saved;
}
