#pragma once
// Resource identifiers of Corvelle.exe. Control identifiers of the main
// dialog equal the command numbers of ui/commands.h (checked where they are
// used).
#define IDI_CORVELLE 1
#define IDD_MAIN 127
#define IDD_CONNECTION 200
#define IDD_LAYOUT 201

// The record's eight bitmaps and two cursors.
#define IDB_RECEIVE_DIM 300
#define IDB_RECEIVE_LIT 301
#define IDB_SEND_DIM 302
#define IDB_SEND_LIT 303
#define IDB_MARK_BUDDY 304
#define IDB_MARK_AWAY 305
#define IDB_MARK_IGNORED 306
#define IDB_MARK_WEBCAM 307
#define IDC_CURSOR_SPLITTER 320
#define IDC_CURSOR_HAND 321

// The main dialog's controls.
#define IDC_MAIN_DISPLAY 1020
#define IDC_INPUT_LINE 1021
#define IDC_USER_LIST 1022
#define IDC_SECOND_LIST 1023
#define IDC_MARQUEE 1024
#define IDC_LINE_COUNTER 1025
#define IDC_CLOCK 1026
#define IDC_IGNORE 1027
#define IDC_SPEAK 1030
#define IDC_THINK 1031
#define IDC_EMOTE 1032
#define IDC_USERS 1040
#define IDC_BUDDIES 1041
#define IDC_SCROLL 1042
#define IDC_BOLD 1043
#define IDC_ITALIC 1044
#define IDC_UNDERLINE 1045
#define IDC_COLOR 1046
#define IDC_FADE 1047
#define IDC_COLOUR_LIST 1048
#define IDC_FACE 1049
#define IDC_MIN 1050
#define IDC_MED 1051
#define IDC_MAX 1052
#define IDC_PREV 1053
#define IDC_ROOM 1054
#define IDC_PAGE_UP 1055
#define IDC_PAGE_DOWN 1056

// The Connection dialog.
#define IDC_HTTP_ON 2001
#define IDC_HTTP_CLASSIC 2002
#define IDC_HTTP_HOST 2003
#define IDC_HTTP_PORT 2004
#define IDC_HTTP_USER 2005
#define IDC_HTTP_PASS 2006
#define IDC_SOCKS_ON 2010
#define IDC_SOCKS5 2011
#define IDC_SOCKS_HOST 2012
#define IDC_SOCKS_PORT 2013
#define IDC_SOCKS_USER 2014
#define IDC_SOCKS_AUTH 2015
#define IDC_SOCKS_PASS 2016
#define IDC_NAME_LOCAL 2020
#define IDC_NAME_PROXY 2021
#define IDC_NAME_BOTH 2022
#define IDC_TIMEOUT 2030
#define IDC_RETRY 2031
#define IDC_MODE 2032

// The Layout dialog.
#define IDC_LAYOUT_LIST 2101
#define IDC_LAYOUT_UP 2102
#define IDC_LAYOUT_DOWN 2103
#define IDC_SPACE_LABEL 2104
#define IDC_SPACE_MORE 2105
#define IDC_SPACE_LESS 2106
