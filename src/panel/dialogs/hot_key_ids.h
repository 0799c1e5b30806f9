// Resource ids of the hot-key dialog and its two key prompts.
#pragma once

#define IDD_HOT_KEY 279
#define IDD_KEY_REC 280
#define IDD_PRESS_KEY 281

#define IDC_HOT_KEY_LIST 1116
#define IDC_HOT_KEY_OK 1118
#define IDC_RECORD_KEY 1119
#define IDC_DEFAULT_KEYS 1120
