#pragma once
// Command numbers of the main window: menu entries, accelerators and the
// controls of the panes.

enum Command : int {
  // Controls of the panes and the tool bar.
  kCmdDisplay = 1020,      // the chat display
  kCmdInputLine = 1021,
  kCmdUserList = 1022,
  kCmdSecondList = 1023,
  kCmdMarquee = 1024,
  kCmdLineCounter = 1025,
  kCmdClock = 1026,
  kCmdIgnoreButton = 1027,
  kCmdSpeak = 1030,
  kCmdThink = 1031,
  kCmdEmote = 1032,
  kCmdUsersButton = 1040,
  kCmdBuddiesButton = 1041,
  kCmdScrollButton = 1042,
  kCmdBoldButton = 1043,
  kCmdItalicButton = 1044,
  kCmdUnderlineButton = 1045,
  kCmdColorButton = 1046,
  kCmdFadeButton = 1047,
  kCmdColourList = 1048,
  kCmdFaceButton = 1049,
  kCmdMinButton = 1050,
  kCmdMedButton = 1051,
  kCmdMaxButton = 1052,
  kCmdPrevButton = 1053,
  kCmdRoomButton = 1054,
  kCmdPageUpButton = 1055,
  kCmdPageDownButton = 1056,
  kCmdToolBar3002 = 3002,  // tool-bar commands reached by Ctrl+K and Ctrl+T
  kCmdToolBar3072 = 3072,
  kCmdAltLeft = 40052,     // Alt+Left and Alt+Right
  kCmdAltRight = 40053,
  kCmdDeferredAction = 40055,  // timer 3: the deferred action on the kept user name

  // Yahoo
  kCmdLogin = 40100, kCmdChat, kCmdAutoConnect,
  kCmdChangePassword, kCmdDeleteAccount, kCmdEditAccount, kCmdLogout, kCmdAccountMail,
  kCmdAudioSetup, kCmdClubs, kCmdGames, kCmdServiceHelp, kCmdNews, kCmdSearch, kCmdTerms,
  kCmdAbuseChat, kCmdAbuseSocial, kCmdTranscriptOpen, kCmdTranscriptSave, kCmdExit,
  // Edit
  kCmdFindText = 40130, kCmdInsertSound, kCmdPasteMultiline,
  // View
  kCmdRichText = 40140, kCmdBold, kCmdItalic, kCmdUnderline, kCmdRainbow, kCmdStandardColors, kCmdFonts,
  kCmdStyledEmotions, kCmdStyledPms, kCmdStyledThoughts,
  // Format
  kCmdAppearance = 40160, kCmdBlender, kCmdLayout, kCmdListColors, kCmdWallPaper, kCmdSounds,
  // Toys
  kCmdFollowUser = 40170, kCmdGotoUser, kCmdInviteUser, kCmdJoinRoom, kCmdListRooms, kCmdMakeRoom, kCmdScanRooms,
  kCmdBuddies, kCmdIgnore, kCmdPm, kCmdEmoteMenu, kCmdQuickProfile, kCmdVoice, kCmdWhoIs, kCmdSendUrl,
  // Away: states 0 to 11, then Away when Minimized
  kCmdAway0 = 40200, kCmdAwayCustom = 40210, kCmdAutoAway = 40211, kCmdAwayMinimized = 40212,
  // Options
  kCmdConnection = 40220, kCmdExtendedOptions, kCmdGroupIgnore, kCmdInternetTime, kCmdLogContinuously,
  kCmdMammaSays, kCmdPmPersonal, kCmdReplacements, kCmdSpamFilters, kCmdTextToSpeech, kCmdFileSharing,
  kCmdXpertOptions,
  // Window
  kCmdClearScreen = 40240, kCmdFullScreen, kCmdHistory, kCmdKeepOnTop, kCmdSnappyHelp,
  kCmdMarqueeActive, kCmdMarqueeSmooth, kCmdMarqueeSlow, kCmdMarqueeMedium, kCmdMarqueeFast,
  kCmdShowButtonBar, kCmdShowClock, kCmdShowDebug, kCmdShowMarquee, kCmdShowRejectedPms, kCmdShowTopMenu,
  kCmdShowUserList, kCmdVerticalScroll, kCmdScrollBar, kCmdWrapText,
  // Mail
  kCmdReadMail = 40270, kCmdSendMail, kCmdPop3Setup, kCmdSmtpSetup,
  // Info
  kCmdContribute = 40280, kCmdDocCommands, kCmdDocGettingStarted, kCmdDocKnownBugs, kCmdDocLicense,
  kCmdDocMacros, kCmdDocReleaseNotes, kCmdDocStyling, kCmdDocTips, kCmdDocWhatsNew, kCmdBetaDownload,
  kCmdReportBug, kCmdFaq, kCmdHomepage, kCmdCredits, kCmdUpdate, kCmdAbout,

  // The notification-area icon's menu.
  kCmdTrayBuddies = 40320, kCmdTrayShow, kCmdTrayHide, kCmdTrayClose,
  // The manager window's system menu.
  kCmdManagerRestore = 40330,
};
