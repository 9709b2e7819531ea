/*
 * The main menu and its accelerators are flat tables, built once on first use. A SubMenu entry
 * opens a level that its matching EndSubMenu closes, so entry order encodes the nesting.
 * MenuCaption joins the two tables by appending the key text of the first accelerator whose
 * command matches, and FindMenuEntry finds an entry by command. Top-level entries also carry a
 * short caption, which the menu bar uses when the window is too narrow for the long ones.
 */
#include "ui/menu_table.h"

#include "extras/away_table.h"
#include "ui/commands.h"

namespace {

// Only top-level entries get a short caption; all others pass nullptr, and TopLevelCaption then
// falls back to the long caption.
MenuEntry Top(const char* caption, const char* shortCaption) { return {MenuKind::SubMenu, caption, 0, shortCaption}; }
MenuEntry Sub(const char* caption) { return {MenuKind::SubMenu, caption, 0, nullptr}; }
MenuEntry End() { return {MenuKind::EndSubMenu, nullptr, 0, nullptr}; }
// Field order: kind, caption, command, short caption; submenus, ends and separators carry command
// 0.
MenuEntry Item(const char* caption, int command) { return {MenuKind::Item, caption, command, nullptr}; }
MenuEntry Check(const char* caption, int command) { return {MenuKind::Check, caption, command, nullptr}; }
MenuEntry Radio(const char* caption, int command) { return {MenuKind::Radio, caption, command, nullptr}; }
MenuEntry Separator() { return {MenuKind::Separator, nullptr, 0, nullptr}; }
// The Away menu's radio item of a status: its command is kCmdAway0 + status.
MenuEntry AwayRadio(int status) { return Radio(AwayMenuLabel(status), kCmdAway0 + status); }
// Ties the two extra away statuses to their commands, so AwayRadio(kAwayCustomMessage) and
// AwayRadio(kAwayAutomatic) carry kCmdAwayCustom and kCmdAutoAway; the build fails if that
// numbering drifts.
static_assert(kCmdAway0 + kAwayCustomMessage == kCmdAwayCustom && kCmdAway0 + kAwayAutomatic == kCmdAutoAway);

// Each Top or Sub must be followed by its entries and exactly one End, and inner levels close
// before their parent; e.g. the Window menu ends with two Ends, one for Vertical/Horizontal Scroll
// and one for Window. The &Debug and &? top menus hold no entries in this table.
std::vector<MenuEntry> BuildMainMenu() {
  return {
      Top("&Yahoo", "&Y"),
      Item("&Login...", kCmdLogin), Item("&Chat...", kCmdChat), Check("&AutoConnect", kCmdAutoConnect), Separator(),
      Sub("&Account"),
      Item("&Change Password...", kCmdChangePassword), Item("&Delete Account...", kCmdDeleteAccount),
      Item("&Edit Account...", kCmdEditAccount), Item("&Logout...", kCmdLogout), Item("&Mail...", kCmdAccountMail),
      End(),
      Sub("&Features"),
      Item("&Audio Setup Wizard...", kCmdAudioSetup), Item("&Clubs...", kCmdClubs), Item("&Games...", kCmdGames),
      Item("&Help...", kCmdServiceHelp), Item("&News...", kCmdNews), Item("&Search/Find...", kCmdSearch),
      Item("&Terms of Service...", kCmdTerms),
      End(),
      Sub("&Report Abuse"),
      Item("&Yahoo Chat abuse", kCmdAbuseChat), Item("&Social Abuse", kCmdAbuseSocial),
      End(),
      Sub("&Transcript"),
      Item("&Open...", kCmdTranscriptOpen), Item("&Save...", kCmdTranscriptSave),
      End(),
      Separator(), Item("E&xit program", kCmdExit),
      End(),

      Top("&Edit", "&E"),
      Item("&Find Chat Text...", kCmdFindText), Item("&Insert Sound...", kCmdInsertSound),
      Item("Paste &Multiline...", kCmdPasteMultiline),
      End(),

      Top("&View", "&V"),
      Check("&RichText", kCmdRichText), Separator(), Check("&Bold", kCmdBold), Check("&Italic", kCmdItalic),
      Check("&Underline", kCmdUnderline), Check("&Rainbow Colors", kCmdRainbow),
      Check("&Standard Colors", kCmdStandardColors), Item("&Fonts&&Sizes...", kCmdFonts), Separator(),
      Check("Styled &Emotions", kCmdStyledEmotions), Check("Styled &PMs", kCmdStyledPms),
      Check("Styled &Thoughts", kCmdStyledThoughts),
      End(),

      Top("&Format", "&F"),
      Item("&Appearance...", kCmdAppearance), Item("&Blender (Rainbow)...", kCmdBlender),
      Item("&Layout...", kCmdLayout), Item("&User && Buddy List Colors...", kCmdListColors),
      Item("&WallPaper...", kCmdWallPaper), Item("Sounds...", kCmdSounds),
      End(),

      Top("&Toys", "&T"),
      Item("&Follow User...", kCmdFollowUser), Item("&Goto User...", kCmdGotoUser),
      Item("&Invite User...", kCmdInviteUser), Item("&Join a Room...", kCmdJoinRoom),
      Item("&List Rooms...", kCmdListRooms), Item("&Make a Room...", kCmdMakeRoom),
      Item("&Scan ALL Rooms...", kCmdScanRooms), Separator(), Item("&Buddys...", kCmdBuddies),
      Item("&Ignore...", kCmdIgnore), Item("&PM...", kCmdPm), Item("&Emote", kCmdEmoteMenu),
      Item("&Quick Profile...", kCmdQuickProfile), Item("&Voice...", kCmdVoice), Item("&Who Is...", kCmdWhoIs),
      Item("Send &Corvelle URL", kCmdSendUrl),
      End(),

      Top("&Away", "&A"),
      AwayRadio(0), AwayRadio(1), AwayRadio(2), AwayRadio(3), AwayRadio(4), AwayRadio(5), AwayRadio(6),
      AwayRadio(7), AwayRadio(8), AwayRadio(9), AwayRadio(kAwayCustomMessage), AwayRadio(kAwayAutomatic),
      Separator(),
      Check("&Away when Minimized", kCmdAwayMinimized),
      End(),

      Top("&Options", "&O"),
      Item("&Connection...", kCmdConnection), Item("&Extended Options...", kCmdExtendedOptions),
      Item("&Group Ignore...", kCmdGroupIgnore), Item("&Internet Time Beats...", kCmdInternetTime),
      Item("&Log Continuously...", kCmdLogContinuously), Item("&Mamma Says...", kCmdMammaSays),
      Item("&PM && Personal...", kCmdPmPersonal), Item("&Replacements...", kCmdReplacements),
      Item("&Spam Filters...", kCmdSpamFilters), Item("&Text To Speech...", kCmdTextToSpeech),
      Item("&WWW/FileSharing...", kCmdFileSharing), Item("&Xpert Options...", kCmdXpertOptions),
      End(),

      Top("&Window", "&W"),
      Item("&Clear Screen", kCmdClearScreen), Check("&FullScreen", kCmdFullScreen), Check("&History", kCmdHistory),
      Check("&Keep On Top", kCmdKeepOnTop), Check("S&nappy Help", kCmdSnappyHelp), Separator(),
      Sub("&Marquee"),
      Check("&Marquee Active", kCmdMarqueeActive), Check("Sm&ooth Scroll", kCmdMarqueeSmooth), Separator(),
      Radio("Slow", kCmdMarqueeSlow), Radio("Medium", kCmdMarqueeMedium), Radio("Fast", kCmdMarqueeFast),
      End(),
      Sub("&Show"),
      Check("&Button Bar", kCmdShowButtonBar), Check("&Clock/Meter", kCmdShowClock), Check("&Debug", kCmdShowDebug),
      Check("&Marquee", kCmdShowMarquee), Check("&Rejected PMs", kCmdShowRejectedPms),
      Check("&Top Window Menu", kCmdShowTopMenu), Check("&User List", kCmdShowUserList),
      End(),
      Sub("&Vertical/Horizontal Scroll"),
      Check("&Vertical Scroll", kCmdVerticalScroll), Check("With &Scroll Bar", kCmdScrollBar),
      Check("&Wrap Text", kCmdWrapText),
      End(),
      End(),

      Top("&Mail", "&M"),
      Item("&Read Mail...", kCmdReadMail), Item("&Send Mail...", kCmdSendMail),
      Sub("&Setup"),
      Item("&Incoming (POP3)...", kCmdPop3Setup), Item("&Outgoing (SMTP)...", kCmdSmtpSetup),
      End(),
      End(),

      Top("&Info", "&I"),
      Item("&Contribute!", kCmdContribute),
      Sub("&Documentation"),
      Item("&Commands", kCmdDocCommands), Item("&Getting Started", kCmdDocGettingStarted),
      Item("&Known Bugs", kCmdDocKnownBugs), Item("&License, Warranty and Privacy", kCmdDocLicense),
      Item("&Macros/Replacements", kCmdDocMacros), Item("&Release Notes", kCmdDocReleaseNotes),
      Item("&Styling, Colors and Rainbow Text", kCmdDocStyling), Item("&Tips && Tricks", kCmdDocTips),
      Item("&What's New in this Release", kCmdDocWhatsNew),
      End(),
      Sub("&For Chat Experts"),
      Item("&Beta Download", kCmdBetaDownload), Item("&Report a Bug", kCmdReportBug),
      End(),
      Sub("&Corvelle On The Web"),
      Item("&FAQ (Frequently Asked Questions)...", kCmdFaq), Item("&Homepage...", kCmdHomepage),
      End(),
      Separator(), Item("&Credits", kCmdCredits), Item("&Update...", kCmdUpdate), Item("&About", kCmdAbout),
      End(),

      Top("&Debug", "&D"),
      End(),

      Top("&?", "&?"),
      End(),
  };
}

// Each row gives the key, two flags matching the Ctrl and Alt in its key text, the command, and
// the text shown beside the menu item.
std::vector<Accelerator> BuildAccelerators() {
  // With kF = kKeyF2 - 2, kF + 2 is kKeyF2 and each later row adds one per function key, up to
  // F12.
  const int kF = kKeyF2 - 2;  // kF + n is the key Fn
  return {
      {'F', true, false, kCmdFindText, "Ctrl+F"},
      {'K', true, false, kCmdToolBar3002, "Ctrl+K"},
      {'L', true, false, kCmdClearScreen, "Ctrl+L"},
      {'L', false, true, kCmdFullScreen, "Alt+L"},
      {'S', true, false, kCmdFaceButton, "Ctrl+S"},
      {'T', true, false, kCmdToolBar3072, "Ctrl+T"},
      {kKeyUp, false, true, kCmdPageUpButton, "Alt+Up"},
      {kKeyDown, false, true, kCmdPageDownButton, "Alt+Down"},
      {kKeyLeft, false, true, kCmdAltLeft, "Alt+Left"},
      {kKeyRight, false, true, kCmdAltRight, "Alt+Right"},
      {kF + 2, false, false, kCmdFollowUser, "F2"},
      {kF + 3, false, false, kCmdGotoUser, "F3"},
      {kF + 4, false, false, kCmdInviteUser, "F4"},
      {kF + 5, false, false, kCmdJoinRoom, "F5"},
      {kF + 6, false, false, kCmdMakeRoom, "F6"},
      {kF + 7, false, false, kCmdBuddies, "F7"},
      {kF + 8, false, false, kCmdIgnore, "F8"},
      {kF + 9, false, false, kCmdPm, "F9"},
      {kF + 10, false, false, kCmdEmoteMenu, "F10"},
      {kF + 11, false, false, kCmdQuickProfile, "F11"},
      {kF + 12, false, false, kCmdVoice, "F12"},
  };
}

}  // namespace

