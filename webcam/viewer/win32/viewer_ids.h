#pragma once
// Lumeni's resources (plain definitions: the resource script includes them).
#define IDI_LUMENI 101
#define IDD_VIEWER 129
#define IDC_STATUS_LOG 1001
#define IDC_PICTURE 1002
#define IDC_ADULT 1003
#define IDC_ANONYMOUS 1004
#define IDC_TARGET 1005
#define IDC_VIEW 1006
