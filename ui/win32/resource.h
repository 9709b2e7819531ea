#pragma once
// Resource identifiers of Corvelle.exe.
#define IDI_CORVELLE 1
#define IDD_MAIN 100
#define IDC_MAIN_DISPLAY 1020