const std::vector<MenuEntry>& MainMenuTable() {
  // Built on the first call under the language's static-initialisation guarantee; the returned
  // reference stays valid for the run.
  static const std::vector<MenuEntry> table = BuildMainMenu();
  return table;
}

const std::vector<Accelerator>& AcceleratorTable() {
  static const std::vector<Accelerator> table = BuildAccelerators();
  return table;
}

std::string MenuCaption(const MenuEntry& entry) {
  // Separators and ends have no caption and yield an empty string.
  std::string caption = entry.caption ? entry.caption : "";
  // Command 0 marks submenus, ends and separators, so no shortcut is looked up for them.
  if (entry.command == 0) return caption;
  // The first matching accelerator wins, e.g. Clear Screen becomes "&Clear Screen\tCtrl+L".
  for (const Accelerator& key : AcceleratorTable())
    if (key.command == entry.command) return caption + "\t" + key.keyText;
  return caption;
}

const char* TopLevelCaption(const MenuEntry& entry, bool narrow) {
  // A missing short caption falls back to the long one.
  return narrow && entry.shortCaption ? entry.shortCaption : entry.caption;
}

// Equal widths keep the long captions; only a strictly narrower window switches to the short ones.
bool UseShortCaptions(int windowWidth, int longCaptionsWidth) { return windowWidth < longCaptionsWidth; }

const MenuEntry* FindMenuEntry(int command) {
  // 0 is shared by every submenu, end and separator, so it never identifies a single entry.
  if (command == 0) return nullptr;
  // Linear scan: the first entry with the command wins, and the pointer into the static table
  // stays valid.
  for (const MenuEntry& entry : MainMenuTable())
    if (entry.command == command) return &entry;
  return nullptr;
}
