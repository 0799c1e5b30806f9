// Templates and controls of the export target dialog and the logger settings dialog.
#pragma once

#define IDD_LOGGER 267
#define IDD_EXPORT_TARGET 427

#define IDC_APPLY 3

// The export target dialog
#define IDC_TARGET_BROWSE 1088
#define IDC_SINGLE_CHANNEL 1193
#define IDC_ALL_SEPARATE 1194
#define IDC_TARGET_CHANNEL 1195
#define IDC_CHANNEL_NOTE 1196
#define IDC_TARGET_NAME 1198
#define IDC_ALL_SAME_FILE 1199
#define IDC_TARGET_NAME_LABEL 1200

// The logger settings dialog
#define IDC_LOG_INTERVAL 1086
#define IDC_EVERY_SAMPLING 1100
#define IDC_EVERY_TRIGGER 1101
#define IDC_AT_INTERVAL 1102
#define IDC_INTERVAL_LABEL 1103
#define IDC_QUICK_LOG 1104
#define IDC_EXCLUDE_TIMEOUT 1105
#define IDC_FORMAT_LABEL 1106
#define IDC_FORMAT_WAVEFORM 1277
#define IDC_FORMAT_TABLE 1278
