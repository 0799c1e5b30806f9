// Resource ids of the main window and the About box.
#pragma once

#define IDD_ABOUT 100
#define IDD_MAIN 102
#define IDI_PROGRAM 128
#define IDR_SPLASH 266

#define IDC_PROGRESS 257
#define IDC_KEY_EDIT 1085
#define IDC_PROGRAM_FOLDER 1152
#define IDC_EVENT_COUNT 1221

#define KIV_MAIN_WINDOW_CLASS "ZorvaKivClass"
