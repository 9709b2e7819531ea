#pragma once
// Beamor's resources (plain definitions: the resource script includes them).
#define IDI_BEAMOR 101
#define IDD_UPLOADER 102
#define IDD_WARNING 205
#define IDC_PRIORITY 1001
#define IDC_OPTIONS 1002
#define IDC_UPLOADER 1003
#define IDC_DONT_SHOW 1004
#define IDC_WARNING_TEXT 1005
